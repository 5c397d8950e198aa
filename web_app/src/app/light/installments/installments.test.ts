import { describe, expect, it } from "vitest";
import { nameInitials } from "@web/lib/page-kit/name-initials";
import type { Arrangement, InstallmentPayment } from "./installment-types";
import {
  balanceText,
  createBody,
  csvFileName,
  depositBody,
  dueText,
  editBody,
  editCheck,
  halfOf,
  installmentsCsv,
  majorUnits,
  newFormCheck,
  noonIso,
  paidPercent,
  payBody,
  payCheck,
  rowTexts,
  summaryCards,
  tabLabel,
  visibleArrangements,
  NO_FILTER,
  type NewForm,
} from "./installments-logic";
import { statementDocument, statementNumber, statementRows } from "./statement";

// Local times, so the day counts hold in any zone the suite runs in.
const at = (y: number, m: number, d: number, h = 12) => new Date(y, m - 1, d, h);
const NOW = at(2026, 12, 16, 9);

function arrangement(over: Partial<Arrangement> = {}): Arrangement {
  return {
    id: "5e1a0001-7c2d-4b8e-9f10-000000000001", direction: "income", counterparty_name: "Ssekandi Hardware", category_code: "sales",
    note: null, currency: "UGX", status: "active", expected_total_minor: 1_500_000, paid_minor: 500_000, remaining_minor: 1_000_000,
    payment_count: 1, due_at: null, last_payment_at: null, created_at: "2026-11-01T09:00:00Z", closed_at: null, closed_reason: null,
    ...over,
  };
}

function payment(id: string, amount: number, when: string, over: Partial<InstallmentPayment> = {}): InstallmentPayment {
  return { id, amount_minor: amount, currency: "UGX", occurred_at: when, note: null, money_location_id: "cash", is_nullified: false, ...over };
}

const medium = (d: Date) => new Intl.DateTimeFormat("en-GB", { day: "numeric", month: "short", year: "numeric" }).format(d);

describe("due text", () => {
  it.each([
    ["today, before noon", at(2026, 12, 16), "active", "Due today"],
    ["today, seen in the evening", at(2026, 12, 16), "active", "Due today"],
    ["yesterday", at(2026, 12, 15), "overdue", `1 day past due (${medium(at(2026, 12, 15))})`],
    ["ten days ago", at(2026, 12, 6), "overdue", `10 days past due (${medium(at(2026, 12, 6))})`],
    ["tomorrow", at(2026, 12, 17), "active", `Due in 1d (${medium(at(2026, 12, 17))})`],
    ["in seven days", at(2026, 12, 23), "active", `Due in 7d (${medium(at(2026, 12, 23))})`],
    ["in eight days", at(2026, 12, 24), "active", `Due ${medium(at(2026, 12, 24))}`],
    ["settled", at(2026, 12, 1), "completed", `Target was ${medium(at(2026, 12, 1))}`],
    ["closed", at(2027, 1, 1), "closed", `Target was ${medium(at(2027, 1, 1))}`],
  ] as const)("%s", (name, due, status, want) => {
    const now = name.includes("evening") ? at(2026, 12, 16, 21) : NOW;
    expect(dueText({ due_at: due.toISOString(), status }, now)).toBe(want);
  });

  it("is absent without a date", () => {
    expect(dueText({ due_at: null, status: "active" }, NOW)).toBeNull();
  });
});

