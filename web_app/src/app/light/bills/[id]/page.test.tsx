// @vitest-environment jsdom
// The bill page over the scripted server: what it shows, its panels, each
// action's body and notice, refusals, offline and a failed load.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const base = {
  id: "b1", bill_number: "BILL-0007", supplier_id: "s1", supplier_name: "Mukwano Industries", supplier_reference: "MI-1",
  issued_at: "2026-03-01T09:00:00Z", due_at: "2026-03-31T09:00:00Z", status: "unpaid", approval_status: "none",
  total_minor: 1180, subtotal_minor: 1000, vat_minor: 180, amount_paid_minor: 0, balance_due_minor: 1180, credited_minor: 0, withheld_minor: 0,
  wht_rate_pct: 6, expense_category_code: "stock", note: "Soap and oil", repeat_id: null, repeat_period: null, voided_at: null, void_reason: null,
  payments: [], payment_schedules: [], has_document: false, document_file_name: null, approvals: [], approval_note: null,
  history: [{ what: "Recorded", by: "Owner", at: "2026-03-01T09:00:00Z", reason: null }],
  lines: [{ id: "l1", description: "Soap", qty: 2, unit_price_minor: 500, category_code: "cost_of_sales", vat_rate_pct: 18, vat_minor: 180, total_minor: 1180 }],
  supplier: { name: "Mukwano Industries", contact_person: "Grace", phone: "+256772410221", email: null, tax_id: null },
  currency: "UGX",
};

function serve(bill: object, writes: (req: SeenRequest) => Reply = () => ({ status: 200, json: {} })) {
  return (req: SeenRequest): Reply | undefined => {
    if (req.method !== "GET") return writes(req);
    if (req.path === "/bills/b1") return { status: 200, json: { ...base, ...bill } };
    if (req.path === "/bills/b1/credit-notes") return { status: 200, json: { credit_notes: [{ id: "c1", issued_at: "2026-03-04T09:00:00Z", reason: "Two bars broken", supplier_reference: "CN-3", amount_minor: 0 }] } };
    if (req.path === "/businesses/balances") return { status: 200, json: { locations: [{ id: "cash", label: "Cash drawer", currency: "UGX", balance_minor: 50_000 }, { id: "usd", label: "Dollar account", currency: "USD", balance_minor: 1 }] } };
    if (req.path === "/businesses/b1/documents") return { status: 200, json: { documents: [{ id: "d1", title: "Mukwano March", folder: "Bills", file_name: "mi.pdf", created_at: "2026-03-02T00:00:00Z" }, { id: "d2", title: "Notes", file_name: "x.txt", mime_type: "text/plain" }] } };
    return undefined;
  };
}

const open = (bill: object = {}, writes?: (req: SeenRequest) => Reply) => renderPage(() => import("./page"), { path: "/light/bills/b1", serve: serve(bill, writes) });
const button = (name: string) => screen.getByRole("button", { name });
const buttons = () => [...document.querySelectorAll(".vek-bill-actions button")].map((b) => b.textContent);

