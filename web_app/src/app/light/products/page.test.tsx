// @vitest-environment jsdom
// The products page over the scripted server: the currency view and filters,
// stock corrections and the two-places refusal, pasted rows, the entry keys,
// the editor's save and stock source, and the lots dialog.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

interface Row {
  id: string;
  name: string;
  kind: string;
  category_label: string;
  currency: string;
  price_minor: number;
  cost_price_minor: number | null;
  sku: string | null;
  barcode: string | null;
  unit_label: string | null;
  unit: string;
  unit_scale: number;
  track_stock: boolean;
  stock_qty: number;
  reorder_at: number;
  track_batches: boolean;
  image_thumb_url: string | null;
  efris_commodity_code: string | null;
  location_stocks: Array<{ branch_id: string | null; money_location_id: string; money_location_label: string; qty: number; available_qty: number; reserved_qty: number }>;
}

const place = (id: string, qty: number) => ({ branch_id: "brn-1", money_location_id: id, money_location_label: id === "loc-a" ? "Shop counter" : "Store room", qty, available_qty: qty, reserved_qty: 0 });
const row = (id: string, name: string, over: Partial<Row> = {}): Row => ({
  id, name, kind: "goods", category_label: "Groceries", currency: "UGX", price_minor: 5000, cost_price_minor: 4000, sku: null, barcode: null,
  unit_label: null, unit: "each", unit_scale: 1, track_stock: true, stock_qty: 10, reorder_at: 0, track_batches: false,
  image_thumb_url: null, efris_commodity_code: null, location_stocks: [], ...over,
});

let products: Row[] = [];
let lots: unknown = null;
let locations = [{ id: "loc-a", label: "Shop counter", currency: "UGX", type: "cash", branch_id: "brn-1" }];
const today = new Date();
const dayFromToday = (n: number) => {
  const d = new Date(today.getFullYear(), today.getMonth(), today.getDate() + n);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
};

function serve(req: SeenRequest) {
  if (req.path === "/products?include_inactive=false") return { status: 200, json: products };
  if (req.path === "/products/categories") return { status: 200, json: [{ id: "c1", name: "Groceries", parent_id: null, sort_order: 1, is_active: true, is_default: true }, { id: "c2", name: "Phone services", parent_id: null, sort_order: 2, is_active: true }] };
  if (req.path === "/products/units") return { status: 200, json: [] };
  if (req.path === "/efris/status") return { status: 200, json: { enabled: false } };
  if (req.path === "/businesses/balances") return { status: 200, json: { locations } };
  if (req.path === "/products/batch-summary") return { status: 200, json: { products: [{ product_id: "p-beans", expired_qty: 0, earliest_expiry: dayFromToday(1) }] } };
  if (req.path === "/products" && req.method === "POST") {
    const body = req.body as Partial<Row> & { name: string };
    const made = row(`p-new-${products.length}`, body.name, body);
    products.push(made);
    return { status: 201, json: made };
  }
  const one = /^\/products\/([^/]+)(\/.*)?$/.exec(req.path);
  if (one && req.method === "PATCH" && !one[2]) {
    const p = products.find((x) => x.id === one[1])!;
    Object.assign(p, req.body);
    return { status: 200, json: p };
  }
  if (one && one[2] === "/stock-adjustments") {
    const p = products.find((x) => x.id === one[1])!;
    p.stock_qty += (req.body as { delta_qty: number }).delta_qty;
    return { status: 201, json: p };
  }
  if (one && one[2] === "/stock-intake") {
    const p = products.find((x) => x.id === one[1])!;
    p.stock_qty += (req.body as { qty: number }).qty;
    return { status: 201, json: p };
  }
  if (one && one[2] === "/stock-transfers") {
    const p = products.find((x) => x.id === one[1])!;
    const b = req.body as { from_money_location_id: string; to_money_location_id: string; qty: number };
    p.location_stocks = p.location_stocks.map((l) => {
      const qty = l.qty + (l.money_location_id === b.to_money_location_id ? b.qty : l.money_location_id === b.from_money_location_id ? -b.qty : 0);
      return { ...l, qty, available_qty: qty };
    });
    return { status: 201, json: p };
  }
  if (one && one[2] === "/batches") return { status: 200, json: lots };
  if (req.path === "/batches/lot-2/write-off") return { status: 201, json: { id: "lot-2" } };
  return undefined;
}