describe("CSV", () => {
  it("quotes every field, doubles inner quotes and writes major units", () => {
    const rows = [
      arrangement({ note: 'Fridge "Samsung", 3 parts', due_at: "2027-01-10T09:00:00.000Z", last_payment_at: "2026-12-01T08:00:00.000Z" }),
      arrangement({
        counterparty_name: "Nairobi Coffee Mills", direction: "expense", status: "overdue", category_code: "cost_of_sales", currency: "KES",
        expected_total_minor: 4_500_050, paid_minor: 1_500_000, remaining_minor: 3_000_050, payment_count: 2,
      }),
    ];
    expect(installmentsCsv(rows)).toBe(
      [
        '"Counterparty","Direction","Status","Category","Currency","Agreed Total","Paid So Far","Balance Remaining","Payments Count","Due Date","Last Payment","Note"',
        '"Ssekandi Hardware","Owed to you (Income)","In progress","Sales","UGX","1500000","500000","1000000","1","2027-01-10","2026-12-01","Fridge ""Samsung"", 3 parts"',
        '"Nairobi Coffee Mills","You owe (Expense)","Overdue","Cost Of Sales","KES","45000.5","15000","30000.5","2","","",""',
      ].join("\n"),
    );
    expect(csvFileName(at(2026, 3, 7))).toBe("installments-2026-03-07.csv");
  });

  it.each([
    [150_000, "UGX", "150000"],
    [1250, "KES", "12.5"],
    [1200, "KES", "12"],
    [1205, "USD", "12.05"],
  ])("%i %s reads %s", (minor, cur, want) => expect(majorUnits(minor, cur)).toBe(want));
});

describe("new arrangement checks, in order", () => {
  const ok: NewForm = {
    direction: "income", name: "Okello", total: "1500000", currency: "UGX", category: "sales", due: "", classId: "", note: "",
    withDeposit: false, deposit: "", accountId: "cash", depositDay: "2026-12-16",
  };
  it.each([
    [{ name: " " }, "Enter the customer's name."],
    [{ name: "", direction: "expense" as const }, "Enter the supplier or vendor's name."],
    [{ total: "1,50,000" }, "Enter an agreed total greater than zero."],
    [{ total: "0" }, "Enter an agreed total greater than zero."],
    [{ category: "" }, "Choose a category for this arrangement."],
    [{ withDeposit: true, deposit: "" }, "Enter the initial payment amount, or uncheck 'Record a first payment now'."],
    [{ withDeposit: true, deposit: "1500001" }, "Initial payment cannot exceed the agreed total."],
    [{ withDeposit: true, deposit: "500000", accountId: "" }, "Choose which account the initial payment moved through."],
    [{ withDeposit: true, deposit: "1500000" }, null],
    [{}, null],
  ] as const)("%o → %s", (change, want) => expect(newFormCheck({ ...ok, ...change })).toBe(want));

  it("reads a KES total typed with grouping commas", () => {
    expect(createBody({ ...ok, currency: "KES", total: "1,500,000.50" }).expected_total_minor).toBe(150_000_050);
  });

  it("sends the create, then the deposit with its note", () => {
    const f: NewForm = { ...ok, due: "2027-01-10", withDeposit: true, deposit: "500000", note: " Fridge " };
    expect(createBody(f)).toEqual({
      direction: "income", counterparty_name: "Okello", category_code: "sales", expected_total_minor: 1_500_000, currency: "UGX",
      due_at: new Date(2027, 0, 10, 12).toISOString(), class_id: null, note: "Fridge",
    });
    expect(depositBody(f, NOW)).toEqual({
      amount_minor: 500_000, money_location_id: "cash", occurred_at: new Date(2026, 11, 16, 12).toISOString(), note: "Deposit — Fridge",
    });
    expect(depositBody({ ...f, note: "", depositDay: "" }, NOW)).toMatchObject({ note: "First installment — Okello", occurred_at: NOW.toISOString() });
    expect(noonIso("2026-13-01x")).toBeNull();
  });
});

describe("terms and payments", () => {
  it.each([
    [{ total: "0" }, "Set a real agreed total greater than zero."],
    [{ name: "" }, "Say who this arrangement is with."],
    [{}, null],
  ])("edit %o → %s", (change, want) => expect(editCheck({ name: "Okello", total: "900000", due: "", note: "", ...change }, "UGX")).toBe(want));

  it("an emptied date clears the deadline", () => {
    expect(editBody({ name: "Okello", total: "900000", due: "", note: "" }, "UGX")).toEqual({
      counterparty_name: "Okello", expected_total_minor: 900_000, due_at: null, clear_due_at: true, note: null,
    });
  });

  it.each([
    [{ amount: "0" }, "Enter an amount greater than zero."],
    [{ amount: "5,00" }, "Enter an amount greater than zero."],
    [{ accountId: "" }, "Choose which account the money moved through."],
    [{}, null],
  ])("payment %o → %s", (change, want) => expect(payCheck({ amount: "5000", accountId: "cash", day: "", note: "", ...change }, "UGX")).toBe(want));

  it("leaves out an empty note and is not capped at the balance", () => {
    expect(payBody({ amount: "9000000", accountId: "cash", day: "", note: " " }, "UGX", NOW)).toEqual({
      amount_minor: 9_000_000, money_location_id: "cash", occurred_at: NOW.toISOString(),
    });
  });

  it.each([
    [1, null],
    [2, 1],
    [3, 2],
    [1_000_000, 500_000],
  ])("half of %i is %s", (remaining, want) => expect(halfOf(remaining)).toBe(want));
});

