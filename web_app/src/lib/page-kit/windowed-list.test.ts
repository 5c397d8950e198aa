import { expect, it } from "vitest";
import { visibleRange } from "./windowed-list";

it.each([
  // count, row height, box height, scroll, overscan → [first, end)
  [5000, 80, 460, 0, 4, [0, 10]],
  [5000, 80, 460, 8000, 4, [96, 110]],
  [5000, 80, 460, 399_600, 4, [4991, 5000]],
  [3, 80, 240, 0, 4, [0, 3]],
  [0, 80, 0, 0, 4, [0, 0]],
])("%i rows of %i px in %i px scrolled to %i draw %j", (count, row, height, top, overscan, range) => {
  expect(visibleRange(count, row, height, top, overscan)).toEqual(range);
});
