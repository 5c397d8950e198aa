import { describe, expect, it } from "vitest";
import { buildApps } from "./launcher-apps";
import {
  moveHighlight,
  noMatchText,
  paletteEntries,
  shortcutGroups,
  startsSection,
  targetForKey,
  targetNeedsHandOff,
  type PaletteInput,
  type PaletteProduct,
} from "./palette";

const apps = buildApps("UG");

function product(i: number, change: Partial<PaletteProduct> = {}): PaletteProduct {
  return { id: `p${i}`, name: `Soda ${i}`, price_minor: 1500, currency: "UGX", track_stock: false, available_qty: 0, ...change };
}

const base: PaletteInput = {
  input: "",
  apps,
  products: Array.from({ length: 10 }, (_, i) => product(i)),
  customers: Array.from({ length: 7 }, (_, i) => ({ id: `c${i}`, name: `Soda buyer ${i}`, phone: `+25670000000${i}` })),
  nav: "dock",
  formatAmount: (minor) => minor.toLocaleString("en-US"),
};

const run = (input: string, change: Partial<PaletteInput> = {}) => paletteEntries({ ...base, ...change, input });
const sections = (entries: ReturnType<typeof run>) => {
  const counts: Record<string, number> = {};
  for (const e of entries) counts[e.section] = (counts[e.section] ?? 0) + 1;
  return counts;
};

describe("palette entries", () => {
  it.each([
    ["who owes me", "who owes me"],
    ["  who   owes\tme  ", "who   owes\tme"],
    ["sold two sodas to Ama", "sold two sodas to Ama"],
  ])("offers to tell Wendari %j first", (input, message) => {
    const [first] = run(input);
    expect(first).toMatchObject({
      section: "Wendari",
      label: `Tell Wendari: “${message}”`,
      detail: "It records what happened, or answers from your books. You confirm before anything is written.",
      run: { kind: "wendari-ask", message },
    });
  });

  it.each(["who owes", "  who owes  ", "soda", ""])("has no Wendari entry for %j", (input) => {
    expect(run(input).some((e) => e.section === "Wendari")).toBe(false);
  });

  it("shows every record entry, app and action for an empty query, and no products or customers", () => {
    const entries = run("   ");
    expect(sections(entries)).toEqual({ Record: 6, Apps: apps.length, Actions: 9 });
    expect(entries.map((e) => e.section).filter((s, i, all) => s !== all[i - 1])).toEqual(["Record", "Apps", "Actions"]);
    expect(entries.filter((e) => e.section === "Actions").map((e) => e.label)).toEqual([
      "Ask Wendari", "Take screenshot", "Capture all app screens", "Scan & Sell", "All apps", "Sync now",
      "Lock the screen", "Use the sidebar instead of the dock", "Keyboard shortcuts",
    ]);
  });

  it("finds every new record by the words new, record, add and start", () => {
    for (const word of ["new", "RECORD", "add", "start"]) {
      expect(run(word).filter((e) => e.section === "Record").map((e) => e.run)).toEqual([
        { kind: "go", to: "/till" },
        { kind: "go", to: "/light/money?record=income" },
        { kind: "go", to: "/light/money?record=expense" },
        { kind: "go", to: "/light/invoices?new=1" },
        { kind: "go", to: "/light/products?new=1" },
        { kind: "go", to: "/light/customers?new=1" },
      ]);
    }
    expect(run("expense").filter((e) => e.section === "Record").map((e) => e.label)).toEqual(["Money out"]);
  });

  it("finds apps by name, group or detail, with their G keys", () => {
    const found = run("the books").filter((e) => e.section === "Apps");
    expect(found.map((e) => [e.label, e.detail, e.hint])).toEqual([
      ["Ledger", "The books", "G L"],
      ["Balances", "The books", undefined],
      ["Reconcile", "The books", undefined],
      ["Credit book", "The books", undefined],
      ["Installments", "The books", undefined],
    ]);
    expect(run("settings").find((e) => e.id === "app:/light/settings")?.hint).toBe("G ,");
    expect(run("online or not").find((e) => e.section === "Apps")).toMatchObject({
      label: "Till",
      detail: "Sell, online or not",
      hint: "G S",
      run: { kind: "go", to: "/till" },
    });
  });

  it("lists at most eight products, with price and stock, going to the till", () => {
    const products = [
      product(1, { id: "a b/1", name: "Bread", sku: "BRD-1", track_stock: true, available_qty: 4 }),
      ...Array.from({ length: 10 }, (_, i) => product(i + 2, { category: "Bakery" })),
    ];
    const found = run("bread", { products }).filter((e) => e.section === "Sell a product");
    expect(found).toHaveLength(1);
    expect(found[0]).toMatchObject({ label: "Bread", detail: "UGX 1,500 · 4 left", run: { kind: "go", to: "/till?add=a%20b%2F1" } });
    const bakery = run("BAKERY", { products }).filter((e) => e.section === "Sell a product");
    expect(bakery.map((e) => e.label)).toEqual(Array.from({ length: 8 }, (_, i) => `Soda ${i + 2}`));
    expect(bakery[0]?.detail).toBe("UGX 1,500");
    expect(run("brd-1", { products }).filter((e) => e.section === "Sell a product")).toHaveLength(1);
    expect(run("600123", { products: [product(1, { barcode: "6001234567890" })] }).map((e) => e.label)).toEqual(["Soda 1"]);
  });

  it("lists at most five customers, found by name or phone", () => {
    const found = run("soda buyer").filter((e) => e.section === "Customers");
    expect(found.map((e) => e.label)).toEqual(["Soda buyer 0", "Soda buyer 1", "Soda buyer 2", "Soda buyer 3", "Soda buyer 4"]);
    expect(found[0]).toMatchObject({ detail: "+256700000000", run: { kind: "go", to: "/light/customers?q=Soda%20buyer%200" } });
    expect(run("0006").filter((e) => e.section === "Customers").map((e) => e.label)).toEqual(["Soda buyer 6"]);
  });

  it("matches actions by label or detail, naming the mode not in use", () => {
    expect(run("sync").filter((e) => e.section === "Actions").map((e) => [e.label, e.run])).toEqual([
      ["Sync now", { kind: "action", id: "sync" }],
    ]);
    expect(run("sidebar", { nav: "sidebar" }).filter((e) => e.section === "Actions").map((e) => e.label)).toEqual([
      "Use the dock instead of the sidebar",
    ]);
    expect(run("every feature page").filter((e) => e.section === "Actions").map((e) => e.hint)).toEqual([undefined]);
  });

  it("says when nothing matches, with the input as typed", () => {
    expect(run("zzqx")).toEqual([]);
    expect(noMatchText(" zzqx ")).toBe("Nothing matches “ zzqx ”.");
  });

  it("moves the highlight without wrapping and marks section starts", () => {
    expect([moveHighlight(0, -1, 5), moveHighlight(2, 1, 5), moveHighlight(4, 1, 5), moveHighlight(0, 1, 0)]).toEqual([0, 3, 4, 0]);
    const entries = run("sync");
    expect(entries.map((_, i) => startsSection(entries, i))).toEqual(entries.map((e, i) => i === 0 || entries[i - 1]?.section !== e.section));
    expect(startsSection(entries, 0)).toBe(true);
  });
});