describe("figures and texts", () => {
  it.each([
    [500_000, 1_500_000, 33],
    [1_600_000, 1_500_000, 100],
    [5, 0, 0],
  ])("paid %i of %i is %i%%", (paid, total, want) => expect(paidPercent(paid, total)).toBe(want));

  it("sums the cards per currency and leaves closed arrangements out", () => {
    const cards = summaryCards(
      [
        arrangement(),
        arrangement({ id: "b", currency: "KES", remaining_minor: 250_000, paid_minor: 50_000 }),
        arrangement({ id: "c", status: "closed", remaining_minor: 300_000 }),
        arrangement({ id: "d", direction: "expense", status: "overdue", remaining_minor: 40_000, paid_minor: 0 }),
        arrangement({ id: "e", status: "completed", remaining_minor: 0, paid_minor: 1_500_000 }),
      ],
      "UGX",
    );
    expect(cards.owed).toEqual({ amount: "UGX 1,000,000 + KES 2,500", open: "2 open", collected: "Collected so far: UGX 2,000,000 + KES 500" });
    expect(cards.owe).toEqual({ amount: "UGX 40,000", open: "1 open", paidOut: "Paid out so far: UGX 0" });
    expect(cards.late).toEqual({ count: 1, detail: "UGX 40,000 past agreed date" });
    expect(cards.settled).toEqual({ count: 1, total: "5 total" });
    expect(summaryCards([], "KES").late.detail).toBe("Nothing is late right now");
    expect(summaryCards([], "KES").owed.amount).toBe("KES 0");
  });

  it("counts tabs only above zero", () => {
    expect([tabLabel("Overdue", 2), tabLabel("Closed", 0)]).toEqual(["Overdue · 2", "Closed"]);
  });

  it("row texts", () => {
    expect(rowTexts(arrangement())).toEqual({
      side: "Owes you", category: "· Sales", left: "UGX 1,000,000 left of UGX 1,500,000", paid: "· Paid UGX 500,000 (33%)", payments: "· 1 payment", percent: 33,
    });
    expect(rowTexts(arrangement({ direction: "expense", paid_minor: 0, payment_count: 0 })).payments).toBe("· nothing paid yet");
  });

  it("filters by search over name, category and note, and sorts four ways", () => {
    const list = [
      arrangement({ id: "1", counterparty_name: "Zawadi", remaining_minor: 100, due_at: null, created_at: "2026-01-03T00:00:00Z" }),
      arrangement({ id: "2", counterparty_name: "amina", remaining_minor: 900, due_at: "2026-12-20T09:00:00Z", created_at: "2026-01-01T00:00:00Z" }),
      arrangement({ id: "3", counterparty_name: "Bosco", remaining_minor: 500, due_at: "2026-12-18T09:00:00Z", created_at: "2026-01-02T00:00:00Z", note: "Fridge" }),
      arrangement({ id: "4", counterparty_name: "Chris", remaining_minor: 500, due_at: null, created_at: "2026-01-04T00:00:00Z", category_code: "fridge_sales" }),
    ];
    const ids = (sort: typeof NO_FILTER.sort, search = "") => visibleArrangements(list, { ...NO_FILTER, sort, search }).map((a) => a.id);
    expect(ids("owed")).toEqual(["2", "4", "3", "1"]);
    expect(ids("due")).toEqual(["3", "2", "4", "1"]);
    expect(ids("newest")).toEqual(["4", "1", "3", "2"]);
    expect(ids("name")).toEqual(["2", "3", "4", "1"]);
    expect(ids("owed", "FRIDGE")).toEqual(["4", "3"]);
  });

  it("balance texts", () => {
    const a = arrangement({ due_at: at(2027, 1, 10).toISOString() });
    expect(balanceText(a, "Nakato General Store")).toBe(
      `Nakato General Store: statement of installment account for Ssekandi Hardware. Agreed total UGX 1,500,000, paid so far UGX 500,000, balance outstanding UGX 1,000,000. The agreed completion date is ${medium(at(2027, 1, 10))}.`,
    );
    expect(balanceText(arrangement({ direction: "expense" }), "Shop")).toBe(
      "Shop: statement of installment account for Ssekandi Hardware. Agreed total UGX 1,500,000, paid so far UGX 500,000, remaining balance we owe UGX 1,000,000.",
    );
    expect(balanceText(arrangement({ remaining_minor: 0, paid_minor: 1_500_000, payment_count: 3 }), "Shop")).toBe(
      "Shop: your installment account is settled in full. UGX 1,500,000 paid over 3 payments. Thank you.",
    );
  });

  it.each([
    ["Mama Grace", "MG"],
    ["Ssekandi", "SS"],
    ["  ", "?"],
  ])("initials of %s", (name, want) => expect(nameInitials(name)).toBe(want));
});

