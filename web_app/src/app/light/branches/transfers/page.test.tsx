// @vitest-environment jsdom
// The stock transfers page over the scripted server: the single-place
// explanation, the road, drafting, sending, receiving with a count and
// cancelling with a reason, failures and offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { Transfer } from "./transfers-logic";

const BRANCHES = [{ id: "main", name: "Kireka shop" }, { id: "ntd", name: "Ntinda shop" }];
const PRODUCTS = [
  { id: "soda", name: "Soda", track_stock: true },
  { id: "salt", name: "Salt", track_stock: true },
  { id: "chapati", name: "Chapati", track_stock: false },
];
const transfer = (id: string, p: Partial<Transfer> = {}): Transfer => ({
  id, reference: id.toUpperCase(), status: "draft", is_overdue: false, from_branch_name: "Kireka shop", to_branch_name: "Ntinda shop",
  cancelled_reason: null, lines: [{ product_id: "soda", product_name: "Soda", qty_sent: 10, qty_received: null, variance_note: null }], ...p,
});
const SEEDED = [
  transfer("trf-3"),
  transfer("trf-2", { status: "sent", is_overdue: true }),
  transfer("trf-1", { status: "received", lines: [{ product_id: "soda", product_name: "Soda", qty_sent: 24, qty_received: 23, variance_note: "One broke" }, { product_id: "salt", product_name: "Salt", qty_sent: 5, qty_received: 5, variance_note: null }] }),
  transfer("trf-0", { status: "cancelled", cancelled_reason: "Order changed" }),
];

