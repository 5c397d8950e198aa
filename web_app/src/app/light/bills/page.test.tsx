// @vitest-environment jsdom
// The bills page over the scripted server: tiles, tabs and rows, approvals,
// cancelling several with one refused, the bill form with a duplicate and a
// failed invoice upload, paying with withholding, the payment run, the repeats
// tab, the entry keys, a failed load and what offline allows.
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage, type PageUnderTest } from "@web/lib/page-kit/test-support";
import type { Bill, BillRepeat, BillsWorkspace } from "./bill-form/bill-types";

const at = (days: number) => {
  const d = new Date();
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + days, 12).toISOString();
};

function bill(id: string, over: Partial<Bill> = {}): Bill {
  return {
    id, bill_number: `BILL-${id}`, supplier_id: `s-${id}`, supplier_name: `Supplier ${id}`, supplier_reference: null, issued_at: at(-10), due_at: at(5),
    status: "unpaid", approval_status: "none", total_minor: 10_000, subtotal_minor: 10_000, vat_minor: 0, amount_paid_minor: 0, balance_due_minor: 10_000,
    credited_minor: 0, withheld_minor: 0, wht_rate_pct: null, expense_category_code: "stock", note: null, repeat_id: null, voided_at: null, void_reason: null,
    payments: [], payment_schedules: [], lines: [], currency: "UGX", ...over,
  };
}

const REPEAT: BillRepeat = {
  id: "r1", supplier_name: "MTN Fibre", status: "active", currency: "UGX", amount_minor: 1_000, cadence: "weekly", cadence_label: "Every week",
  next_issue_at: at(3), terms_days: 7, note: "Internet", last_error: "No expense category", last_bill_id: "m1", paused_at: null, pause_reason: null,
};

const SEED = (): BillsWorkspace => ({
  currency: "UGX",
  bills: [
    bill("a", { supplier_name: "Mukwano", due_at: at(0), supplier_reference: "MI-1" }),
    bill("b", { supplier_name: "Bidco", due_at: at(-1), wht_rate_pct: 6, total_minor: 1_180, subtotal_minor: 1_000, balance_due_minor: 1_180 }),
    bill("c", { supplier_name: "Kakira", due_at: at(20) }),
    bill("d", { supplier_name: "Big Supplier", approval_status: "pending_second" }),
    bill("e", { supplier_name: "Owner Check", approval_status: "pending_owner" }),
    bill("p", { supplier_name: "Part Paid", amount_paid_minor: 4_000, balance_due_minor: 6_000, payments: [{ id: "py", occurred_at: at(-2), amount_minor: 4_000, withholding_minor: 0, note: "Cash" }] }),
    bill("m", { supplier_name: "MTN Fibre", repeat_id: "r1", status: "void", balance_due_minor: 0, voided_at: at(-1), void_reason: "Entered twice" }),
  ],
  repeats: [REPEAT],
  suppliers: [{ supplier_id: "s-a", supplier_name: "Mukwano" } as BillsWorkspace["suppliers"][number]],
  unpaid_count: 6, overdue_count: 1, outstanding_minor: 47_180, overdue_minor: 1_180, due_this_week_minor: 20_000, pending_approval_minor: 20_000,
});

let ws: BillsWorkspace;
let failLoad = false;
let refuse: Record<string, { status: number; detail?: string }> = {};
let nextBill = 0;

