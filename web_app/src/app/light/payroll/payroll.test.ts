import { describe, expect, it } from "vitest";
import { safeFileName } from "@web/lib/page-kit/safe-file-name";
import { confirmQuestion, sectionPayouts, SECTIONS, toPayLines, unpaidOf, type Payout, type PayoutState } from "./paying-logic";
import {
  beforeTaxLine,
  bpsFromText,
  bpsText,
  divisorFromText,
  headingLine,
  payButtonText,
  paybackRuns,
  payoutFileName,
  payslipFileName,
  paybackText,
  payslipRows,
  periodOf,
  perPayMinor,
  personAmount,
  personDue,
  personLine,
  runBody,
  runLine,
  runTotalsLine,
  sortPeople,
  typedMinor,
  type PayLine,
  type PayrollPerson,
  type PayrollSummary,
} from "./payroll-logic";

describe("the month a run pays for, in UTC", () => {
  it.each([
    ["2028-02", "2028-02-01T00:00:00Z", "2028-02-29T23:59:59Z"],
    ["2027-02", "2027-02-01T00:00:00Z", "2027-02-28T23:59:59Z"],
    ["2100-02", "2100-02-01T00:00:00Z", "2100-02-28T23:59:59Z"],
    ["2000-02", "2000-02-01T00:00:00Z", "2000-02-29T23:59:59Z"],
    ["2026-04", "2026-04-01T00:00:00Z", "2026-04-30T23:59:59Z"],
    ["2026-12", "2026-12-01T00:00:00Z", "2026-12-31T23:59:59Z"],
  ])("%s runs from %s to %s", (month, start, end) => {
    expect(periodOf(month)).toEqual({ period_start: start, period_end: end });
  });

  it("sends the label trimmed, noon of the pay day, the month and the chosen people", () => {
    expect(runBody(" Feb pay ", "2028-02", "2028-02-27", ["e1", "e2"])).toEqual({
      label: "Feb pay",
      scheduled_for: "2028-02-27T12:00:00",
      period_start: "2028-02-01T00:00:00Z",
      period_end: "2028-02-29T23:59:59Z",
      employee_ids: ["e1", "e2"],
      notes: null,
    });
  });
});

describe("rates typed as percentages are sent as basis points", () => {
  it.each([
    ["12.5%", 1250],
    ["12.5", 1250],
    [" 10 % ", 1000],
    ["150", 10_000],
    ["0.015", 2],
    ["abc", 0],
    ["", 0],
    ["-5", 0],
  ])("%j → %i", (typed, bps) => expect(bpsFromText(typed)).toBe(bps));

  it.each([[1250, "12.5"], [1000, "10"], [5, "0.05"]])("%i shows as %s", (bps, text) => expect(bpsText(bps)).toBe(text));

  it.each([["x", 30], ["0", 1], ["45", 31], ["26", 26]])("a day's pay divisor %j → %i", (typed, n) => expect(divisorFromText(typed)).toBe(n));
});

describe("advances and loans paid back", () => {
  it("an advance of 100,000 over 3 months takes about 33,334 a pay (rounded up)", () => {
    expect(perPayMinor(100_000, 3)).toBe(33_334);
  });
  it.each([
    [100_000, 30_000, 4],
    [90_000, 30_000, 3],
    [100_000, 0, null],
    [0, 10_000, null],
  ])("%i at %i a run takes %j runs", (amount, each, runs) => expect(paybackRuns(amount, each)).toBe(runs));
  it.each([
    [100_000, 30_000, "Paid back over 4 runs."],
    [30_000, 30_000, "Paid back over 1 run."],
    [30_000, 0, null],
  ])("%i at %i a run reads %j", (amount, each, text) => expect(paybackText(amount, each)).toBe(text));
  it("amount fields drop spaces and commas before reading", () => {
    expect(typedMinor("100,000", "UGX")).toBe(100_000);
    expect(typedMinor("1 250.50", "KES")).toBe(125_050);
  });
});

