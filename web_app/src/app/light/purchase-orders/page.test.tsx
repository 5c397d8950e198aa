// @vitest-environment jsdom
// The purchase orders page over the scripted server: the list and its tabs,
// receiving with the PATCH it sends, writing, ordering what is low, linking a
// bill, the entry key, the empty and failed lists, and a write kept offline.
import { fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage, type PageUnderTest } from "@web/lib/page-kit/test-support";
import type { PurchaseOrder } from "./po-types";

const line = (id: string, description: string, quantity: number, price: number, received = 0) => ({
  id, description, quantity, quantity_received: received, unit_price_minor: price, line_total_minor: quantity * price, product_id: null,
});
function po(id: string, n: number, status: string, over: Partial<PurchaseOrder> = {}): PurchaseOrder {
  return {
    id, po_number: `PO-000${n}`, supplier_id: "s1", supplier_name: "Mukwano Industries", status, currency: "UGX", total_minor: 0,
    created_at: "2026-12-10T09:00:00Z", expected_delivery_at: null, approved_at: null, delivery_location: null, note: null, linked_bill_id: null,
    lines: [line(`${id}-a`, "Cooking oil", 5, 7_200), line(`${id}-b`, "Bar soap", 12, 5_800)], ...over,
  };
}
const SEED = () => [
  po("p1", 1, "sent", { total_minor: 105_600 }),
  po("p2", 2, "partially_received", { total_minor: 40_000, supplier_name: "Bidco", lines: [line("p2-a", "Blue Band", 10, 4_000, 6)] }),
  po("p3", 3, "draft", { total_minor: 400_000, supplier_name: "Kakira", lines: [line("p3-a", "Sugar", 100, 4_000)] }),
  po("p4", 4, "received", { total_minor: 67_200, lines: [line("p4-a", "Geisha soap", 24, 2_800, 24)] }),
  po("p5", 5, "cancelled", { total_minor: 1_000 }),
];

let orders: PurchaseOrder[] = [];
let products: unknown[] = [];
let refuse: string | null = null;
function serve(req: SeenRequest) {
  const { method, path } = req;
  if (path === "/purchase-orders" && method === "GET") return refuse === "list" ? { status: 500, json: { detail: "The books are busy." } } : { status: 200, json: orders };
  if (path === "/purchase-orders" && method === "POST") {
    if (refuse === "write") return { status: 422, json: { detail: "Supplier not found." } };
    return { status: 201, json: po("p9", 9, "draft") };
  }
  if (refuse === "cancel" && /^\/purchase-orders\/[^/]+\/status$/.test(path)) return { status: 409, json: { detail: "Goods are on the way." } };
  if (/^\/purchase-orders\/[^/]+\/status$/.test(path)) return { status: 200, json: {} };
  if (/^\/purchase-orders\/[^/]+\/link-bill$/.test(path)) return { status: 200, json: {} };
  if (/^\/purchase-orders\/[^/]+$/.test(path) && method === "DELETE") return refuse === "delete" ? { status: 409, json: { detail: "Someone has seen this order." } } : { status: 204 };
  if (path === "/bills/suppliers") return { status: 200, json: [{ id: "s1", name: "Mukwano Industries" }, { id: "s2", name: "Bidco" }] };
  if (path === "/bills" && refuse === "bills") return { status: 500, json: {} };
  if (path === "/bills") return { status: 200, json: [
    { id: "b1", bill_number: "BILL-0001", supplier_name: "Mukwano Industries", total_minor: 67_200, currency: "UGX", status: "unpaid" },
    { id: "b2", bill_number: "BILL-0002", supplier_name: "Bidco", total_minor: 5_000, currency: "UGX", status: "void" },
  ] };
  if (path === "/products?include_inactive=false") return refuse === "products" ? { status: 500, json: { detail: "The stock count is running." } } : { status: 200, json: products };
  if (path === "/businesses/current") return { status: 200, json: { name: "Nakato General Store", country_code: "UG" } };
  return undefined;
}

async function open(path = "/light/purchase-orders", items = SEED(), refusing: string | null = null): Promise<PageUnderTest> {
  orders = items;
  products = [];
  refuse = refusing;
  return renderPage(() => import("./page"), { path, serve });
}

const row = (po: string) => screen.getByRole("listitem", { name: po });
const dialog = () => screen.getByRole("dialog");
const writes = (t: PageUnderTest, path: RegExp | string) => t.asked(path).filter((r) => r.method !== "GET");
const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));

// the first page load pays for the module graph, slow on a busy machine
vi.setConfig({ testTimeout: 30_000 });
afterEach(() => vi.restoreAllMocks());