function serve(req: SeenRequest) {
  const { method, path } = req;
  if (path === "/bills/workspace") return failLoad ? { status: 500, json: { detail: "The books are busy." } } : { status: 200, json: ws };
  if (path.startsWith("/businesses/current/categories")) return { status: 200, json: [{ code: "stock", name: "Stock" }, { code: "rent", name: "Rent" }] };
  if (path === "/businesses/balances") return { status: 200, json: { locations: [{ id: "cash", label: "Cash drawer", currency: "UGX", balance_minor: 500 }, { id: "usd", label: "Dollars", currency: "USD", balance_minor: 9 }, { id: "mpesa", label: "M-Pesa", currency: "KES", balance_minor: 5_000_000 }] } };
  if (path === "/businesses/current") return { status: 200, json: { name: "Kampala Shop" } };
  const r = refuse[path];
  if (r && method !== "GET") return { status: r.status, json: r.detail === undefined ? {} : { detail: r.detail } };
  if (path === "/bills" && method === "POST") {
    const body = req.body as { supplier_name: string };
    return { status: 201, json: bill(`n${++nextBill}`, { supplier_name: body.supplier_name, bill_number: "BILL-0100" }) };
  }
  if (path === "/bills/payment-run") {
    return { status: 200, json: { total_paid_minor: 11_180, total_withheld_minor: 60, paid: [{}, {}], refused: [{ bill_id: "x", supplier_name: "Kakira", bill_number: "BILL-c", reason: "Not approved yet" }], bank_csv: '"Beneficiary","Amount"' } };
  }
  if (method !== "GET" && path.startsWith("/bills/")) return { status: 200, json: {} };
  return undefined;
}

async function open(path = "/light/bills", seed = SEED()): Promise<PageUnderTest> {
  ws = seed;
  failLoad = false;
  refuse = {};
  return renderPage(() => import("./page"), { path, serve });
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const row = (supplier: string) => screen.getAllByRole("listitem").find((li) => li.querySelector(".vek-bill-supplier")?.textContent === supplier)!;
const writes = (t: PageUnderTest, path: string | RegExp) => t.asked(path).filter((r) => r.method !== "GET");
const dialog = () => screen.getByRole("dialog");

afterEach(() => vi.restoreAllMocks());

describe("the list", () => {
  it("shows the heading line, tiles, counted tabs and rows; pending_second has no check box and no approve", async () => {
    const t = await open();
    expect(screen.getByText("6 unpaid · 1 late")).toBeTruthy();
    expect(screen.getByText("Owed now").nextSibling?.textContent).toBe("UGX 47,180");
    expect(screen.getByText("Repeating, a month").nextSibling?.textContent).toBe("UGX 4,333");
    expect(screen.getAllByRole("tab").map((b) => b.textContent)).toEqual(["To pay 6", "Late 1", "Due this week 4", "Waiting approval 2", "Repeating 1", "Paid", "Cancelled 1", "All 7"]);
    expect(within(row("Mukwano")).getByText("Due today")).toBeTruthy();
    expect(within(row("Mukwano")).getByText("BILL-a · their MI-1")).toBeTruthy();
    expect(within(row("Bidco")).getByText("1 day late")).toBeTruthy();
    expect(within(row("Part Paid")).getByText(/· UGX 4,000 paid so far/)).toBeTruthy();
    expect(within(row("Part Paid")).getByText("of UGX 10,000")).toBeTruthy();

    const big = row("Big Supplier");
    expect(within(big).queryByRole("checkbox")).toBeNull();
    expect(within(big).getByText("Needs a second approval")).toBeTruthy();
    fireEvent.click(within(big).getByRole("button", { name: "Approve to pay" }));
    expect(within(big).getByRole("button", { name: "Open the bill" })).toBeTruthy();
    expect(within(big).queryByRole("button", { name: "Approve" })).toBeNull();
    expect(within(big).queryByRole("button", { name: "Reject" })).toBeNull();

    fireEvent.click(within(row("Owner Check")).getByRole("button", { name: /Owner Check/ }));
    fireEvent.click(within(row("Owner Check")).getByRole("button", { name: "Approve" }));
    await t.settle();
    expect(writes(t, "/bills/e/approve")).toHaveLength(1);
    expect(screen.getByRole("status").textContent).toMatch("Bill approved.");
  });

  it("searches and shows the right empty texts; the repeats tab and its empty state", async () => {
    const t = await open();
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "nobody" } });
    expect(screen.getByText("Nothing matches")).toBeTruthy();
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "" } });
    fireEvent.click(screen.getByRole("tab", { name: /Repeating/ }));
    expect(screen.getByText("Next bill", { exact: false }).textContent).toMatch(/, due 7 days later · Internet$/);
    expect(screen.getByText("The last bill could not be made: No expense category")).toBeTruthy();
    fireEvent.click(button("Stop"));
    fireEvent.change(within(dialog()).getByPlaceholderText("Cancelled the subscription"), { target: { value: "Ended" } });
    fireEvent.click(within(dialog()).getByRole("button", { name: "Stop repeating" }));
    await t.settle();
    expect(writes(t, "/bills/repeats/r1/pause")[0]?.body).toEqual({ reason: "Ended" });
    expect(screen.getByRole("status").textContent).toMatch("MTN Fibre stopped. Nothing more will be billed until you resume it.");

    t.view.unmount();
    await open("/light/bills", { ...SEED(), bills: [], repeats: [] });
    expect(screen.getByText("Nothing to pay")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: /Repeating/ }));
    expect(screen.getByText("Nothing repeats yet")).toBeTruthy();
    fireEvent.click(button("Pick a bill to repeat"));
    expect(screen.getByRole("tab", { name: /To pay/ }).getAttribute("aria-selected")).toBe("true");
  });

  it.each([
    ["an empty answer", {}],
    ["no repeats, and a bill missing its figures", { currency: "UGX", bills: [{ id: "z", supplier_name: "Half Row" }, null] }],
  ] as Array<[string, unknown]>)("draws the list from %s", async (_name, answer) => {
    await open("/light/bills", answer as BillsWorkspace);
    expect(screen.getByText("Owed now")).toBeTruthy();
    expect(screen.queryByText("This page hit a problem")).toBeNull();
  });

  it("a failed load shows the load error for your bills", async () => {
    ws = SEED();
    refuse = {};
    failLoad = true;
    await renderPage(() => import("./page"), { path: "/light/bills", serve });
    expect(screen.getByRole("alert").textContent).toMatch("The books are busy.");
    expect(screen.getByRole("button", { name: "Try loading your bills again" })).toBeTruthy();
    expect(screen.queryByText("Loading your bills…")).toBeNull();
    expect(screen.getByText("What you owe your suppliers.")).toBeTruthy();
  });
});

