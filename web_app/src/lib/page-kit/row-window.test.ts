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