describe("the list", () => {
  it("shows the summary, awaiting goods first, the other tabs and the search", async () => {
    await open();
    expect(screen.getByText("2 awaiting goods · UGX 145,600 on order")).toBeTruthy();
    expect(screen.getByText("Part received", { selector: ".vek-po-tiles span" })).toBeTruthy();
    expect(screen.getAllByRole("listitem", { name: /^PO-/ }).map((r) => r.getAttribute("aria-label"))).toEqual(["PO-0001", "PO-0002"]);
    expect(within(row("PO-0002")).getByText("1 line · 60% received")).toBeTruthy();
    expect(within(row("PO-0001")).getByText("Sent to supplier")).toBeTruthy();
    tab("To send");
    expect(within(row("PO-0003")).getByRole("button", { name: "Approve" })).toBeTruthy();
    tab("All");
    expect(screen.getAllByRole("listitem", { name: /^PO-/ })).toHaveLength(5);
    fireEvent.change(screen.getByRole("searchbox", { name: "Search number, supplier or item" }), { target: { value: "nothing like it" } });
    expect(screen.getByText("Nothing matches")).toBeTruthy();
    expect(screen.getByText("Try another number, supplier or item.")).toBeTruthy();
  });

  it("offers delete only on a draft, and neither delete nor cancel once cancelled or closed", async () => {
    await open("/light/purchase-orders", [...SEED(), po("p6", 6, "closed", { linked_bill_id: "b1" })]);
    tab("All");
    const opened = (n: string) => {
      fireEvent.click(within(row(n)).getByRole("button", { name: n }));
      return within(row(n));
    };
    expect(opened("PO-0003").getByRole("button", { name: "Delete" })).toBeTruthy();
    expect(opened("PO-0001").queryByRole("button", { name: "Delete" })).toBeNull();
    for (const n of ["PO-0005", "PO-0006"]) {
      const r = opened(n);
      expect(r.queryByRole("button", { name: "Delete" })).toBeNull();
      expect(r.queryByRole("button", { name: "Cancel order" })).toBeNull();
    }
    expect(within(row("PO-0006")).getByRole("button", { name: "Open its bill" })).toBeTruthy();
  });

  it("says when there is nothing, and what failed", async () => {
    const t = await open("/light/purchase-orders", []);
    expect(screen.getByText("Nothing on order")).toBeTruthy();
    expect(screen.getByText("An order tells a supplier what you want. It moves no money until the goods and the bill arrive.")).toBeTruthy();
    tab("All");
    expect(screen.getByText("No orders yet")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Write an order" }));
    expect(within(dialog()).getByText("Write a purchase order")).toBeTruthy();
    expect(t.asked("/bills/suppliers")).toHaveLength(1);

  });

  it("a list that cannot be read says so, with no empty state and nothing left loading", async () => {
    await open("/light/purchase-orders", [], "list");
    expect(screen.getByRole("alert").textContent).toContain("The books are busy.");
    expect(screen.queryByText("Nothing on order")).toBeNull();
    expect(screen.queryByText("Loading your orders…")).toBeNull();
    expect(screen.getByText("What you have ordered in.")).toBeTruthy();
  });
});

describe("receiving", () => {
  it("3 of 5 on one line and all of the other sends partially_received; everything sends received", async () => {
    const t = await open();
    fireEvent.click(within(row("PO-0001")).getByRole("button", { name: "Receive" }));
    const d = dialog();
    expect(within(d).getByText("Receive PO-0001")).toBeTruthy();
    const [oil] = within(d).getAllByRole("textbox");
    expect(within(d).getByRole("button", { name: "Receive everything" })).toBeTruthy();
    fireEvent.change(oil!, { target: { value: "3" } });
    fireEvent.click(within(d).getByRole("button", { name: "Receive what came" }));
    await t.settle();
    expect(writes(t, "/purchase-orders/p1/status").at(-1)?.body).toEqual({ status: "partially_received", quantities_received: { "p1-a": 3, "p1-b": 12 } });
    expect(screen.getByRole("status").textContent).toContain("PO-0001 received.");
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(within(row("PO-0002")).getByRole("button", { name: "Receive" }));
    expect(within(dialog()).getByText("10 ordered · 6 already in")).toBeTruthy();
    fireEvent.click(within(dialog()).getByRole("button", { name: "Receive everything" }));
    await t.settle();
    expect(writes(t, "/purchase-orders/p2/status").at(-1)?.body).toEqual({ status: "received", quantities_received: { "p2-a": 10 } });
    expect(t.asked("/purchase-orders").length).toBeGreaterThanOrEqual(3);
  });
});

describe("writing orders", () => {
  it("the supplier entry key opens the form with that supplier, and the address is left bare", async () => {
    await open("/light/purchase-orders?supplier=s2");
    const select = within(dialog()).getByRole("combobox", { name: "Supplier" }) as HTMLSelectElement;
    expect(select.value).toBe("s2");
    expect(window.location.search).toBe("");
  });

  it("writes the lines typed, shows the total sent, and keeps the form open on a refusal", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "New order" }));
    const d = dialog();
    const write = within(d).getByRole("button", { name: "Write order" });
    expect(write.hasAttribute("disabled")).toBe(true);
    fireEvent.change(within(d).getByRole("textbox", { name: "Item 1" }), { target: { value: "Salt" } });
    fireEvent.change(within(d).getByRole("textbox", { name: "Quantity 1" }), { target: { value: "4" } });
    fireEvent.change(within(d).getByRole("textbox", { name: "Price each 1" }), { target: { value: "1500" } });
    fireEvent.click(within(d).getByRole("button", { name: "Add another line" }));
    expect((within(d).getByRole("textbox", { name: "Quantity 2" }) as HTMLInputElement).value).toBe("1");
    expect(within(d).getByText("UGX 6,000")).toBeTruthy();
    refuse = "write";
    fireEvent.click(write);
    await t.settle();
    expect(within(dialog()).getByRole("alert").textContent).toBe("Supplier not found.");
    refuse = null;
    fireEvent.click(write);
    await t.settle();
    expect(writes(t, "/purchase-orders").at(-1)?.body).toEqual({
      supplier_id: null, currency: "UGX", expected_delivery_at: null, note: null, lines: [{ description: "Salt", quantity: 4, unit_price_minor: 1_500 }],
    });
    expect(screen.getByRole("status").textContent).toContain("Order written.");
  });

  it("order what's low: nothing low says so; a low product comes in at twice its level less what is there", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Order what's low" }));
    await t.settle();
    expect(screen.getByRole("status").textContent).toContain("Nothing is running low.");
    products = [{ id: "kla-008", name: "Blue Band 500g", track_stock: true, reorder_at: 4, available_qty: 1, cost_price_minor: 7_500, currency: "UGX" }];
    fireEvent.click(screen.getByRole("button", { name: "Order what's low" }));
    await t.settle();
    const d = dialog();
    expect((within(d).getByRole("textbox", { name: "Item 1" }) as HTMLInputElement).value).toBe("Blue Band 500g");
    expect((within(d).getByRole("textbox", { name: "Quantity 1" }) as HTMLInputElement).value).toBe("7");
    expect((within(d).getByRole("textbox", { name: "Price each 1" }) as HTMLInputElement).value).toBe("7500");
    fireEvent.click(within(d).getByRole("button", { name: "Cancel" }));
    refuse = "products";
    fireEvent.click(screen.getByRole("button", { name: "Order what's low" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toContain("The stock count is running.");
  });
});

