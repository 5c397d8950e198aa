// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { sortRows } from "./model";
import { amountToText, readAmount, readRequiredText, readWholeNumber } from "./parsers";
import { SheetGrid, type SheetGridProps } from "./sheet-grid";
import type { SheetColumn, SheetCommitResult, SheetRowChanges, SheetSort } from "./types";

interface Item {
  id: string;
  name: string;
  price: number;
  stock: number;
  shelf: string;
}

const columns: SheetColumn<Item>[] = [
  { key: "name", label: "Name", width: 160, frozen: true, text: (r) => r.name, parse: (t) => readRequiredText(t, 40), sortable: true },
  {
    key: "price",
    label: "Price",
    width: 100,
    align: "right",
    text: (r) => amountToText(r.price, "UGX"),
    parse: (t) => readAmount(t, "UGX"),
    aggregate: { value: (r) => r.price, format: (n) => `UGX ${n}` },
    sortable: true,
  },
  { key: "stock", label: "Stock", width: 80, text: (r) => String(r.stock), parse: (t) => readWholeNumber(t), sortable: true },
  { key: "shelf", label: "Shelf", width: 80, text: (r) => r.shelf, hint: "Set on the stock page" },
];

function items(n: number): Item[] {
  return Array.from({ length: n }, (_, i) => ({ id: `p${i + 1}`, name: `Item ${i + 1}`, price: (i + 1) * 100, stock: i, shelf: `S${i % 3}` }));
}

type Commit = (batch: SheetRowChanges<Item>[]) => SheetCommitResult[] | Promise<SheetCommitResult[]>;

function setup(rows: Item[], extra: Partial<SheetGridProps<Item>> = {}, commit?: Commit) {
  const batches: SheetRowChanges<Item>[][] = [];
  const onCommit = vi.fn(async (batch: SheetRowChanges<Item>[]) => {
    batches.push(batch);
    return commit ? commit(batch) : batch.map((b) => ({ rowId: b.row.id, ok: true }));
  });
  render(<SheetGrid rows={rows} columns={columns} rowId={(r) => r.id} onCommit={onCommit} label="Items" {...extra} />);
  const grid = screen.getByRole("grid", { name: "Items" });
  act(() => grid.focus());
  return { grid, batches, onCommit };
}

const press = (el: HTMLElement, key: string, opts: Partial<KeyboardEventInit> = {}) => fireEvent.keyDown(el, { key, ...opts });
const where = () => screen.getByLabelText("Active cell").querySelector(".sg-bar-name")!.textContent;
const status = () => screen.getAllByRole("status").at(-1)!.textContent;
const settle = () => act(async () => {
  await new Promise((r) => setTimeout(r, 0));
});

function pasteText(grid: HTMLElement, text: string) {
  fireEvent.paste(grid, { clipboardData: { getData: (type: string) => (type === "text/plain" ? text : "") } });
}