function server(list: Transfer[], multi = true) {
  const transfers = list.map((t) => (t ? { ...t } : t));
  let refuse: { status: number; json: unknown } | null = null;
  const serve = (req: SeenRequest) => {
    if (req.path === "/branches") return { status: 200, json: { is_multi_branch: multi, items: multi ? BRANCHES : BRANCHES.slice(0, 1), default_branch_id: "main" } };
    if (req.path === "/stock-transfers" && req.method === "GET") return { status: 200, json: transfers };
    if (req.path === "/stock-transfers/in-transit") {
      const road = transfers.filter((t) => t?.status === "sent").flatMap((t) => (t.lines ?? []).map((l) => ({ product_id: l.product_id, product_name: l.product_name, qty: l.qty_sent })));
      return { status: 200, json: road };
    }
    if (req.path === "/products") return { status: 200, json: PRODUCTS };
    if (refuse && req.method !== "GET") return refuse;
    const body = req.body as Record<string, unknown>;
    if (req.path === "/stock-transfers" && req.method === "POST") {
      transfers.unshift(transfer(`trf-${transfers.length + 1}`));
      return { status: 201, json: {} };
    }
    const m = /^\/stock-transfers\/([^/]+)\/(send|receive|cancel)$/.exec(req.path);
    const t = m ? transfers.find((x) => x.id === m[1]) : undefined;
    if (t && m) {
      if (m[2] === "send") t.status = "sent";
      if (m[2] === "cancel") Object.assign(t, { status: "cancelled", cancelled_reason: body.reason });
      if (m[2] === "receive") {
        const counted = body.lines as Array<{ qty_received: number; variance_note: string | null }>;
        Object.assign(t, { status: "received", lines: t.lines.map((l, i) => ({ ...l, qty_received: counted[i]!.qty_received, variance_note: counted[i]!.variance_note })) });
      }
      return { status: 200, json: t };
    }
    return undefined;
  };
  return { serve, refuse: (r: typeof refuse) => void (refuse = r) };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/branches/transfers", serve: s.serve });
const card = (ref: string) => screen.getByText(ref, { selector: "strong" }).closest("li") as HTMLElement;
const writes = (p: Awaited<ReturnType<typeof open>>) => p.page.server.writes().map((r) => [r.method, r.path, r.body]);

describe("the stock transfers page", () => {
  it("a single-branch business sees only the explanation and the link", async () => {
    await open(server([], false));
    expect(screen.getByRole("heading", { name: "Stock transfers" })).toBeTruthy();
    expect(screen.getByText("Transfers need somewhere to transfer to")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Open a branch" }).getAttribute("href")).toBe("/light/branches");
    expect(screen.queryByRole("button", { name: "New transfer" })).toBeNull();
    expect(screen.queryByText("On the road")).toBeNull();
  });

  it("a transfer without its lines shows its card and opens Receive with nothing to count; a row that is not a transfer is left out", async () => {
    const bare = { ...transfer("trf-9", { status: "sent" }), lines: undefined } as unknown as Transfer;
    await open(server([bare, null as unknown as Transfer]));
    expect(screen.getByRole("heading", { name: "1 transfer" })).toBeTruthy();
    fireEvent.click(within(card("TRF-9")).getByRole("button", { name: "Receive" }));
    expect(screen.getByRole("dialog")).toBeTruthy();
  });

  it("shows the road and every transfer's state and lines", async () => {
    await open(server(SEEDED));
    expect(within(screen.getByRole("region", { name: "On the road" })).getByText("Soda · 10")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "4 transfers" })).toBeTruthy();
    const draft = card("TRF-3");
    expect(within(draft).getByText("Draft")).toBeTruthy();
    expect(within(draft).getByText("Kireka shop → Ntinda shop")).toBeTruthy();
    expect(within(draft).getByText("Soda · 10 sent")).toBeTruthy();
    expect(within(draft).getByRole("button", { name: "Send" })).toBeTruthy();
    const sent = card("TRF-2");
    expect(within(sent).getByText("On the way")).toBeTruthy();
    expect(within(sent).getByText("Not received yet")).toBeTruthy();
    expect(within(sent).getByRole("button", { name: "Receive" })).toBeTruthy();
    const received = card("TRF-1");
    expect(within(received).getByText("23 arrived — One broke")).toBeTruthy();
    expect(within(received).getByText("all arrived")).toBeTruthy();
    expect(within(received).queryByRole("button")).toBeNull();
    expect(within(card("TRF-0")).getByText("Cancelled: Order changed")).toBeTruthy();
  });

  it("drafts a transfer from the default branch with only the lines that count; a zero-only draft sends nothing", async () => {
    const p = await open(server(SEEDED));
    fireEvent.click(screen.getByRole("button", { name: "New transfer" }));
    const form = screen.getByRole("form", { name: "New transfer" });
    expect((within(form).getByLabelText("From") as HTMLSelectElement).value).toBe("main");
    const products = within(form).getByLabelText("Choose a product 1") as HTMLSelectElement;
    expect([...products.options].map((o) => o.text)).toEqual(["Choose a product", "Soda", "Salt"]);
    expect(within(form).queryByRole("button", { name: "Remove line 1" })).toBeNull();
    const save = within(form).getByRole("button", { name: "Save as draft" }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.change(within(form).getByLabelText("To"), { target: { value: "ntd" } });
    fireEvent.change(products, { target: { value: "soda" } });
    fireEvent.change(within(form).getByLabelText("Qty 1"), { target: { value: "0" } });
    fireEvent.click(save);
    await p.settle();
    expect(writes(p)).toEqual([]);
    fireEvent.click(within(form).getByRole("button", { name: "+ Add another product" }));
    fireEvent.change(within(form).getByLabelText("Choose a product 2"), { target: { value: "salt" } });
    fireEvent.change(within(form).getByLabelText("Qty 2"), { target: { value: "6" } });
    fireEvent.change(within(form).getByLabelText("Note (optional)"), { target: { value: "For Saturday" } });
    fireEvent.click(save);
    await p.settle();
    expect(writes(p)).toEqual([["POST", "/stock-transfers", { from_branch_id: "main", to_branch_id: "ntd", lines: [{ product_id: "salt", qty: 6 }], note: "For Saturday" }]]);
    expect(screen.getByRole("status").textContent).toBe("Transfer drafted. Send it when the goods actually leave.");
    expect(screen.queryByRole("form", { name: "New transfer" })).toBeNull();
  });

  it("sends a draft, and receiving 9 of 10 waits for a note, then sends 9 with it", async () => {
    const p = await open(server(SEEDED));
    fireEvent.click(within(card("TRF-3")).getByRole("button", { name: "Send" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("TRF-3 sent. The stock has left Kireka shop.");
    fireEvent.click(within(card("TRF-2")).getByRole("button", { name: "Receive" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Receiving TRF-2")).toBeTruthy();
    expect(within(dialog).getByText("10 sent")).toBeTruthy();
    const receive = within(dialog).getByRole("button", { name: "Receive" }) as HTMLButtonElement;
    expect(receive.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText("Count"), { target: { value: "9" } });
    expect(receive.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText("What happened to the difference?"), { target: { value: "One fell off the boda" } });
    expect(receive.disabled).toBe(false);
    fireEvent.click(receive);
    await p.settle();
    expect(writes(p)).toEqual([
      ["POST", "/stock-transfers/trf-3/send", {}],
      ["POST", "/stock-transfers/trf-2/receive", { lines: [{ product_id: "soda", qty_received: 9, variance_note: "One fell off the boda" }] }],
    ]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("TRF-2 received.");
    expect(within(card("TRF-2")).getByText("9 arrived — One fell off the boda")).toBeTruthy();
  });

  it("a refused receive keeps the dialog and its counts", async () => {
    const s = server(SEEDED);
    const p = await open(s);
    fireEvent.click(within(card("TRF-2")).getByRole("button", { name: "Receive" }));
    fireEvent.change(within(screen.getByRole("dialog")).getByLabelText("Count"), { target: { value: "10" } });
    s.refuse({ status: 422, json: { detail: "TRF-2 is not on the road." } });
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Receive" }));
    await p.settle();
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByRole("alert").textContent).toBe("TRF-2 is not on the road.");
    expect((within(dialog).getByLabelText("Count") as HTMLInputElement).value).toBe("10");
  });

  it("cancels with a reason; an empty reason sends nothing; a refusal keeps the dialog", async () => {
    const s = server(SEEDED);
    const p = await open(s);
    fireEvent.click(within(card("TRF-2")).getByRole("button", { name: "Cancel" }));
    let dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Cancel transfer TRF-2?")).toBeTruthy();
    expect(within(dialog).getByText("The stock will be returned to Kireka shop.")).toBeTruthy();
    const reason = within(dialog).getByLabelText("Why is this transfer being cancelled?");
    expect(reason.getAttribute("placeholder")).toBe("e.g. Loaded wrong vehicle / order changed");
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel transfer" }));
    await p.settle();
    expect(writes(p)).toEqual([]);
    fireEvent.change(reason, { target: { value: "Loaded the wrong vehicle" } });
    s.refuse({ status: 422, json: { detail: "TRF-2 is already received." } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel transfer" }));
    await p.settle();
    dialog = screen.getByRole("dialog");
    expect(within(dialog).getByRole("alert").textContent).toBe("TRF-2 is already received.");
    s.refuse(null);
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel transfer" }));
    await p.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("TRF-2 cancelled. The stock is back at Kireka shop.");
    expect(writes(p).at(-1)).toEqual(["POST", "/stock-transfers/trf-2/cancel", { reason: "Loaded the wrong vehicle" }]);
  });

  it("offline, sending is refused with the connection text and nothing is queued", async () => {
    const p = await open(server(SEEDED));
    const api = await import("@ui/api");
    p.page.online.value = false;
    fireEvent.click(within(card("TRF-3")).getByRole("button", { name: "Send" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
    expect(within(card("TRF-3")).getByText("Draft")).toBeTruthy();
  });
});