describe("cancelling several", () => {
  it("a chosen bill with a payment disables Cancel them", async () => {
    await open();
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose Mukwano BILL-a to pay" }));
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose Part Paid BILL-p to pay" }));
    expect(screen.getByText("2 chosen")).toBeTruthy();
    expect(screen.getByText("UGX 16,000 owed")).toBeTruthy();
    expect((button("Cancel them") as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("Something was paid on one of them; record a supplier credit note instead")).toBeTruthy();
  });

  it("three in the order chosen, the second refused: two cancelled, the refusal named", async () => {
    const t = await open();
    for (const name of ["Kakira BILL-c", "Mukwano BILL-a", "Bidco BILL-b"]) fireEvent.click(screen.getByRole("checkbox", { name: `Choose ${name} to pay` }));
    refuse["/bills/a/void"] = { status: 409, detail: "A payment is scheduled for this bill. Cancel the scheduled payment first." };
    fireEvent.click(button("Cancel them"));
    expect(within(dialog()).getByText("Cancel 3 bills?")).toBeTruthy();
    const confirm = within(dialog()).getByRole("button", { name: "Cancel them" }) as HTMLButtonElement;
    fireEvent.change(within(dialog()).getByPlaceholderText("Plan cancelled with the supplier"), { target: { value: "no" } });
    expect(confirm.disabled).toBe(true);
    fireEvent.change(within(dialog()).getByPlaceholderText("Plan cancelled with the supplier"), { target: { value: "Plan ended" } });
    fireEvent.click(confirm);
    await t.settle();
    expect(writes(t, /\/void$/).map((r) => [r.path, r.body])).toEqual([
      ["/bills/c/void", { reason: "Plan ended" }], ["/bills/a/void", { reason: "Plan ended" }], ["/bills/b/void", { reason: "Plan ended" }],
    ]);
    expect(screen.getByRole("status").textContent).toMatch(/^2 bills cancelled\. What they put in your books was reversed; they are kept under Cancelled\./);
    expect(screen.getAllByRole("alert").some((a) => a.textContent?.includes("BILL-a: A payment is scheduled for this bill. Cancel the scheduled payment first."))).toBe(true);
    expect(screen.queryByText(/chosen$/)).toBeNull();
  });
});

describe("the bill form", () => {
  it("records a bill with VAT; a 409 warns and resends with confirm_duplicate; a failed upload keeps the bill", async () => {
    const t = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "New bill" })[0]!);
    await t.settle();
    const d = dialog();
    expect(within(d).getByText("Record a bill")).toBeTruthy();
    const save = () => within(d).getByRole("button", { name: /^Record / }) as HTMLButtonElement;
    expect(save().disabled).toBe(true);
    fireEvent.change(within(d).getByPlaceholderText("Who invoiced you"), { target: { value: " Mukwano " } });
    fireEvent.change(within(d).getByPlaceholderText("Item or service"), { target: { value: "Soap" } });
    fireEvent.change(within(d).getByRole("textbox", { name: "Price (UGX) 1" }), { target: { value: "118" } });
    fireEvent.change(within(d).getByRole("combobox", { name: "VAT 1" }), { target: { value: "18" } });
    expect(within(d).getByLabelText("Totals").textContent).toBe("Before VATUGX 100VATUGX 18Total owedUGX 118");
    fireEvent.click(within(d).getByRole("radio", { name: /Are before VAT/ }));
    expect(save().textContent).toBe("Record UGX 139");
    fireEvent.click(within(d).getByRole("checkbox", { name: /Withhold 6% tax/ }));
    expect(within(d).getByLabelText("Totals").textContent).toMatch(/Supplier getsUGX 132URA gets \(6%\)UGX 7$/);
    const file = new File(["%PDF"], "invoice.pdf", { type: "application/pdf" });
    fireEvent.change(d.querySelector('input[type="file"]')!, { target: { files: [file] } });
    const upload = vi.spyOn(globalThis, "fetch").mockResolvedValue(new Response("{}", { status: 500 }));

    refuse["/bills"] = { status: 409, detail: "Mukwano MI-1 is already entered as BILL-a." };
    fireEvent.click(save());
    await t.settle();
    expect(within(d).getByText("This may already be entered.")).toBeTruthy();
    expect(within(d).getByText("Mukwano MI-1 is already entered as BILL-a.")).toBeTruthy();
    expect(save().disabled).toBe(true);
    delete refuse["/bills"];
    fireEvent.click(within(d).getByRole("button", { name: "It is a different bill — save it" }));
    await t.settle();
    const sent = writes(t, "/bills");
    expect(sent.map((r) => (r.body as { confirm_duplicate: boolean }).confirm_duplicate)).toEqual([false, true]);
    expect(sent[1]!.body).toMatchObject({ supplier_name: "Mukwano", tax_inclusive: false, wht_rate_pct: 6, lines: [{ description: "Soap", qty: 1, unit_price_minor: 118, category_code: "stock", vat_rate_pct: 18 }] });
    expect(String(upload.mock.calls[0]![0])).toMatch(/\/bills\/n1\/document$/);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toMatch("Bill BILL-0100 from Mukwano recorded.");
    expect(screen.getByRole("alert").textContent).toMatch("The bill was saved, but the invoice file was not. Attach it from the bill.");
  });

  it("bill again starts from the bill; offline a new bill waits on this computer and the form closes", async () => {
    const t = await open();
    fireEvent.click(within(row("Kakira")).getByRole("button", { name: /Kakira/ }));
    fireEvent.click(within(row("Kakira")).getByRole("button", { name: "Bill again" }));
    await t.settle();
    expect(within(dialog()).getByText("Bill Kakira again")).toBeTruthy();
    expect((within(dialog()).getByRole("textbox", { name: "What 1" }) as HTMLInputElement).value).toBe("As per supplier's invoice");
    t.page.online.value = false;
    fireEvent.click(within(dialog()).getByRole("button", { name: "Record UGX 10,000" }));
    await t.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    const api = await import("@ui/api");
    expect(api.readOfflineSyncQueue().map((i) => i.path)).toEqual(["/bills"]);
  });
});