beforeEach(() => {
  products = [
    row("p-sugar", "Sugar", { stock_qty: 0 }),
    row("p-eggs", "Eggs", { stock_qty: 9, reorder_at: 10, location_stocks: [place("loc-a", 5), place("loc-b", 4)] }),
    row("p-oil", "Cooking oil, 1L", { stock_qty: 7, location_stocks: [place("loc-a", 7)] }),
    row("p-chai", "Chai", { currency: "KES", price_minor: 12000, cost_price_minor: null, track_stock: false, stock_qty: 0, kind: "service", category_label: "Hot drinks" }),
    row("p-beans", "Coffee beans", { currency: "KES", unit: "kg", unit_scale: 1000, stock_qty: 8250, track_batches: true, category_label: "Retail", cost_price_minor: 120000 }),
  ];
  lots = null;
  locations = [{ id: "loc-a", label: "Shop counter", currency: "UGX", type: "cash", branch_id: "brn-1" }];
});

const open = (path = "/light/products") => renderPage(() => import("./page"), { path, serve });
const grid = () => screen.getByRole("grid", { name: "Products" });
const press = (el: HTMLElement, key: string) => fireEvent.keyDown(el, { key });

function typeInto(right: number, rowNo: number, label: string, text: string) {
  const g = grid();
  act(() => g.focus());
  fireEvent.keyDown(g, { key: "Home", ctrlKey: true });
  for (let i = 0; i < right; i++) press(g, "ArrowRight");
  for (let i = 1; i < rowNo; i++) press(g, "ArrowDown");
  press(g, "F2");
  const editor = screen.getByRole("textbox", { name: `${label}, row ${rowNo}` });
  fireEvent.change(editor, { target: { value: text } });
  press(editor, "Enter");
}

// the first page load builds the modules of the sheet, the editor and the dialogs
describe("the sheet", { timeout: 20_000 }, () => {
  it("shows the currency most products use; the KES button switches the list, the chips and the footer", async () => {
    await open();
    expect(screen.getByText("3 products · click a cell and type · paste from Excel · N for new · / to search")).toBeTruthy();
    const tabs = screen.getByRole("tablist");
    expect(within(tabs).getAllByRole("tab").map((t) => t.textContent)).toEqual(["All 3", "Low stock 1", "Out of stock 1", "Stock tracked 3", "Services", "Expiring or expired"]);
    expect(screen.getByText("Stock at cost").textContent).toContain("64,000");
    fireEvent.click(screen.getByRole("button", { name: "KES" }));
    expect(screen.getByRole("button", { name: "KES" }).getAttribute("title")).toBe("2 priced in KES");
    expect(within(tabs).getAllByRole("tab").map((t) => t.textContent)).toEqual(["All 2", "Low stock", "Out of stock", "Stock tracked 1", "Services 1", "Expiring or expired 1"]);
    expect(within(grid()).getByText("1 day left")).toBeTruthy();
    fireEvent.click(within(tabs).getByRole("tab", { name: /Expiring/ }));
    expect(within(grid()).getByText("Coffee beans")).toBeTruthy();
    expect(within(grid()).queryByText("Chai")).toBeNull();
  });

  it("says when nothing matches and disables the export", async () => {
    await open();
    fireEvent.change(screen.getByRole("searchbox", { name: "Search products" }), { target: { value: "zzz" } });
    expect(screen.getByText("Nothing matches that filter.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Export CSV" }).hasAttribute("disabled")).toBe(true);
  });

  it("a counted stock is a correction at the product's one place, sent after the other fields", async () => {
    const t = await open();
    // sorted by name: Cooking oil, Eggs, Sugar; the expiry column sits between stock and reorder level
    typeInto(10, 1, "Reorder at", "3");
    await t.settle();
    typeInto(8, 1, "Stock", "12");
    await t.settle();
    const writes = t.page.server.seen.filter((r) => r.method !== "GET").map((r) => [r.method, r.path, r.body]);
    expect(writes).toEqual([
      ["PATCH", "/products/p-oil", { reorder_at: 3 }],
      ["POST", "/products/p-oil/stock-adjustments", { delta_qty: 5, reason: "correction", note: "Counted in the products sheet", money_location_id: "loc-a" }],
    ]);
  });

  it("refuses a count of a product kept in two places and changes nothing else of the row", async () => {
    const t = await open();
    typeInto(10, 2, "Reorder at", "4");
    await t.settle();
    typeInto(8, 2, "Stock", "12");
    await t.settle();
    expect(screen.getAllByText("1 cell not saved — Eggs is kept in 2 places — pick a branch above, or count it in the product").length).toBeGreaterThan(0);
    expect(t.page.server.seen.filter((r) => r.method !== "GET").map((r) => [r.path, r.body])).toEqual([["/products/p-eggs", { reorder_at: 4 }]]);
    expect(products.find((p) => p.id === "p-eggs")?.stock_qty).toBe(9);
  });

  it("pastes rows into the UGX catalogue: a price without decimals passes, 12.5 is refused", async () => {
    const t = await open();
    act(() => grid().focus());
    fireEvent.paste(grid(), { clipboardData: { getData: (k: string) => (k === "text/plain" ? "Name\tPrice\nNails 2 inch\t12,500\nScrews\t12.5\n" : "") } });
    fireEvent.click(screen.getByRole("button", { name: "Add 2" }));
    await t.settle();
    const posts = t.page.server.seen.filter((r) => r.method === "POST" && r.path === "/products").map((r) => r.body);
    expect(posts).toEqual([{ name: "Nails 2 inch", category_label: "General", price_minor: 12500, currency: "UGX" }]);
    expect(screen.getAllByText(/Screws: price — UGX has no decimal places/).length).toBeGreaterThan(0);
  });
});