describe("the bill", () => {
  it("shows the heading, lines, totals, payments and history", async () => {
    await open();
    expect(screen.getByRole("heading", { name: "Mukwano Industries" })).toBeTruthy();
    expect(screen.getByRole("link", { name: "← Bills" }).getAttribute("href")).toBe("/light/bills");
    expect(screen.getByRole("link", { name: "Their statement" }).getAttribute("href")).toBe("/light/bills/statement?supplier=Mukwano%20Industries");
    expect(screen.getByText(/^BILL-0007 · their invoice MI-1 · dated .+ · due .+$/)).toBeTruthy();
    expect(screen.getByText("still owed of UGX 1,180")).toBeTruthy();
    expect(buttons()).toEqual(["Pay", "Print / PDF", "Share", "From Documents", "Edit", "Credit note", "Cancel bill", "Attach their invoice"]);
    const line = [...screen.getByRole("table", { name: "Lines" }).querySelectorAll("tbody td")].map((c) => c.textContent);
    expect(line).toEqual(["Soap", "2", "UGX 500", "Cost Of Sales", "18% · UGX 180", "UGX 1,180"]);
    expect(screen.getByText("VAT (18%)")).toBeTruthy();
    expect(screen.getByText("6% withholding tax is kept back from each payment and owed to URA.")).toBeTruthy();
    expect(screen.getByText("Nothing paid yet.")).toBeTruthy();
    expect(within(screen.getByRole("region", { name: "Credit notes" })).getByText(/Two bars broken · CN-3$/)).toBeTruthy();
    expect(within(screen.getByRole("region", { name: "What happened to it" })).getByText(/^Recorded · Owner · /)).toBeTruthy();
  }, 30_000);

  it("a cancelled bill offers Bring back, which sends no reason and says what happened", async () => {
    const t = await open({ status: "void", void_reason: "Entered twice", balance_due_minor: 0 });
    expect(screen.getByText("Cancelled: Entered twice. What it put in your books was reversed; it is kept here as a record.")).toBeTruthy();
    expect(buttons()).toEqual(["Print / PDF", "Share", "From Documents", "Attach their invoice"]);
    fireEvent.click(button("Bring back"));
    await t.settle();
    expect(t.asked("/bills/b1/restore")[0]!.body).toEqual({ reason: null });
    expect(screen.getByRole("status").textContent).toBe("Brought back. It is owed again and back in your books with a new entry dated today.");
  });

  it("a bill waiting approval shows the server's note, Approve sends a null note and Reject says Rejected", async () => {
    const t = await open({ approval_status: "pending_owner", approval_note: "Over UGX 1,000: the owner approves it." });
    expect(screen.getByText("Over UGX 1,000: the owner approves it.")).toBeTruthy();
    fireEvent.click(button("Approve"));
    await t.settle();
    expect(t.asked("/bills/b1/approve")[0]!.body).toEqual({ note: null });
    expect(screen.getByRole("status").textContent).toBe("Approved. It can be paid now.");
    fireEvent.click(button("Reject"));
    await t.settle();
    expect(t.asked("/bills/b1/reject")[0]!.body).toEqual({ note: "Rejected" });
  });

  it("a bill missing its figures and a line's shows a dash for each, not the crash page", async () => {
    await open({ subtotal_minor: undefined, total_minor: undefined, vat_minor: undefined, balance_due_minor: undefined, lines: [{ id: "l1", description: "Soap", qty: 2, vat_rate_pct: 0 }] });
    expect(screen.getByRole("heading", { name: "Mukwano Industries" })).toBeTruthy();
    const line = [...screen.getByRole("table", { name: "Lines" }).querySelectorAll("tbody td")].map((c) => c.textContent);
    expect(line).toEqual(["Soap", "2", "—", "—", "—", "—"]);
    expect(screen.getByText("Total").nextSibling?.textContent).toBe("—");
  });

  it("a failed load shows the banner for the bill", async () => {
    await renderPage(() => import("./page"), { path: "/light/bills/b1", serve: (req) => (req.path === "/bills/b1" ? { status: 404, json: { detail: "Bill not found." } } : undefined) });
    expect(screen.getByRole("alert").textContent).toContain("Bill not found.");
    expect(screen.getByRole("button", { name: "Try loading the bill again" })).toBeTruthy();
  });
});