describe("Start something", () => {
  const none = { ctrlKey: false, metaKey: false, altKey: false };
  it.each([
    ["v", "/light/invoices?new=1"],
    ["V", "/light/invoices?new=1"],
    ["s", "/till"],
    ["o", "/light/money?record=expense"],
    ["x", null],
    ["Enter", null],
  ])("%s goes to %s", (key, target) => {
    expect(targetForKey(key, none)?.target ?? null).toBe(target);
  });

  it("ignores letters pressed with Ctrl, Cmd or Alt", () => {
    for (const mod of ["ctrlKey", "metaKey", "altKey"] as const) expect(targetForKey("v", { ...none, [mod]: true })).toBeNull();
  });

  it("hands a target with a query to its page first", () => {
    expect(targetNeedsHandOff("/light/invoices?new=1")).toBe(true);
    expect(targetNeedsHandOff("/till")).toBe(false);
  });
});

describe("shortcutGroups", () => {
  it("lists the G keys in app order between the fixed groups", () => {
    const groups = shortcutGroups(apps);
    expect(groups.map((g) => [g.title, g.rows.length])).toEqual([
      ["Anywhere", 12],
      ["Go to (press G, then)", 14],
      ["At the till", 9],
    ]);
    expect(groups[1]?.rows.slice(0, 3)).toEqual([
      { keys: "G H", description: "Home" },
      { keys: "G T", description: "Today's brief" },
      { keys: "G S", description: "Till" },
    ]);
    expect(groups[1]?.rows.at(-1)).toEqual({ keys: "G ,", description: "Settings" });
    expect(groups[0]?.rows[0]).toEqual({ keys: "Ctrl K  or  /", description: "Search, jump, find a product" });
  });
});