describe("sheet grid", () => {
  it("moves the cursor with the keyboard", () => {
    const { grid } = setup(items(40));
    expect(where()).toBe("Name · 1");
    const steps: [string, Partial<KeyboardEventInit>, string][] = [
      ["ArrowDown", {}, "Name · 2"],
      ["ArrowRight", {}, "Price · 2"],
      ["ArrowRight", { ctrlKey: true }, "Shelf · 2"],
      ["ArrowRight", {}, "Shelf · 2"],
      ["Tab", {}, "Name · 3"],
      ["Tab", { shiftKey: true }, "Shelf · 2"],
      ["PageDown", {}, "Shelf · 17"],
      ["Home", {}, "Name · 17"],
      ["End", { ctrlKey: true }, "Shelf · 40"],
      ["PageDown", {}, "Shelf · 40"],
      ["Home", { ctrlKey: true }, "Name · 1"],
      ["ArrowUp", {}, "Name · 1"],
      ["ArrowDown", { ctrlKey: true }, "Name · 40"],
      ["PageUp", {}, "Name · 25"],
    ];
    for (const [key, opts, want] of steps) {
      press(grid, key, opts);
      expect(where(), `${key} ${JSON.stringify(opts)}`).toBe(want);
    }
  });

  it("selects a range with Shift and with a drag, and sums the column", () => {
    const { grid } = setup(items(10));
    press(grid, "ArrowRight");
    press(grid, "ArrowDown", { shiftKey: true });
    press(grid, "ArrowDown", { shiftKey: true });
    press(grid, "ArrowRight", { shiftKey: true });
    expect(where()).toBe("Stock · 3");
    expect(screen.getAllByRole("gridcell", { selected: true })).toHaveLength(6);
    // Prices 100, 200, 300.
    expect(status()).toBe("6 cells   Price: sum UGX 600 · avg UGX 200");

    const cells = (row: number) => within(screen.getAllByRole("row")[row]!).getAllByRole("gridcell");
    fireEvent.mouseDown(cells(5)[0]!, { button: 0 });
    fireEvent.mouseEnter(cells(7)[1]!);
    fireEvent.mouseUp(document);
    fireEvent.mouseEnter(cells(9)[1]!);
    expect(where()).toBe("Price · 7");
    expect(screen.getAllByRole("gridcell", { selected: true }).map((c) => c.textContent)).toEqual([
      "Item 5", "500", "Item 6", "600", "Item 7", "700",
    ]);
  });

  it("edits in place: typing opens the editor, Enter saves and moves down, a bad entry stays open", async () => {
    const { grid, batches } = setup(items(5));
    press(grid, "ArrowRight", { ctrlKey: true });
    press(grid, "ArrowLeft");
    press(grid, "7");
    const editor = screen.getByRole("textbox", { name: "Stock, row 1" });
    expect(editor).toHaveProperty("value", "7");
    press(editor, "Enter");
    await settle();
    expect(batches).toEqual([[{ row: items(5)[0], changes: [{ key: "stock", before: "0", after: "7", value: 7 }] }]]);
    expect(where()).toBe("Stock · 2");
    expect(status()).toBe("Saved 1 cell");
    // The saved text shows until the page reloads its rows.
    expect(screen.getAllByRole("gridcell", { name: "7" }).length).toBeGreaterThan(0);

    press(grid, "F2");
    const second = screen.getByRole("textbox", { name: "Stock, row 2" });
    fireEvent.change(second, { target: { value: "-3" } });
    press(second, "Enter");
    expect(screen.getByRole("alert").textContent).toBe("Cannot be below 0");
    expect(screen.getByRole("textbox", { name: "Stock, row 2" })).toBeTruthy();
    press(screen.getByRole("textbox", { name: "Stock, row 2" }), "Escape");
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(batches).toHaveLength(1);
  });

  it("pastes a 3×3 block from a spreadsheet as one batch", async () => {
    const { grid, batches } = setup(items(6));
    press(grid, "ArrowDown");
    pasteText(grid, "Rice\tUGX 4,500\t12\r\nBeans\t3,000\t8\r\nSalt\t1500\t30\r\n");
    await settle();
    expect(batches).toHaveLength(1);
    expect(batches[0]!.map((b) => [b.row.id, b.changes.map((c) => [c.key, c.value])])).toEqual([
      ["p2", [["name", "Rice"], ["price", 4500], ["stock", 12]]],
      ["p3", [["name", "Beans"], ["price", 3000], ["stock", 8]]],
      ["p4", [["name", "Salt"], ["price", 1500], ["stock", 30]]],
    ]);
    expect(status()).toBe("Pasted 9 cells across 3 rows");
    expect(where()).toBe("Stock · 4");
    expect(screen.getAllByRole("gridcell", { selected: true })).toHaveLength(9);
  });

  it("skips unreadable and read-only pasted cells and says so", async () => {
    const { grid, batches } = setup(items(3));
    press(grid, "ArrowRight");
    pasteText(grid, "1.5\t4\tX9\n250\t5\tX9");
    await settle();
    expect(batches[0]!.flatMap((b) => b.changes.map((c) => c.key))).toEqual(["stock", "price", "stock"]);
    expect(status()).toBe("Pasted 6 cells across 2 rows. 1 skipped (Price: UGX has no decimal places), 2 read-only");
  });

  it("reports pasted rows below the last row when the sheet cannot add rows", async () => {
    const { grid, batches } = setup(items(2));
    press(grid, "ArrowDown");
    pasteText(grid, "A\nB\nC\n");
    await settle();
    expect(batches[0]!.map((b) => b.changes[0]!.after)).toEqual(["A"]);
    expect(status()).toBe("2 pasted rows did not fit and were left out");
  });

  it("turns a pasted block with a header row into proposed new rows", async () => {
    const created: Record<string, string>[][] = [];
    setup(items(2), {
      onCreateRows: async (objects) => {
        created.push(objects);
        return { created: 1, errors: ["Name is taken"] };
      },
      createNoun: { one: "product", many: "products" },
    });
    const grid = screen.getByRole("grid");
    pasteText(grid, "name\tPRICE\tcolour\nTea\t900\tred\nMilk\t1200\tblue\n\t\t\n");
    expect(screen.getByText("2 new products in that paste. Add them? Tea, Milk")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Add 2" }));
    await settle();
    expect(created).toEqual([[{ name: "Tea", price: "900" }, { name: "Milk", price: "1200" }]]);
    expect(status()).toBe("Added 1 product · 1 not added: Name is taken");
  });

  it("refuses edits on locked rows and read-only columns with their texts", async () => {
    const lock = "A sale is changed by returning it, not edited.";
    const { grid, onCommit } = setup(items(3), { rowLock: (r) => (r.id === "p1" ? lock : null) });
    press(grid, "x");
    expect(status()).toBe(lock);
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(screen.getByLabelText("Active cell").textContent).toContain(lock);
    press(grid, "Delete");
    pasteText(grid, "Changed");
    await settle();
    expect(onCommit).not.toHaveBeenCalled();
    expect(status()).toBe("1 read-only");

    press(grid, "ArrowDown");
    press(grid, "End");
    press(grid, "q");
    expect(status()).toBe("Shelf cannot be edited here — set on the stock page");
    expect(screen.getByRole("columnheader", { name: "Shelf" }).getAttribute("title")).toBe("Set on the stock page");
  });

  it("undo after a partly failed save restores only the accepted cells", async () => {
    const { grid, batches } = setup(items(3), {}, (batch) =>
      batch.map((b) => (b.row.id === "p2" ? { rowId: "p2", ok: false, error: "Stock is locked", keys: ["stock"] } : { rowId: b.row.id, ok: true })),
    );
    press(grid, "ArrowRight");
    pasteText(grid, "700\t7\n800\t8");
    await settle();
    expect(status()).toBe("1 cell not saved — Stock is locked");
    const failed = screen.getAllByRole("gridcell").find((c) => c.getAttribute("title") === "Not saved: Stock is locked");
    expect(failed?.textContent).toBe("1");
    press(grid, "z", { ctrlKey: true });
    await settle();
    expect(batches[1]!.map((b) => [b.row.id, b.changes.map((c) => `${c.key}:${c.after}`)])).toEqual([
      ["p1", ["price:100", "stock:0"]],
      ["p2", ["price:200"]],
    ]);
    expect(status()).toBe("Undid 3 cells");
    press(grid, "z", { ctrlKey: true });
    await settle();
    expect(status()).toBe("Nothing to undo");
  });

  it("saves one batch at a time and shows typed values while a slow save runs", async () => {
    const releases: (() => void)[] = [];
    const { grid, batches } = setup(items(3), {}, (batch) =>
      new Promise((resolve) => releases.push(() => resolve(batch.map((b) => ({ rowId: b.row.id, ok: true }))))),
    );
    press(grid, "ArrowRight", { ctrlKey: true });
    press(grid, "ArrowLeft");
    for (const digit of ["5", "6"]) {
      press(grid, digit);
      press(screen.getByRole("textbox"), "Enter");
    }
    await settle();
    expect(batches).toHaveLength(1);
    expect(status()).toBe("Saving…");
    expect(screen.getAllByRole("gridcell", { name: "5" }).length + screen.getAllByRole("gridcell", { name: "6" }).length).toBe(2);
    releases[0]!();
    await settle();
    expect(batches).toHaveLength(2);
    releases[1]!();
    await settle();
    expect(status()).toBe("Saved 1 cell");
  });

  it("fills down, copies and clears a selection", async () => {
    const { grid, batches } = setup(items(4));
    press(grid, "ArrowRight", { ctrlKey: true });
    press(grid, "ArrowLeft");
    press(grid, "ArrowDown", { shiftKey: true });
    press(grid, "ArrowDown", { shiftKey: true });
    press(grid, "d", { ctrlKey: true });
    await settle();
    expect(batches[0]!.map((b) => b.changes[0]!.after)).toEqual(["0", "0"]);
    expect(status()).toBe("Filled down 2 rows");

    let copied = "";
    fireEvent.copy(grid, { clipboardData: { setData: (_: string, text: string) => (copied = text) } });
    expect(copied).toBe("0\n0\n0");
    expect(status()).toBe("Copied 3 cells");

    press(grid, "Delete");
    await settle();
    expect(batches).toHaveLength(1);
    expect(status()).toBe('3 skipped (Stock: "" is not a whole number)');
  });

  it("sorts through the page and keeps ties in their order", () => {
    const rows: Item[] = [
      { id: "a", name: "Beans", price: 300, stock: 1, shelf: "" },
      { id: "b", name: "Apples", price: 100, stock: 2, shelf: "" },
      { id: "c", name: "Cabbage", price: 300, stock: 1, shelf: "" },
      { id: "d", name: "Dates", price: 100, stock: 1, shelf: "" },
    ];
    function Page() {
      const [sort, setSort] = useState<SheetSort>({ key: "name", dir: "asc" });
      const col = columns.find((c) => c.key === sort.key)!;
      const sorted = sortRows(rows, (r) => (sort.key === "name" ? col.text(r)! : Number(col.text(r))), sort.dir);
      return (
        <SheetGrid
          rows={sorted}
          columns={columns}
          rowId={(r) => r.id}
          label="Items"
          sort={sort}
          onSort={(key) => setSort((s) => ({ key, dir: s.key === key && s.dir === "desc" ? "asc" : "desc" }))}
        />
      );
    }
    render(<Page />);
    const names = () => screen.getAllByRole("row").slice(1).map((r) => within(r).getAllByRole("gridcell")[0]!.textContent);
    expect(names()).toEqual(["Apples", "Beans", "Cabbage", "Dates"]);
    // Cursor on Cabbage: it follows its row through the sorts.
    act(() => screen.getByRole("grid").focus());
    press(screen.getByRole("grid"), "ArrowDown");
    press(screen.getByRole("grid"), "ArrowDown");
    fireEvent.click(screen.getByRole("columnheader", { name: "Price" }));
    expect(screen.getByRole("columnheader", { name: "Price ▼" }).getAttribute("aria-sort")).toBe("descending");
    expect(names()).toEqual(["Beans", "Cabbage", "Apples", "Dates"]);
    expect(where()).toBe("Name · 2");
    fireEvent.click(screen.getByRole("columnheader", { name: "Stock" }));
    expect(names()).toEqual(["Apples", "Beans", "Cabbage", "Dates"]);
    fireEvent.click(screen.getByRole("columnheader", { name: "Stock ▼" }));
    expect(names()).toEqual(["Beans", "Cabbage", "Dates", "Apples"]);
    expect(where()).toBe("Name · 2");
  });

  it("keeps only the rows in view in the document", () => {
    const { grid } = setup(items(2000), { maxHeight: 600 });
    const inDoc = () => screen.getAllByRole("row").length;
    expect(inDoc()).toBeLessThan(40);
    expect(status()).toBe("2000 rows · 200 shown");
    press(grid, "ArrowDown", { ctrlKey: true });
    expect(where()).toBe("Name · 2000");
    expect(screen.getByRole("gridcell", { name: "Item 2000" })).toBeTruthy();
    expect(screen.queryByRole("gridcell", { name: "Item 1" })).toBeNull();
    expect(inDoc()).toBeLessThan(40);
    expect(status()).toBe("2000 rows");
  });

  it("offers suggestions while editing and reports an unreadable entry left behind", async () => {
    const cols: SheetColumn<Item>[] = [{ ...columns[0]!, options: () => ["Sugar 1kg", "Sugar 2kg", "Salt", "Rice"] }, ...columns.slice(1)];
    const { grid, batches } = setup(items(3), { columns: cols });
    press(grid, "s");
    const editor = screen.getByRole("textbox", { name: "Name, row 1" });
    fireEvent.change(editor, { target: { value: "sug" } });
    expect(screen.getAllByRole("option").map((o) => o.textContent)).toEqual(["Sugar 1kg", "Sugar 2kg"]);
    press(editor, "ArrowUp");
    expect(screen.getByRole("option", { selected: true }).textContent).toBe("Sugar 2kg");
    press(editor, "Enter");
    expect(editor).toHaveProperty("value", "Sugar 2kg");
    press(editor, "Tab");
    await settle();
    expect(batches[0]![0]!.changes).toEqual([{ key: "name", before: "Item 1", after: "Sugar 2kg", value: "Sugar 2kg" }]);
    expect(where()).toBe("Price · 1");

    press(grid, "x");
    const price = screen.getByRole("textbox", { name: "Price, row 1" });
    const outside = document.createElement("button");
    document.body.append(outside);
    fireEvent.blur(price, { relatedTarget: outside });
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(status()).toBe('Not saved — "x" is not an amount. The cell was left as it was.');
    outside.remove();
  });

  it("opens rows, toggles row selection with Space and offers a context menu", () => {
    const opened: string[] = [];
    let selected = new Set<string>();
    const onChange = (ids: Set<string>) => (selected = ids);
    const { grid } = setup(items(4), {
      onOpenRow: (r) => opened.push(r.id),
      selection: { ids: selected, onChange },
      rowMenu: (r) => [{ label: `Print ${r.name}`, onSelect: () => opened.push(`print ${r.id}`) }],
      rowMenuTitle: (r) => r.name,
    });
    press(grid, "ArrowDown");
    press(grid, "ArrowDown", { shiftKey: true });
    press(grid, " ");
    expect([...selected]).toEqual(["p2", "p3"]);
    press(grid, "Enter", { ctrlKey: true });
    expect(opened).toEqual(["p3"]);
    expect(screen.getByRole("checkbox", { name: "Select row 3" })).toBeTruthy();
    expect(screen.getByRole("checkbox", { name: "Select every row" })).toBeTruthy();

    const cell = screen.getByRole("gridcell", { name: "Item 1" });
    fireEvent.contextMenu(cell, { clientX: 10, clientY: 10 });
    const menu = screen.getByRole("menu");
    expect(within(menu).getAllByRole("menuitem").map((m) => m.textContent)).toEqual([
      "OpenCtrl+Enter",
      "Print Item 1",
      'Edit "Name"Enter',
      "Copy cellCtrl+C",
      "Copy row",
    ]);
    expect(within(menu).getByText("Item 1")).toBeTruthy();
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Print Item 1" }));
    expect(opened).toEqual(["p3", "print p1"]);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(where()).toBe("Name · 1");
  });

  it("shows the empty text across the row", () => {
    setup([], { emptyText: "No sales on this till yet." });
    expect(screen.getByText("No sales on this till yet.")).toBeTruthy();
    expect(status()).toBe("0 rows");
  });
});