describe("statement", () => {
  const a = arrangement({
    expected_total_minor: 300_000, paid_minor: 150_000, remaining_minor: 150_000, due_at: "2027-01-10T09:00:00Z", note: "Fridge",
    payments: [
      payment("p3", 100_000, "2026-12-10T09:00:00Z", { note: "Paid via Mobile Money ref 9482" }),
      payment("p2", 70_000, "2026-11-20T09:00:00Z", { is_nullified: true }),
      payment("p1", 50_000, "2026-11-01T09:00:00Z"),
    ],
  });

  it("leaves reversed payments out of the rows and the running balance", () => {
    expect(statementRows(a)).toEqual([
      [1, medium(new Date("2026-11-01T09:00:00Z")), "Installment received", "UGX 50,000", "UGX 250,000"],
      [2, medium(new Date("2026-12-10T09:00:00Z")), "Paid via Mobile Money ref 9482", "UGX 100,000", "UGX 150,000"],
    ]);
    expect(statementRows({ ...a, direction: "expense", payments: [] })).toEqual([["—", "—", "No installment payments recorded yet", "UGX 0", "UGX 300,000"]]);
    expect(statementRows({ ...a, direction: "expense", payments: [payment("x", 400_000, "2026-11-01T09:00:00Z")] })[0]?.slice(2)).toEqual([
      "Installment paid", "UGX 400,000", "UGX 0",
    ]);
  });

  it("names the statement and sums up what remains", () => {
    expect(statementNumber("5e1a0001-7c2d")).toBe("INST-5E1A0001");
    const doc = statementDocument(a, { name: "Nakato General Store", record: { name: "Nakato General Store", phone: "+256 414 123 456", email: "hello@nakato.test" } }, NOW);
    expect(doc.title).toBe("Statement — Ssekandi Hardware");
    expect(doc.facts?.map((f) => f.label)).toEqual(["Statement Date", "Started", "Agreed Completion", "Status"]);
    expect(doc.parties?.[1]).toEqual({ label: "Account of (Customer)", lines: ["Ssekandi Hardware", "Category: Sales", "Arrangement note: Fridge"] });
    expect(doc.sections?.[0]?.body).toMatch(/^A balance of UGX 150,000 remains outstanding, due by \d+ January 2027\.$/);
    expect(doc.footer).toBe("Prepared from Nakato General Store's official records on Corvessa.");
    const settled = statementDocument({ ...a, remaining_minor: 0, due_at: null, direction: "expense" }, { name: "Shop", record: null }, NOW);
    expect(settled.sections?.[0]?.body).toBe("This installment arrangement is settled in full. Thank you.");
    expect(settled.parties?.[1]?.label).toBe("Amounts owed to (Supplier)");
    expect(settled.facts?.map((f) => f.label)).not.toContain("Agreed Completion");
  });
});
