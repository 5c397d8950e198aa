// The sheet grid's columns in Chromium: the frozen ones stay at the left edge
// when the grid is scrolled sideways and come back into the row when it
// returns; only the columns in view are drawn, each where it belongs.

import type { Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";

import { openInterface } from "./support/harness";
import { serveTestPage, type ServedTestPage } from "./support/test-page";

let site: ServedTestPage;

beforeAll(async () => {
  site = await serveTestPage(new URL("./sheet-grid-page", import.meta.url));
});

afterAll(async () => {
  await site?.close();
});

// Left edges, from the grid's own left edge, of the cells a reader follows,
// once the scroll has been drawn.
async function edges(page: Page, left: number, top: number) {
  return page.evaluate(
    ({ left, top }) =>
      new Promise<Record<string, number>>((done) => {
        const grid = document.querySelector<HTMLElement>('[role="grid"]')!;
        grid.scrollTo({ left, top });
        const scrolled = grid.scrollLeft;
        requestAnimationFrame(() =>
          requestAnimationFrame(() => {
            const x = (el: Element | null) => Math.round(el!.getBoundingClientRect().left - grid.getBoundingClientRect().left);
            const row = [...grid.querySelectorAll('.sg-body [role="row"]')].find((r) => r.getBoundingClientRect().top >= grid.getBoundingClientRect().top + 30)!;
            const cells = row.querySelectorAll('[role="gridcell"]');
            const last = [...grid.querySelectorAll('[role="columnheader"]')].find((h) => h.textContent === "Column 12");
            done({
              scrollWidth: grid.scrollWidth,
              cells: cells.length,
              // Column 12 lays out at 44 + 180 + 11 × 120 = 1,544 px from the grid's left.
              lastHeader: last ? x(last) + scrolled - 1544 : -1,
              headName: x(grid.querySelector('[role="columnheader"]:nth-child(2)')),
              number: x(row.querySelector('[role="rowheader"]')),
              name: x(cells[0]!),
              second: x(cells[1]!),
            });
          }),
        );
      }),
    { left, top },
  );
}

it("keeps the row numbers and the frozen column at the left edge while scrolled sideways", async () => {
  const opened = await openInterface({ site: site.url, path: "/" });
  try {
    const { page, errors } = opened;
    await page.getByRole("grid", { name: "Wide sheet" }).waitFor();
    const atRest = await edges(page, 0, 0);
    // The full width is kept, but the far columns are not in the document.
    expect(atRest).toMatchObject({ headName: 44, number: 0, name: 44, second: 224, scrollWidth: 44 + 180 + 12 * 120, lastHeader: -1 });
    expect(atRest.cells).toBeLessThan(13);
    // Sideways and down: the frozen cells stay put, the others move by the scroll.
    expect(await edges(page, 500, 900)).toMatchObject({ headName: 44, number: 0, name: 44, second: 224 - 500, scrollWidth: atRest.scrollWidth });
    // At the far right the last column is drawn where it lays out.
    expect(await edges(page, 5000, 900)).toMatchObject({ headName: 44, name: 44, lastHeader: 0, scrollWidth: atRest.scrollWidth });
    // Back to the left edge: everything where it started.
    expect(await edges(page, 0, 900)).toMatchObject(atRest);
    expect(errors).toEqual([]);
  } finally {
    await opened.close();
  }
});