describe("panels and actions", () => {
  it("pays 1,180 with withholding off: withhold false, the plain notice, and the bill read again", async () => {
    const t = await open();
    fireEvent.click(button("Pay"));
    await t.settle();
    const form = screen.getByRole("form", { name: "Pay" });
    const f = within(form);
    expect((f.getByLabelText("Settles (UGX)") as HTMLInputElement).value).toBe("1180");
    expect(f.getAllByRole("option").map((o) => o.textContent)).toEqual(["Choose an account", "Cash drawer · UGX 50,000"]);
    expect(f.getByText("Withhold 6%: Mukwano Industries receives UGX 1,120, URA is owed UGX 60.")).toBeTruthy();
    expect(f.getByRole("button", { name: "Pay UGX 1,120" })).toHaveProperty("disabled", true);
    fireEvent.change(f.getByLabelText("From"), { target: { value: "cash" } });
    fireEvent.click(f.getByRole("checkbox"));
    const reads = t.asked("/bills/b1").length;
    fireEvent.click(f.getByRole("button", { name: "Pay UGX 1,180" }));
    await t.settle();
    expect(t.asked("/bills/b1/payments")[0]!.body).toEqual({ money_location_id: "cash", amount_minor: 1180, occurred_at: `${new Date().toISOString().slice(0, 10)}T12:00:00Z`, withhold: false });
    expect(screen.getByRole("status").textContent).toBe("Paid UGX 1,180 to Mukwano Industries.");
    expect(t.asked("/bills/b1").length).toBeGreaterThan(reads);
    expect(screen.queryByRole("form", { name: "Pay" })).toBeNull();
  });

  it("one panel at a time; a credit equal to the balance is accepted, one above it is not", async () => {
    const t = await open();
    fireEvent.click(button("Cancel bill"));
    expect(screen.getByRole("form", { name: "Cancel this bill" })).toBeTruthy();
    fireEvent.click(button("Credit note"));
    expect(screen.queryByRole("form", { name: "Cancel this bill" })).toBeNull();
    const f = within(screen.getByRole("form", { name: "Supplier credit note" }));
    expect(f.getByText(/Up to UGX 1,180\.$/)).toBeTruthy();
    fireEvent.change(f.getByLabelText("What it is for"), { target: { value: "Goods returned" } });
    fireEvent.change(f.getByLabelText("Amount (UGX)"), { target: { value: "1181" } });
    expect(f.getByRole("button", { name: "Record credit" })).toHaveProperty("disabled", true);
    fireEvent.change(f.getByLabelText("Amount (UGX)"), { target: { value: "1180" } });
    fireEvent.click(f.getByRole("button", { name: "Record credit" }));
    await t.settle();
    expect(t.asked("/bills/b1/credit-notes").find((r) => r.method === "POST")!.body).toEqual({ amount_minor: 1180, reason: "Goods returned", supplier_reference: null });
    expect(screen.getByRole("status").textContent).toBe("Credit note recorded.");
    fireEvent.click(button("Credit note"));
    fireEvent.click(button("Credit note"));
    expect(screen.queryByRole("form", { name: "Supplier credit note" })).toBeNull();
  });

  it("cancelling needs three characters; a refusal shows the server's text and leaves the panel open", async () => {
    const reply: Reply = { status: 409, json: { detail: "Something was paid on this bill; record a supplier credit note instead." } };
    const t = await open({}, () => reply);
    fireEvent.click(button("Cancel bill"));
    const f = within(screen.getByRole("form", { name: "Cancel this bill" }));
    fireEvent.change(f.getByLabelText("Why — kept with the bill"), { target: { value: "ab" } });
    expect(f.getByRole("button", { name: "Cancel bill" })).toHaveProperty("disabled", true);
    fireEvent.change(f.getByLabelText("Why — kept with the bill"), { target: { value: "Entered twice" } });
    fireEvent.click(f.getByRole("button", { name: "Cancel bill" }));
    await t.settle();
    expect(t.asked("/bills/b1/void")[0]!.body).toEqual({ reason: "Entered twice" });
    expect(screen.getByRole("alert").textContent).toBe("Something was paid on this bill; record a supplier credit note instead.");
    expect(screen.getByRole("form", { name: "Cancel this bill" })).toBeTruthy();
  });

  it("offline, an action is refused with the connection text and nothing waits", async () => {
    const t = await open();
    t.page.online.value = false;
    fireEvent.click(button("Credit note"));
    const f = within(screen.getByRole("form", { name: "Supplier credit note" }));
    fireEvent.change(f.getByLabelText("Amount (UGX)"), { target: { value: "100" } });
    fireEvent.change(f.getByLabelText("What it is for"), { target: { value: "Discount" } });
    fireEvent.click(f.getByRole("button", { name: "Record credit" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
  });

  it("offline, Edit is refused with the connection text: nothing waits and nothing says Saved", async () => {
    const t = await open();
    t.page.online.value = false;
    fireEvent.click(button("Edit"));
    const form = within(screen.getByRole("dialog"));
    fireEvent.click(form.getByRole("button", { name: /^Save — / }));
    await t.settle();
    expect(form.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(screen.queryByText("Saved.")).toBeNull();
    expect(screen.getByRole("dialog")).toBeTruthy();
    const { readOfflineSyncQueue } = await import("@ui/api");
    expect(readOfflineSyncQueue()).toEqual([]);
  });

  it("attaches from Documents: only PDFs and photos are offered, a pick attaches it and says so", async () => {
    const t = await open();
    fireEvent.click(button("From Documents"));
    const d = within(screen.getByRole("dialog", { name: "Attach from Documents" }));
    await t.settle();
    const items = d.getAllByRole("button").filter((b) => b.closest("ul"));
    expect(items.map((b) => b.textContent)).toEqual([expect.stringMatching(/^PDFMukwano MarchBills · mi\.pdf · /)]);
    fireEvent.change(d.getByPlaceholderText("Title, folder or file name"), { target: { value: "zzz" } });
    expect(d.getByText("No PDFs or photos in Documents match that.")).toBeTruthy();
    fireEvent.change(d.getByPlaceholderText("Title, folder or file name"), { target: { value: "mukwano" } });
    fireEvent.click(d.getByRole("button", { name: /Mukwano March/ }));
    await t.settle();
    expect(t.asked("/bills/b1/document/from-library")[0]!.body).toEqual({ document_id: "d1" });
    expect(screen.getByRole("status").textContent).toBe("Mukwano March attached from Documents.");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("a Documents read that fails says so, not that there is nothing, and can be tried again", async () => {
    const t = await renderPage(() => import("./page"), {
      path: "/light/bills/b1",
      serve: (req) => (req.path === "/businesses/b1/documents" ? { status: 500, json: { detail: "Documents are resting." } } : serve({})(req)),
    });
    fireEvent.click(button("From Documents"));
    const d = within(screen.getByRole("dialog", { name: "Attach from Documents" }));
    await t.settle();
    expect(d.queryByText("No PDFs or photos in Documents yet.")).toBeNull();
    expect(d.getByRole("alert").textContent).toContain("Documents are resting.");
    expect(d.getByRole("button", { name: "Try again" })).toBeTruthy();
  });

  it("shares a payment advice by default once something is paid; without contact details says where to add them", async () => {
    await open({ supplier: undefined, amount_paid_minor: 500, balance_due_minor: 680, payments: [{ id: "p", occurred_at: "2026-03-05T09:00:00Z", amount_minor: 500, withholding_minor: 0, note: null }] });
    fireEvent.click(button("Share"));
    const d = within(screen.getByRole("dialog", { name: "Share BILL-0007" }));
    expect(d.getByText("With Mukwano Industries")).toBeTruthy();
    expect((d.getByRole("radio", { name: /Payment advice/ }) as HTMLInputElement).checked).toBe(true);
    expect(d.getByLabelText("Message").textContent).toContain("*Payment advice — BILL-0007*");
    expect(d.getByText("Add the supplier's phone or email under Suppliers and these open addressed to them.")).toBeTruthy();
    expect(d.getByRole("link", { name: "Email" }).getAttribute("href")).toMatch(/^mailto:\?subject=Payment%20advice%20%E2%80%94%20MI-1&body=Hello%20Mukwano%20Industries/);
  });

  it("refuses an invoice file too big or of another type before reading or sending it", async () => {
    await open();
    const fetch = vi.spyOn(globalThis, "fetch").mockImplementation(async () => new Response(null, { status: 204 }));
    const input = screen.getByLabelText("Invoice file") as HTMLInputElement;
    const pick = (name: string, type: string, size: number) => {
      const file = new File(["x"], name, { type });
      Object.defineProperty(file, "size", { value: size });
      // read only if the page goes on to send it
      const read = vi.spyOn(file, "arrayBuffer");
      fireEvent.change(input, { target: { files: [file] } });
      return read;
    };
    for (const [name, type, size, text] of [
      ["scan.pdf", "application/pdf", 20 * 1024 * 1024 + 1, "That file is over the 20 MB limit."],
      ["photo.jpg", "image/jpeg", 30 * 1024 * 1024, "That file is over the 20 MB limit."],
      ["invoice.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", 1000, "Attach a PDF or a photo of the invoice."],
      ["page.html", "text/html", 10, "Attach a PDF or a photo of the invoice."],
    ] as const) {
      const read = pick(name, type, size);
      await vi.waitFor(() => expect(screen.getByRole("alert").textContent).toBe(text));
      expect(read).not.toHaveBeenCalled();
    }
    expect(fetch).not.toHaveBeenCalled();
    pick("scan.pdf", "application/pdf", 20 * 1024 * 1024);
    await vi.waitFor(() => expect(fetch).toHaveBeenCalledTimes(1));
    expect(String(fetch.mock.calls[0]![0])).toMatch(/\/bills\/b1\/document$/);
    fetch.mockRestore();
  });

  it("their invoice: the download is named after the file and a failed open says so", async () => {
    await open({ has_document: true, document_file_name: "mi-55102.pdf" });
    const saved: string[] = [];
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    const url = vi.spyOn(URL, "createObjectURL").mockReturnValue("blob:x");
    let ok = true;
    const fetch = vi.spyOn(globalThis, "fetch").mockImplementation(async () => new Response("%PDF", { status: ok ? 200 : 404, headers: { "content-type": "application/pdf" } }));
    fireEvent.click(button("Download it"));
    await vi.waitFor(() => expect(saved).toEqual(["mi-55102.pdf"]));
    ok = false;
    const opened = vi.spyOn(window, "open").mockReturnValue({ close: () => {}, location: { href: "" } } as unknown as Window);
    fireEvent.click(button("Their invoice"));
    await vi.waitFor(() => expect(screen.getByRole("alert").textContent).toBe("The invoice could not be opened."));
    for (const s of [click, url, fetch, opened]) s.mockRestore();
  });
});