describe("bills and sending", () => {
  it("links a bill already entered, leaving out cancelled bills", async () => {
    const t = await open();
    tab("Received");
    fireEvent.click(within(row("PO-0004")).getByRole("button", { name: "PO-0004" }));
    fireEvent.click(within(row("PO-0004")).getByRole("button", { name: "Link a bill already entered" }));
    await t.settle();
    const d = dialog();
    const bill = within(d).getByRole("combobox", { name: "Bill" });
    expect(within(bill).getAllByRole("option").map((o) => o.textContent)).toEqual(["Choose a bill", "BILL-0001 · Mukwano Industries · UGX 67,200"]);
    expect(within(d).getByRole("button", { name: "Link bill" }).hasAttribute("disabled")).toBe(true);
    fireEvent.change(bill, { target: { value: "b1" } });
    fireEvent.click(within(d).getByRole("button", { name: "Link bill" }));
    await t.settle();
    expect(writes(t, "/purchase-orders/p4/link-bill")[0]?.body).toEqual({ bill_id: "b1" });
    expect(screen.getByRole("status").textContent).toContain("Bill linked.");
  });

  it("a draft is deleted after its confirmation", async () => {
    const t = await open();
    tab("To send");
    fireEvent.click(within(row("PO-0003")).getByRole("button", { name: "PO-0003" }));
    fireEvent.click(within(row("PO-0003")).getByRole("button", { name: "Delete" }));
    expect(within(dialog()).getByText("Delete PO-0003?")).toBeTruthy();
    expect(within(dialog()).getByText("A draft nobody has seen. Gone for good.")).toBeTruthy();
    fireEvent.click(within(dialog()).getByRole("button", { name: "Delete order" }));
    await t.settle();
    expect(writes(t, "/purchase-orders/p3").map((r) => r.method)).toEqual(["DELETE"]);
    expect(screen.getByRole("status").textContent).toContain("Order deleted.");
  });

  it("an order without supplier is sent saying so, and prints in one window", async () => {
    const written: string[] = [];
    const target = { document: { open() {}, write: (h: string) => written.push(h), close() {} }, addEventListener() {}, focus() {}, print() {} };
    const opened = vi.spyOn(window, "open").mockReturnValue(target as unknown as Window);
    const t = await open("/light/purchase-orders", [po("p7", 7, "sent", { supplier_id: null, supplier_name: null, note: "<b>bold</b>" })]);
    fireEvent.click(within(row("PO-0007")).getByRole("button", { name: "Send" }));
    await t.settle();
    const d = dialog();
    expect(within(d).getByText("This order has no supplier on it yet.")).toBeTruthy();
    expect(within(d).getByLabelText("WhatsApp text").textContent).toContain("*Purchase order PO-0007*\nFrom Nakato General Store");
    fireEvent.click(within(d).getByRole("button", { name: "Print" }));
    expect(opened).toHaveBeenCalledTimes(1);
    expect(written.join("")).toContain("No supplier named");
    expect(written.join("")).toContain("&lt;b&gt;bold&lt;/b&gt;");
  });
});