describe("paying", () => {
  it("pays with withholding: the sentence, the part payment, the body", async () => {
    const t = await open();
    fireEvent.click(within(row("Bidco")).getByRole("button", { name: "Pay" }));
    await t.settle();
    const d = dialog();
    expect(within(d).getByText("BILL-b · UGX 1,180 still owed")).toBeTruthy();
    expect(within(d).getByText("Bidco receives UGX 1,120; UGX 60 (6%) is withheld and owed to URA.")).toBeTruthy();
    expect(within(d).getAllByRole("option").map((o) => o.textContent)).toEqual(["Choose an account", "Cash drawer"]);
    fireEvent.change(within(d).getByRole("textbox", { name: "Amount (UGX)" }), { target: { value: "590" } });
    expect(within(d).getByText("UGX 590 will still be owed.")).toBeTruthy();
    fireEvent.change(within(d).getByRole("textbox", { name: "Amount (UGX)" }), { target: { value: "1180" } });
    fireEvent.change(within(d).getByRole("combobox", { name: "Pay from" }), { target: { value: "cash" } });
    fireEvent.click(within(d).getByRole("button", { name: "Record payment" }));
    await t.settle();
    const body = writes(t, "/bills/b/payments")[0]!.body as { amount_minor: number; money_location_id: string; occurred_at: string; note: null };
    expect([body.amount_minor, body.money_location_id, body.note]).toEqual([1_180, "cash", null]);
    expect(new Date(body.occurred_at).getHours()).toBe(12);
    expect(screen.getByRole("status").textContent).toMatch("Paid Bidco.");
  });

  it("offline a payment waits on this computer and says so, not that the bill is paid", async () => {
    const t = await open();
    fireEvent.click(within(row("Bidco")).getByRole("button", { name: "Pay" }));
    await t.settle();
    const d = dialog();
    fireEvent.change(within(d).getByRole("textbox", { name: "Amount (UGX)" }), { target: { value: "1,180" } });
    fireEvent.change(within(d).getByRole("combobox", { name: "Pay from" }), { target: { value: "cash" } });
    t.page.online.value = false;
    fireEvent.click(within(d).getByRole("button", { name: "Record payment" }));
    await t.settle();
    const api = await import("@ui/api");
    expect(api.readOfflineSyncQueue().map((i) => i.path)).toEqual(["/bills/b/payments"]);
    expect(screen.getByRole("status").textContent).toMatch("saved on this device — it will send itself when you are back online.");
    expect(screen.getByRole("status").textContent).not.toMatch("Paid Bidco.");
  });

  it("in KES the amount shows in shillings, reads grouping commas, and text that is not an amount is never sent", async () => {
    const kes = { ...SEED(), currency: "KES", bills: [bill("k", { supplier_name: "Kakira", currency: "KES", total_minor: 1_250_050, subtotal_minor: 1_250_050, balance_due_minor: 1_250_050 })] };
    const t = await open("/light/bills", kes);
    fireEvent.click(within(row("Kakira")).getByRole("button", { name: "Pay" }));
    await t.settle();
    const d = dialog();
    const amount = within(d).getByRole("textbox", { name: "Amount (KES)" }) as HTMLInputElement;
    expect(amount.value).toBe("12500.50");
    fireEvent.change(within(d).getByRole("combobox", { name: "Pay from" }), { target: { value: "mpesa" } });
    fireEvent.change(amount, { target: { value: "12,50" } });
    expect(within(d).getByText("Type the amount in figures, like 1,500,000 or 1500.50.")).toBeTruthy();
    fireEvent.click(within(d).getByRole("button", { name: /payment/ }));
    await t.settle();
    expect(writes(t, "/bills/k/payments")).toHaveLength(0);
    fireEvent.change(amount, { target: { value: "10,000.50" } });
    fireEvent.click(within(d).getByRole("button", { name: "Record part payment" }));
    await t.settle();
    expect((writes(t, "/bills/k/payments")[0]!.body as { amount_minor: number }).amount_minor).toBe(1_000_050);
  });

  it("a payment run: the sums, the account warning, the result and the bank file; offline it needs a connection", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose Bidco BILL-b to pay" }));
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose Kakira BILL-c to pay" }));
    fireEvent.click(button("Pay them"));
    await t.settle();
    const d = dialog();
    expect(within(d).getByText("Pay 2 bills")).toBeTruthy();
    expect(within(d).getByText(/Suppliers receive UGX 11,120/).textContent).toBe("Suppliers receive UGX 11,120 · UGX 60 to URA");
    // a negative amount is not sent, so it is not in the sum either, and the field refuses it
    const kakira = within(d).getByRole("textbox", { name: "Amount for Kakira BILL-c" });
    fireEvent.change(kakira, { target: { value: "-500" } });
    expect(within(d).getByText(/Suppliers receive/).textContent).toBe("Suppliers receive UGX 1,120 · UGX 60 to URA");
    expect(within(d).getByRole("alert").textContent).toBe("An amount cannot be below 0.");
    fireEvent.change(kakira, { target: { value: "10,000" } });
    expect(within(d).queryByRole("alert")).toBeNull();
    fireEvent.change(within(d).getByRole("combobox"), { target: { value: "cash" } });
    expect(within(d).getByText("Cash drawer holds less than this.")).toBeTruthy();
    const pay = within(d).getByRole("button", { name: "Pay UGX 11,120" }) as HTMLButtonElement;
    expect(pay.disabled).toBe(true);
    fireEvent.click(within(d).getByRole("checkbox"));
    t.page.online.value = false;
    fireEvent.click(pay);
    await t.settle();
    expect(within(d).getByRole("alert").textContent).toMatch(/needs a connection/);
    t.page.online.value = true;
    fireEvent.click(pay);
    await t.settle();
    expect(writes(t, "/bills/payment-run").at(-1)!.body).toMatchObject({ money_location_id: "cash", items: [{ bill_id: "b", amount_minor: 1_180 }, { bill_id: "c", amount_minor: 10_000 }] });
    expect(screen.getByText("Paid UGX 11,180 on 2 bills; UGX 60 withheld and owed to URA.")).toBeTruthy();
    expect(screen.getByText("Kakira BILL-c — Not approved yet")).toBeTruthy();
    const names: string[] = [];
    const blobs: Blob[] = [];
    Object.assign(URL, { createObjectURL: (b: Blob) => (blobs.push(b), "blob:x"), revokeObjectURL: () => {} });
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    fireEvent.click(button("Download the bank file (CSV)"));
    expect(names[0]).toMatch(/^payment-run-\d{4}-\d{2}-\d{2}\.csv$/);
    expect(await blobs[0]!.text()).toBe('"Beneficiary","Amount"');
    fireEvent.click(button("Done"));
    await t.settle();
    expect(screen.queryByText(/chosen$/)).toBeNull();
  });
});

describe("entry keys", () => {
  it.each([
    ["?supplier=Bidco", "To pay", "Bidco", null],
    ["?supplier=Bidco&f=all", "All", "Bidco", null],
    ["?new=Kakira", "To pay", "", "Kakira"],
    ["?new=", "To pay", "", ""],
  ])("%s", async (query, tab, search, preset) => {
    await open(`/light/bills${query}`);
    expect(screen.getByRole("tab", { name: new RegExp(`^${tab}`) }).getAttribute("aria-selected")).toBe("true");
    expect((screen.getByRole("searchbox") as HTMLInputElement).value).toBe(search);
    if (preset === null) expect(screen.queryByRole("dialog")).toBeNull();
    else expect((within(dialog()).getByPlaceholderText("Who invoiced you") as HTMLInputElement).value).toBe(preset);
    expect(window.location.search).toBe("");
  });
});