describe("files", () => {
  it("the payslips file is the label lower-cased with white space runs as one dash", () => {
    expect(payslipFileName("March 2026  Salaries")).toBe("payslips-march-2026-salaries.csv");
  });

  it.each([
    ['attachment; filename="bank-payments-march.csv"', "bank", "bank-payments-march.csv"],
    ["attachment; filename*=UTF-8''mobile%20pay%C3%A9.csv", "momo", "mobile payé.csv"],
    ['attachment; filename="../../x.csv"', "bank", "x.csv"],
    ["attachment; filename*=UTF-8''..%2F..%2Fetc%2Fpasswd", "momo", "passwd.csv"],
    ['attachment; filename="..\\\\windows\\\\a:b.csv"', "bank", "a-b.csv"],
    ['attachment; filename=""', "momo", "momo-payments.csv"],
    [null, "bank", "bank-payments.csv"],
  ] as const)("Content-Disposition %j → %s", (header, kind, name) => {
    expect(payoutFileName(header, kind)).toBe(name);
  });

  it.each([
    ["..", "document.csv"],
    ["CON.csv", "_CON.csv"],
    ["  report .CSV", "report.csv"],
  ])("the safe name of %j is %s", (name, safe) => expect(safeFileName(name, "", "csv")).toBe(safe));
});

const line: PayLine = {
  id: "l1",
  employee_name: "Sarah Nakato",
  currency: "UGX",
  gross_amount_minor: 960_000,
  net_amount_minor: 806_000,
  allowances_minor: 60_000,
  compensation_snapshot: [
    { item_type: "allowance", label: "Transport", amount_minor: 60_000, is_active: true },
    { item_type: "allowance", label: "Lunch", amount_minor: 20_000, is_active: false },
    { item_type: "deduction", label: "Staff loan", amount_minor: 10_000, is_active: true },
  ],
  statutory_items: [
    { scope: "employee", label: "PAYE", amount_minor: 96_000 },
    { scope: "employee", label: "NSSF", amount_minor: 48_000 },
    { scope: "employer", label: "NSSF", amount_minor: 96_000 },
  ],
};

describe("a line's payslip and the run's totals", () => {
  it("basic pay, active allowances, gross, what is taken, take home, then what the employer pays", () => {
    expect(payslipRows(line).map((r) => [r.label, r.kind === "minus" ? -r.amount_minor : r.amount_minor])).toEqual([
      ["Basic pay", 900_000],
      ["Transport", 60_000],
      ["Gross", 960_000],
      ["PAYE", -96_000],
      ["NSSF", -48_000],
      ["Staff loan", -10_000],
      ["Take home", 806_000],
      ["NSSF (you pay)", 96_000],
    ]);
  });

  it("names the employer cost only when it is above the take home", () => {
    const run = { total_amount_minor: 806_000, employer_total_minor: 1_056_000, currency: "UGX", period_start: "2026-03-01T00:00:00Z" };
    expect(runTotalsLine(run, "en-GB")).toBe("Take home UGX 806,000 · costs you UGX 1,056,000 with NSSF · for March 2026");
    expect(runTotalsLine({ ...run, employer_total_minor: 806_000 }, "en-GB")).toBe("Take home UGX 806,000 · for March 2026");
  });

  it.each([
    [{ status: "pending_approval", total_people_count: 1, rejection_note: null }, "Waiting for approval · 1 person"],
    [{ status: "rejected", total_people_count: 3, rejection_note: "Overtime is missing" }, "Rejected · 3 people · Overtime is missing"],
    [{ status: "partial", total_people_count: 10, rejection_note: null }, "Part paid · 10 people"],
  ])("run line %#", (r, text) => expect(runLine(r)).toBe(text));

  it("a run of 10 with 4 paid offers to pay the rest (6)", () => {
    expect(payButtonText({ total_people_count: 10, paid_people_count: 4 })).toBe("Pay the rest (6)");
    expect(payButtonText({ total_people_count: 10, paid_people_count: 0 })).toBe("Pay it");
  });
});

const person = (p: Partial<PayrollPerson>): PayrollPerson => ({
  id: "e", full_name: "A", role_title: "Cashier", currency: "UGX", pay_basis: "salary", default_amount_minor: 500_000, net_pay_minor: 425_000,
  payment_cadence: "monthly", expected_day_of_month: 28, due_state: "scheduled", last_paid_at: null, is_active: true, ...p,
});

