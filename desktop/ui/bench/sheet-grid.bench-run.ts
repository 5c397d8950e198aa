// The sheet grid with 2,000 rows: a header click that re-sorts and redraws,
// a scroll step, and a paste of 200 rows, each beside a bare limit.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { createElement, useState } from "react";
import { it } from "vitest";
import { sortRows } from "../src/shared/sheet-grid/model";
import { amountToText, readAmount, readRequiredText, readWholeNumber } from "../src/shared/sheet-grid/parsers";
import { SheetGrid } from "../src/shared/sheet-grid/sheet-grid";
import type { SheetColumn, SheetRowChanges, SheetSort } from "../src/shared/sheet-grid/types";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)]!;
}

interface Item {
  id: string;
  name: string;
  price: number;
  stock: number;
  when: string;
}

const columns: SheetColumn<Item>[] = [
  { key: "when", label: "When", width: 170, frozen: true, sortable: true, text: (r) => r.when },
  { key: "name", label: "Name", width: 200, sortable: true, text: (r) => r.name, parse: (t) => readRequiredText(t, 80) },
  { key: "price", label: "Price", width: 120, sortable: true, align: "right", text: (r) => amountToText(r.price, "UGX"), parse: (t) => readAmount(t, "UGX") },
  { key: "stock", label: "Stock", width: 90, sortable: true, text: (r) => String(r.stock), parse: (t) => readWholeNumber(t) },
];

const ROWS: Item[] = Array.from({ length: 2000 }, (_, i) => ({
  id: `row-${i}`,
  name: `Product ${(i * 7919) % 2000}`,
  price: ((i * 104729) % 9000) * 100 + 500,
  stock: (i * 31) % 50,
  when: new Date(Date.UTC(2026, 0, 1) + i * 3_600_000).toISOString(),
}));

function sortValue(key: string): (r: Item) => string | number {
  if (key === "price") return (r) => r.price;
  if (key === "stock") return (r) => r.stock;
  if (key === "name") return (r) => r.name.toLowerCase();
  return (r) => r.when;
}

function Page({ onCommit }: { onCommit?: (b: SheetRowChanges<Item>[]) => void }) {
  const [sort, setSort] = useState<SheetSort>({ key: "when", dir: "desc" });
  const rows = sortRows(ROWS, sortValue(sort.key), sort.dir);
  return createElement(SheetGrid<Item>, {
    rows,
    columns,
    rowId: (r) => r.id,
    label: "Bench",
    maxHeight: 720,
    sort,
    onSort: (key) => setSort((s) => ({ key, dir: s.key === key && s.dir === "desc" ? "asc" : "desc" })),
    onCommit: async (batch) => {
      onCommit?.(batch);
      return batch.map((b) => ({ rowId: b.row.id, ok: true }));
    },
  });
}

const TABLE: string[] = [];

it("sorting 2,000 rows by a header click, and a scroll step", () => {
  render(createElement(Page));
  const keys = ["price", "name", "stock", "when"];
  const clicks: number[] = [];
  for (let i = 0; i < 40; i++) {
    const header = screen.getAllByRole("columnheader")[1 + columns.findIndex((c) => c.key === keys[i % keys.length])]!;
    const t0 = performance.now();
    act(() => {
      fireEvent.click(header);
    });
    clicks.push(performance.now() - t0);
  }
  const bare: number[] = [];
  for (let i = 0; i < 40; i++) {
    const values = ROWS.map(sortValue(keys[i % keys.length]!));
    const t0 = performance.now();
    values.slice().sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    bare.push(performance.now() - t0);
  }
  const grid = screen.getByRole("grid");
  const steps: number[] = [];
  for (let i = 1; i <= 60; i++) {
    const t0 = performance.now();
    act(() => {
      grid.scrollTop = i * 97;
      fireEvent.scroll(grid);
    });
    steps.push(performance.now() - t0);
  }
  const inDoc = screen.getAllByRole("row").length;
  cleanup();
  TABLE.push(
    `| Sheet grid, 2,000 rows: a header click that sorts them (stable, by the page) and redraws the grid (\`sheet-grid.bench-run.ts\`) | ${median(clicks).toFixed(2)} ms | bare \`Array.prototype.sort\` of the 2,000 sort values ${median(bare).toFixed(2)} ms | ≤ 30 ms |`,
    `| Sheet grid, 2,000 rows: one scroll step redrawn (${inDoc} rows in the document of 2,000) | ${median(steps).toFixed(2)} ms | one frame at 60 per second 16.7 ms | ≤ 16.7 ms |`,
  );
});

it("pasting 200 rows into a 2,000-row grid", async () => {
  let handed = 0;
  render(createElement(Page, { onCommit: (b) => (handed += b.length) }));
  const grid = screen.getByRole("grid");
  act(() => grid.focus());
  const block = Array.from({ length: 200 }, (_, i) => `Pasted ${i}\tUGX 1,${String(i).padStart(3, "0")}\t${i}`).join("\n");
  const times: number[] = [];
  const parses: number[] = [];
  for (let round = 0; round < 15; round++) {
    act(() => {
      fireEvent.keyDown(grid, { key: "Home", ctrlKey: true });
      fireEvent.keyDown(grid, { key: "ArrowRight" });
    });
    const text = `${block}\tr${round}`;
    const t0 = performance.now();
    await act(async () => {
      fireEvent.paste(grid, { clipboardData: { getData: () => text } });
      await Promise.resolve();
    });
    times.push(performance.now() - t0);
    const t1 = performance.now();
    for (const line of text.split("\n")) {
      const cells = line.split("\t");
      readRequiredText(cells[0]!, 80);
      readAmount(cells[1]!, "UGX");
      readWholeNumber(cells[2]!);
    }
    parses.push(performance.now() - t1);
  }
  await act(async () => {
    await new Promise((r) => setTimeout(r, 0));
  });
  cleanup();
  if (handed === 0) throw new Error("the paste reached no save");
  TABLE.push(
    `| Sheet grid, 2,000 rows: paste of 200 rows × 3 cells (clipboard reading, cell readers, one batch, the grid redrawn with the new texts) | ${median(times).toFixed(2)} ms | the 600 cell readers alone ${median(parses).toFixed(2)} ms | ≤ 100 ms |`,
  );
  console.log(["", "| What | Median | Limit/ratio | Budget |", "|---|---|---|---|", ...TABLE].join("\n"));
});