describe("entry keys", () => {
  it("edit opens the product in the editor and switches to its currency; new opens a new one", async () => {
    await open("/light/products?edit=p-beans");
    expect(screen.getByRole("heading", { name: "Coffee beans" })).toBeTruthy();
    expect(screen.getByLabelText("Price (KES)")).toBeTruthy();
    expect(window.location.search).toBe("");
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.getByText(/^2 products ·/)).toBeTruthy();
  });

  it("new opens an empty editor, and edit of a product not listed says so", async () => {
    await open("/light/products?new=1");
    expect(screen.getByRole("heading", { name: "New product" })).toBeTruthy();
    expect(window.location.search).toBe("");
    await open("/light/products?edit=gone");
    expect(screen.getByRole("alert").textContent).toBe("That product is no longer in the catalogue.");
  });
});

describe("the editor", () => {
  it("makes a new item in a services category a service until the user chooses", async () => {
    const t = await open("/light/products?new=1");
    const category = screen.getByPlaceholderText("Choose or type a category");
    fireEvent.change(category, { target: { value: "Phone services" } });
    fireEvent.blur(category);
    expect(screen.getByRole("heading", { name: "New service" })).toBeTruthy();
    expect(screen.getByText("Set by the category — Phone services is for services. Choose the other if this one is different.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Name"), { target: { value: "Screen repair" } });
    fireEvent.change(screen.getByLabelText("Price (UGX)"), { target: { value: "30000" } });
    fireEvent.click(screen.getByRole("button", { name: "Add service" }));
    await t.settle();
    const post = t.page.server.seen.find((r) => r.method === "POST" && r.path === "/products");
    expect(post?.body).toMatchObject({ name: "Screen repair", kind: "service", category_label: "Phone services", track_stock: false, unit: "each", price_minor: 30000, barcode: null });
    expect(screen.getByText("Screen repair added.")).toBeTruthy();
  });

  it("asks where new stock came from: paid without an account is refused, stock already owned is sent without money", async () => {
    const t = await open("/light/products?new=1");
    fireEvent.change(screen.getByLabelText("Name"), { target: { value: "Paracetamol" } });
    fireEvent.change(screen.getByLabelText("How many you have"), { target: { value: "10" } });
    expect(screen.getByText("Where did these 10 come from?")).toBeTruthy();
    expect(screen.getByText("Adds 10 to stock. Nothing is recorded as money.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("What it costs you"), { target: { value: "400" } });
    fireEvent.click(screen.getByRole("radio", { name: /I bought them and paid/ }));
    fireEvent.click(screen.getByRole("button", { name: "Add product" }));
    expect(screen.getByRole("alert").textContent).toBe("Choose the account you paid from.");
    fireEvent.click(screen.getByRole("radio", { name: /I already had them/ }));
    fireEvent.click(screen.getByRole("button", { name: "Add product" }));
    await t.settle();
    const post = t.page.server.seen.find((r) => r.method === "POST" && r.path === "/products");
    expect(post?.body).toMatchObject({ name: "Paracetamol", category_label: "Groceries", stock_qty: 10, cost_price_minor: 400, stock_source: { source: "opening", money_location_id: null, occurred_at: null } });
  });
});

describe("the editor's stock", () => {
  it("a delivery received in the editor stays when the editor is saved: the count goes only when typed", async () => {
    const t = await open("/light/products?edit=p-beans");
    fireEvent.click(screen.getByRole("button", { name: "Receive stock" }));
    const receive = screen.getByRole("region", { name: "Receive stock" });
    fireEvent.change(within(receive).getByLabelText("How many arrived"), { target: { value: "5" } });
    fireEvent.click(within(receive).getByRole("radio", { name: /I already had them/ }));
    fireEvent.click(within(receive).getByRole("button", { name: "Receive" }));
    await t.settle();
    expect(screen.getByText("Received 5 × Coffee beans.")).toBeTruthy();
    expect((screen.getByLabelText("How many you have") as HTMLInputElement).value).toBe("13250");
    fireEvent.change(screen.getByLabelText("Price (KES)"), { target: { value: "1500.00" } });
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    await t.settle();
    const patch = t.page.server.writes().find((w) => w.method === "PATCH")!;
    expect(patch.body).toMatchObject({ price_minor: 150_000 });
    expect(patch.body).not.toHaveProperty("stock_qty");
    expect(products.find((p) => p.id === "p-beans")!.stock_qty).toBe(13_250);
  });

  it("a count typed in the editor is sent", async () => {
    const t = await open("/light/products?edit=p-oil");
    fireEvent.change(screen.getByLabelText("How many you have"), { target: { value: "6" } });
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    await t.settle();
    expect(t.page.server.writes().find((w) => w.method === "PATCH")!.body).toMatchObject({ stock_qty: 6 });
  });

  it("moves stock of a kg product in kg: places and choices in kg, 0.5 typed moves 500 g", async () => {
    locations = [...locations, { id: "loc-b", label: "Store room", currency: "KES", type: "cash", branch_id: "brn-1" }];
    products.find((p) => p.id === "p-beans")!.location_stocks = [place("loc-a", 2_500), place("loc-b", 5_750)];
    const t = await open("/light/products?edit=p-beans");
    const places = await screen.findByRole("region", { name: "Where it is" });
    expect(within(places).getByText("Shop counter: 2.5 kg")).toBeTruthy();
    const from = within(places).getByLabelText("Move from") as HTMLSelectElement;
    expect(Array.from(from.options).map((o) => o.textContent)).toEqual(["", "Shop counter (2.5 kg)", "Store room (5.75 kg)"]);
    fireEvent.change(from, { target: { value: "loc-a" } });
    fireEvent.change(within(places).getByLabelText("To"), { target: { value: "loc-b" } });
    fireEvent.change(within(places).getByLabelText("How many"), { target: { value: "3" } });
    expect(within(places).getByRole("alert").textContent).toBe("Only 2.5 kg available there.");
    fireEvent.change(within(places).getByLabelText("How many"), { target: { value: "0.5" } });
    fireEvent.click(within(places).getByRole("button", { name: "Move" }));
    await t.settle();
    expect(t.page.server.writes().map((w) => w.body)).toEqual([expect.objectContaining({ from_money_location_id: "loc-a", to_money_location_id: "loc-b", qty: 500 })]);
    expect(screen.getByText("Moved 0.5 kg Coffee beans to Store room.")).toBeTruthy();
  });
});

describe("the editor in KES", () => {
  it("shows stored amounts in shillings, reads grouping commas, and refuses text that is not an amount or a count", async () => {
    products.push(row("p-tea", "Tea leaves", { currency: "KES", price_minor: 25_050, cost_price_minor: 20_000, stock_qty: 5 }));
    const t = await open("/light/products?edit=p-tea");
    const price = screen.getByLabelText("Price (KES)") as HTMLInputElement;
    expect([price.value, (screen.getByLabelText(/^What it costs you/) as HTMLInputElement).value]).toEqual(["250.50", "200"]);
    fireEvent.change(price, { target: { value: "12,50" } });
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    expect(screen.getByRole("alert").textContent).toBe("Type the amount in figures, like 1,500,000 or 1500.50.");
    fireEvent.change(price, { target: { value: "1,250.50" } });
    fireEvent.change(screen.getByLabelText("How many you have"), { target: { value: "1,00" } });
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    expect(screen.getByRole("alert").textContent).toBe("Type the count as a whole number, like 1,000.");
    await t.settle();
    expect(t.page.server.seen.filter((r) => r.method === "PATCH")).toHaveLength(0);
    fireEvent.change(screen.getByLabelText(/^What it costs you/), { target: { value: "1,000" } });
    fireEvent.change(screen.getByLabelText("How many you have"), { target: { value: "1,000" } });
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    await t.settle();
    const patch = t.page.server.seen.find((r) => r.method === "PATCH" && r.path === "/products/p-tea");
    expect(patch?.body).toMatchObject({ price_minor: 125_050, cost_price_minor: 100_000, stock_qty: 1_000 });
  });
});

describe("lots", () => {
  it("shows a kg lot in kg with its days left, and a typed write-off of 0.5 sends 500", async () => {
    lots = {
      track_batches: true, stock_qty: 8250, sellable_qty: 2500, expired_qty: 0, untracked_qty: 5750,
      lots: [{ id: "lot-2", batch_no: "KB-7", expiry_date: dayFromToday(1), qty: 2500, received_at: "2026-12-01T08:00:00Z", cost_price_minor: 120000, is_expired: false }],
    };
    const t = await open("/light/products?edit=p-beans");
    fireEvent.click(screen.getByRole("button", { name: "Lots & expiry…" }));
    await t.settle();
    const d = within(screen.getByRole("dialog", { name: "Coffee beans" }));
    expect(d.getByText("5.75 kg on the books is in no lot, so the till cannot sell it. Bring it into a lot with Receive a lot and tick already on the shelf.")).toBeTruthy();
    expect(d.getByText("1 day left")).toBeTruthy();
    expect(d.getAllByText("2.5 kg").length).toBeGreaterThan(0);
    fireEvent.click(d.getByRole("button", { name: "Write off" }));
    expect(d.getByText("It leaves your stock and goes on the books as a loss. 2.5 kg in the lot.")).toBeTruthy();
    expect((d.getByLabelText("Why") as HTMLSelectElement).value).toBe("wastage");
    fireEvent.change(d.getByLabelText("How many"), { target: { value: "0.5" } });
    fireEvent.click(within(d.getByRole("region", { name: "Write off" })).getByRole("button", { name: "Write off" }));
    await t.settle();
    expect(t.page.server.seen.find((r) => r.path === "/batches/lot-2/write-off")?.body).toEqual({ qty: 500, reason: "wastage" });
    expect(d.getByText("Written off. Your stock and the books have it.")).toBeTruthy();
  });

  it("a lot answer without its lots or a lot without its figures draws the dialog, a dash for what is missing", async () => {
    lots = { track_batches: true, lots: [{ id: "lot-3", batch_no: "KB-8", qty: 500 }, null] };
    const t = await open("/light/products?edit=p-beans");
    fireEvent.click(screen.getByRole("button", { name: "Lots & expiry…" }));
    await t.settle();
    const d = within(screen.getByRole("dialog", { name: "Coffee beans" }));
    expect(d.getAllByText("—")).toHaveLength(4);
    expect(d.getByText("KB-8")).toBeTruthy();
    expect(d.getByText("0.5 kg")).toBeTruthy();
  });
});