describe("people on the payroll", () => {
  it("are listed owed first, then due, scheduled, unplanned, paid up and not working, then by name", () => {
    const list = [
      person({ id: "1", full_name: "Zed", due_state: "paid_current" }),
      person({ id: "2", full_name: "Bea", due_state: "overdue" }),
      person({ id: "3", full_name: "Abe", due_state: "overdue" }),
      person({ id: "4", full_name: "Cal", due_state: "inactive" }),
      person({ id: "5", full_name: "Dan", due_state: "upcoming" }),
    ];
    expect(sortPeople(list).map((p) => p.id)).toEqual(["3", "2", "5", "1", "4"]);
  });

  it.each([
    [person({}), "Cashier · Monthly · day 28", "UGX 425,000"],
    [person({ pay_basis: "daily", default_amount_minor: 15_000, payment_cadence: "weekly", expected_day_of_month: null }), "Cashier · Weekly", "UGX 15,000 a day"],
    [person({ pay_basis: "hourly", default_amount_minor: 2_500, role_title: null, payment_cadence: "biweekly", expected_day_of_month: null }), "Every two weeks", "UGX 2,500 an hour"],
    [person({ pay_basis: "piece", default_amount_minor: 300 }), "Cashier · Monthly · day 28", "UGX 300 a piece"],
  ])("line and amount %#", (p, text, amount) => {
    expect(personLine(p)).toBe(text);
    expect(personAmount(p)).toBe(amount);
  });

  it("says when they were last paid, or never", () => {
    expect(personDue(person({ due_state: "overdue" }), () => "")).toBe("Owed now · never paid");
    expect(personDue(person({ due_state: "paid_current", last_paid_at: "2026-03-01T00:00:00Z" }), () => "9 days ago")).toBe("Paid up · paid 9 days ago");
  });

  it("the create dialog's before-tax line, with the approval note when the owner approves", () => {
    const chosen = [person({ net_pay_minor: 425_000 }), person({ net_pay_minor: 300_000 })];
    expect(beforeTaxLine(chosen, "UGX", true)).toBe("Before tax: 2 people · UGX 725,000 · the owner approves it before anybody is paid.");
    expect(beforeTaxLine(chosen.slice(0, 1), "UGX", false)).toBe("Before tax: 1 person · UGX 425,000");
  });

  it.each([
    [null, "Who is due, and paying them."],
    [{ overdue_employee_count: 1, active_employee_count: 5, last_run_label: "Feb" }, "1 person is owed now."],
    [{ overdue_employee_count: 3, active_employee_count: 5, last_run_label: "Feb" }, "3 people are owed now."],
    [{ overdue_employee_count: 0, active_employee_count: 5, last_run_label: "February 2026 salaries" }, "5 on the payroll · last run February 2026 salaries."],
    [{ overdue_employee_count: 0, active_employee_count: 0, last_run_label: null }, "0 on the payroll."],
  ])("heading %#", (s, text) => expect(headingLine(s as PayrollSummary | null)).toBe(text));
});

const payout = (p: Partial<Payout>): Payout => ({
  id: "p", employee_id: "e", employee_name: "A", rail: "bank_file", rail_words: "Bank file", status: "ready", destination: null, bank_name: null,
  failure_reason: null, amount_minor: 100, currency: "UGX", paid_at: null, ...p,
});

describe("paying a run", () => {
  const state: PayoutState = {
    label: "March", currency: "UGX", can_pay: true, live_providers: [], paid_outside: [],
    to_pay: [{ rail: "bank_file", words: "Bank file", count: 2, amount_minor: 300 }],
    payouts: [
      payout({ id: "1", rail: "bank_file", status: "ready", amount_minor: 100 }),
      payout({ id: "2", rail: "bank_file", status: "failed", amount_minor: 200 }),
      payout({ id: "3", rail: "bank_file", status: "paid" }),
      payout({ id: "4", rail: "manual", status: "ready" }),
      payout({ id: "5", rail: "cash", status: "paid" }),
    ],
  };
  it("the whole run recorded as paid moves only what is not paid yet (sent and failed included)", () => {
    expect(unpaidOf(state)).toEqual({ total: 400, count: 3 });
    expect(unpaidOf({ payouts: [payout({ status: "sent", amount_minor: 7 }), payout({ status: "paid" })] })).toEqual({ total: 7, count: 1 });
    expect(unpaidOf({ payouts: [] })).toEqual({ total: 0, count: 0 });
  });

  it("each section shows its ready, sent and failed payouts; a section with none is not shown", () => {
    expect(SECTIONS.map((s) => [s.title, sectionPayouts(state, s).map((p) => p.id)])).toEqual([
      ["Bank", ["1", "2"]],
      ["Mobile money (file)", []],
      ["Cash", []],
      ["No account in their file", ["4"]],
    ]);
  });
  it("the to-pay summary per rail, or everybody paid", () => {
    expect(toPayLines(state)).toEqual(["Bank file: 2 · UGX 300"]);
    expect(toPayLines({ ...state, to_pay: [] })).toEqual(["Everybody in this run is paid."]);
  });
  it("asks which account the confirmed ones left", () => {
    expect(confirmQuestion([payout({ amount_minor: 100 }), payout({ amount_minor: 250 })], "UGX")).toBe("2 people · UGX 350 left which account?");
  });
});
