import { expect, it } from "vitest";
import { rowWindowOf } from "./row-window";

it.each([
  // [scrollTop, viewport, count, first, last, padTop, padBottom]
  [0, 320, 2_000, 0, 20, 0, 1_980 * 32],
  [3_200, 320, 2_000, 90, 120, 90 * 32, 1_880 * 32],
  [0, 320, 5, 0, 5, 0, 0],
  // no height yet: a screenful assumed
  [0, 0, 2_000, 0, 35, 0, 1_965 * 32],
])("scrolled %d in %d px over %d rows", (top, viewport, count, first, last, padTop, padBottom) => {
  expect(rowWindowOf(top, viewport, 32, count)).toEqual({ first, last, padTop, padBottom });
});

it.each([
  // [scrollTop, viewport, count, first, last]: three rows either side, 560 px assumed before the box is measured
  [0, 0, 300, 0, 19],
  [0, 548, 300, 0, 19],
  [3_600, 548, 300, 97, 119],
  // scrolled to the end: the last rows drawn, nothing below
  [300 * 36 - 548, 548, 300, 281, 300],
])("a wide table scrolled %d in %d px over %d rows draws [%d, %d)", (top, viewport, count, first, last) => {
  const win = rowWindowOf(top, viewport, 36, count, { overscan: 3, assumedViewport: 560 });
  expect(win).toEqual({ first, last, padTop: first * 36, padBottom: (count - last) * 36 });
});