describe("steps, files and prints", () => {
  it.each([
    ["To send", "PO-0003", "Approve", "p3", { status: "approved" }, "PO-0003 approved."],
    ["Received", "PO-0004", "Close", "p4", { status: "closed" }, "PO-0004 closed."],
  ])("%s: %s %s sends its status and tells", async (tabName, n, label, id, body, told) => {
    const t = await open();
    tab(tabName);
    if (label === "Close") fireEvent.click(within(row(n)).getByRole("button", { name: n }));
    fireEvent.click(within(row(n)).getByRole("button", { name: label }));
    await t.settle();
    expect(writes(t, `/purchase-orders/${id}/status`)[0]?.body).toEqual(body);
    expect(screen.getByRole("status").textContent).toContain(told);
  });

  it("bills what was received", async () => {
    const t = await open();
    t.page.server.handler = ((inner) => (req: SeenRequest) => (req.path === "/bills/from-purchase-order/p4" ? { status: 201, json: { id: "b9" } } : inner(req)))(t.page.server.handler);
    tab("Received");
    fireEvent.click(within(row("PO-0004")).getByRole("button", { name: "PO-0004" }));
    fireEvent.click(within(row("PO-0004")).getByRole("button", { name: "Bill this order" }));
    await t.settle();
    expect(writes(t, "/bills/from-purchase-order/p4")[0]?.body).toEqual({});
    expect(screen.getByRole("status").textContent).toContain("PO-0004 billed: what was received, at the order's prices.");
  });

  it.each([
    ["Delete", "Delete order", "delete", "Someone has seen this order."],
    ["Cancel order", "Cancel order", "cancel", "Goods are on the way."],
  ])("a refused %s shows its message in the dialog still open", async (button, confirmLabel, refusing, message) => {
    const t = await open("/light/purchase-orders", SEED(), refusing);
    tab("To send");
    fireEvent.click(within(row("PO-0003")).getByRole("button", { name: "PO-0003" }));
    fireEvent.click(within(row("PO-0003")).getByRole("button", { name: button }));
    fireEvent.click(within(dialog()).getByRole("button", { name: confirmLabel }));
    await t.settle();
    expect(within(dialog()).getByRole("alert").textContent).toBe(message);
  });

  it.each(["Make the bill", "Close order"])("%s from the row menu is off while its write runs: a second choice sends nothing", async (label) => {
    const t = await open();
    t.view.unmount();
    // the row menu opens through the workspace's menu host
    const { default: Page } = await import("./page");
    const menus = await import("@ui/shared/menus");
    render(
      <menus.MenuProvider>
        <Page />
      </menus.MenuProvider>,
    );
    await t.settle();
    tab("Received");
    const choose = () => {
      fireEvent.contextMenu(row("PO-0004"));
      fireEvent.click(within(screen.getByRole("menu")).getByRole("menuitem", { name: label }));
    };
    choose();
    choose();
    await t.settle();
    expect(t.page.server.writes()).toHaveLength(1);
  });

  it("the link-bill dialog says when the bills could not be read", async () => {
    const t = await open("/light/purchase-orders", SEED(), "bills");
    tab("Received");
    fireEvent.click(within(row("PO-0004")).getByRole("button", { name: "PO-0004" }));
    fireEvent.click(within(row("PO-0004")).getByRole("button", { name: "Link a bill already entered" }));
    await t.settle();
    expect(within(dialog()).queryByText("Loading bills…")).toBeNull();
    expect(within(dialog()).getByRole("alert").textContent).not.toBe("");
  });

  it("makes the bill once however often the row menu's Make the bill is chosen while the first runs", async () => {
    let release = () => {};
    const held = new Promise<void>((r) => (release = r));
    orders = SEED();
    products = [];
    refuse = null;
    const t = await renderPage(
      async () => {
        const [{ MenuProvider }, m] = await Promise.all([import("@ui/shared/menus"), import("./page")]);
        return { default: () => <MenuProvider><m.default /></MenuProvider> };
      },
      { path: "/light/purchase-orders", serve: (req) => (req.path === "/bills/from-purchase-order/p4" ? held.then(() => ({ status: 201, json: { id: "b9" } })) : serve(req)) },
    );
    tab("Received");
    const choose = () => {
      fireEvent.contextMenu(row("PO-0004"));
      fireEvent.click(within(screen.getByRole("menu")).getByRole("menuitem", { name: "Make the bill" }));
    };
    choose();
    await t.settle();
    choose();
    release();
    await t.settle();
    expect(writes(t, "/bills/from-purchase-order/p4")).toHaveLength(1);
  });

  it("a refused delete keeps its confirmation open with the refusal inside it", async () => {
    const t = await open();
    t.page.server.handler = ((inner) => (req: SeenRequest) => (req.method === "DELETE" ? { status: 409, json: {} } : inner(req)))(t.page.server.handler);
    tab("To send");
    fireEvent.click(within(row("PO-0003")).getByRole("button", { name: "PO-0003" }));
    fireEvent.click(within(row("PO-0003")).getByRole("button", { name: "Delete" }));
    fireEvent.click(within(dialog()).getByRole("button", { name: "Delete order" }));
    await t.settle();
    expect(within(dialog()).getByRole("alert").textContent).toBe("That did not save.");
  });

  it("the row menu lists what the order offers, in order", async () => {
    const { rowMenu } = await import("./row");
    const labels = (o: PurchaseOrder) => rowMenu(o, false, () => {}, false).map((e) => (e.kind === "item" ? e.label : "—"));
    expect(labels(po("x", 1, "partially_received"))).toEqual(["Receive goods", "Make the bill", "Share / print", "Order again", "Show details", "Copy order number", "—", "Cancel order…"]);
    expect(labels(po("x", 1, "draft"))).toEqual(["Share / print", "Order again", "Show details", "Copy order number", "—", "Delete…", "Cancel order…"]);
    expect(labels(po("x", 1, "approved"))).toEqual(["Mark sent", "Share / print", "Order again", "Show details", "Copy order number", "—", "Cancel order…"]);
    expect(labels(po("x", 1, "received"))).toEqual(["Make the bill", "Close order", "Share / print", "Order again", "Show details", "Copy order number", "—"]);
  });

  it("exports the shown list and prints it in one window", async () => {
    const files: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      files.push(this.download);
    });
    const written: string[] = [];
    const target = { document: { open() {}, write: (h: string) => written.push(h), close() {} }, addEventListener() {}, focus() {}, print() {} };
    const opened = vi.spyOn(window, "open").mockReturnValue(target as unknown as Window);
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Export CSV" }));
    expect(files).toEqual([`purchase-orders-${new Date().toISOString().slice(0, 10)}.csv`]);
    fireEvent.click(screen.getByRole("button", { name: "Print list" }));
    await t.settle();
    expect(opened).toHaveBeenCalledTimes(1);
    const html = written.at(-1) ?? "";
    expect(html).toContain("Nakato General Store");
    expect(html).toContain("Total on these");
    expect(html).toContain("UGX 145,600");
  });
});

it("offline, a step is kept on this computer, says it waits, and the row shows it waits", async () => {
  const t = await open();
  t.page.online.value = false;
  fireEvent.click(within(row("PO-0001")).getByRole("button", { name: "Receive" }));
  fireEvent.click(within(dialog()).getByRole("button", { name: "Receive everything" }));
  await t.settle();
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(screen.getByRole("status").textContent).toContain("saved on this device — it will send itself when you are back online.");
  expect(screen.getByRole("status").textContent).not.toContain("PO-0001 received.");
  expect(within(row("PO-0001")).getByText("Waiting on this computer")).toBeTruthy();
  expect(within(row("PO-0001")).getByRole("button", { name: "Receive" }).hasAttribute("disabled")).toBe(true);
});
