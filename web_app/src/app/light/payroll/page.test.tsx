// @vitest-environment jsdom
// The payroll page over the scripted server: the overview, approving and
// sending back, creating a run, paying it by file with the answer's file name
// made safe, payslips, empty and failed loads, offline, and the entry key.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage, type PageUnderTest } from "@web/lib/page-kit/test-support";
import type { PayoutState } from "./paying-logic";

// The first test loads the page's modules afresh; a loaded machine takes a while.
vi.setConfig({ testTimeout: 20_000 });

const person = (id: string, full_name: string, due_state: string, over: Record<string, unknown> = {}) => ({
  id, full_name, role_title: "Cashier", currency: "UGX", pay_basis: "salary", default_amount_minor: 500_000, net_pay_minor: 425_000,
  payment_cadence: "monthly", expected_day_of_month: 28, due_state, last_paid_at: null, is_active: true, ...over,
});

const line = (id: string, name: string) => ({
  id, employee_name: name, currency: "UGX", gross_amount_minor: 500_000, net_amount_minor: 425_000, allowances_minor: 0,
  compensation_snapshot: [], statutory_items: [{ scope: "employee", label: "PAYE", amount_minor: 50_000 }, { scope: "employee", label: "NSSF", amount_minor: 25_000 }, { scope: "employer", label: "NSSF", amount_minor: 50_000 }],
});

const run = (id: string, label: string, status: string, over: Record<string, unknown> = {}) => ({
  id, label, status, currency: "UGX", total_amount_minor: 850_000, employer_total_minor: 1_100_000, total_people_count: 2, paid_people_count: 0,
  period_start: "2026-03-01T00:00:00Z", period_end: "2026-03-31T23:59:59Z", rejected_at: null, rejection_note: null, completed_at: null,
  lines: [line("l1", "Ruth Namubiru"), line("l2", "Moses Okello")], ...over,
});

let overview: Record<string, unknown>;
let failOverview = false;
let payouts: PayoutState;
let rules: Record<string, unknown> = { supported: false };

const OVERVIEW = () => ({
  summary: { currency: "UGX", active_employee_count: 3, overdue_employee_count: 1, pending_approval_run_count: 1, unpaid_run_count: 2, payroll_this_month_minor: 1_200_000, last_run_label: "February 2026 salaries" },
  settings: { tax_regime: "flat", lst_mode: "flat", paye_rate_bps: 1000, pension_employee_rate_bps: 500, pension_employer_rate_bps: 1000, local_service_tax_minor: 0, unpaid_leave_daily_divisor: 30, require_owner_approval: true },
  employees: [person("e1", "Zed Kato", "paid_current"), person("e2", "Ruth Namubiru", "overdue"), person("e3", "Moses Okello", "upcoming", { pay_basis: "daily", default_amount_minor: 15_000 })],
  pay_runs: [
    run("r1", "March 2026 salaries", "pending_approval"),
    run("r2", "Casuals March", "partial", { total_people_count: 10, paid_people_count: 4 }),
    run("r0", "February 2026 salaries", "completed", { paid_people_count: 2, completed_at: "2026-02-28T12:00:00Z" }),
  ],
  recoveries: [
    { id: "v1", employee_id: "e3", employee_name: "Moses Okello", label: "Staff loan", status: "active", balance_amount_minor: 50_000, principal_amount_minor: 100_000, installment_amount_minor: 25_000 },
    { id: "v2", employee_id: "e2", employee_name: "Ruth Namubiru", label: "Salary advance", status: "paused", balance_amount_minor: 10_000, principal_amount_minor: 30_000, installment_amount_minor: 10_000 },
    { id: "v3", employee_id: "e2", employee_name: "Ruth Namubiru", label: "Old loan", status: "completed", balance_amount_minor: 0, principal_amount_minor: 30_000, installment_amount_minor: 10_000 },
  ],
});

const PAYOUTS = (): PayoutState => ({
  label: "Casuals March", currency: "UGX", can_pay: true, live_providers: [], paid_outside: [{ line_id: "x", employee_name: "Joan Atim", amount_minor: 100_000 }],
  to_pay: [{ rail: "momo_file", words: "Mobile-money file", count: 2, amount_minor: 200_000 }, { rail: "manual", words: "No account", count: 1, amount_minor: 90_000 }],
  payouts: [
    { id: "p1", employee_id: "e2", employee_name: "Ruth Namubiru", rail: "momo_file", rail_words: "Mobile-money file", status: "ready", destination: "0772 000 111", bank_name: null, failure_reason: null, amount_minor: 100_000, currency: "UGX", paid_at: null },
    { id: "p2", employee_id: "e3", employee_name: "Moses Okello", rail: "momo_file", rail_words: "Mobile-money file", status: "ready", destination: "0701 000 222", bank_name: null, failure_reason: null, amount_minor: 100_000, currency: "UGX", paid_at: null },
    { id: "p3", employee_id: "e9", employee_name: "Brian Wasswa", rail: "manual", rail_words: "No account", status: "ready", destination: null, bank_name: null, failure_reason: null, amount_minor: 90_000, currency: "UGX", paid_at: null },
  ],
});

function serve(req: SeenRequest) {
  const { method, path } = req;
  if (path === "/payroll/overview") return failOverview ? { status: 500, json: { detail: "The payroll is busy." } } : { status: 200, json: overview };
  if (path === "/businesses/balances") {
    return { status: 200, json: { locations: [{ id: "bank", label: "Stanbic", currency: "UGX", type: "bank", balance_minor: 50_000 }, { id: "usd", label: "Dollar account", currency: "USD", type: "bank", balance_minor: 9 }] } };
  }
  if (method === "POST" && /^\/payroll\/runs\/[^/]+\/(approve|reject)$/.test(path)) return { status: 200, json: {} };
  if (method === "POST" && path === "/payroll/runs") return { status: 201, json: { id: "r9" } };
  if (path === "/payroll/runs/r2/payouts/prepare") return { status: 200, json: payouts };
  if (path === "/payroll/runs/r2/payouts/confirm") {
    const ids = (req.body as { payout_ids: string[] }).payout_ids;
    payouts = { ...payouts, payouts: payouts.payouts.map((p) => (ids.includes(p.id) ? { ...p, status: "paid" as const, paid_at: "2026-03-03T09:00:00Z" } : p)) };
    return { status: 200, json: payouts };
  }
  if (path === "/payroll/payouts/p3/fail") return { status: 200, json: { ...payouts, payouts: payouts.payouts.map((p) => (p.id === "p3" ? { ...p, status: "failed", failure_reason: "No number" } : p)) } };
  if (path === "/payroll/runs/r2/pay") return { status: 200, json: {} };
  if (path === "/payroll/employees" && method === "POST") return { status: 201, json: { id: "e9" } };
  if (path === "/payroll/settings" && method === "PATCH") return { status: 200, json: req.body };
  if (path === "/payroll/country-rules") return { status: 200, json: rules };
  if (path === "/payroll/recoveries" && method === "POST") return { status: 201, json: { id: "v9" } };
  if (/^\/payroll\/recoveries\/v\d$/.test(path) && method === "PATCH") return { status: 200, json: {} };
  return undefined;
}

async function open(path = "/light/payroll", o = OVERVIEW()): Promise<PageUnderTest> {
  overview = o;
  failOverview = false;
  payouts = PAYOUTS();
  rules = { supported: false };
  return renderPage(() => import("./page"), { path, serve });
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const dialog = () => screen.getByRole("dialog");
const posts = (t: PageUnderTest, path: string | RegExp) => t.asked(path).filter((r) => r.method !== "GET");

// Downloads: the file requests go straight to the API; the saved names are kept.
function catchDownloads(files: Record<string, { text: string; disposition?: string; status?: number }>) {
  const names: string[] = [];
  const asked: Array<{ url: string; auth: string | undefined }> = [];
  Object.assign(URL, { createObjectURL: () => "blob:x", revokeObjectURL: () => {} });
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    names.push(this.download);
  });
  vi.stubGlobal("fetch", async (url: string, init: { headers: Record<string, string> }) => {
    asked.push({ url, auth: init.headers.Authorization });
    const hit = Object.entries(files).find(([k]) => url.endsWith(k));
    if (!hit) return new Response(JSON.stringify({ detail: "Not found" }), { status: 404 });
    const [, f] = hit;
    const headers: Record<string, string> = { "content-type": f.status ? "application/json" : "text/csv" };
    if (f.disposition) headers["content-disposition"] = f.disposition;
    return new Response(f.text, { status: f.status ?? 200, headers });
  });
  return { names, asked };
}

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("the overview", () => {
  it("shows the heading, tiles, runs on the go, people owed first, and what was paid when asked", async () => {
    await open();
    expect(screen.getByRole("heading", { name: "Pay staff" })).toBeTruthy();
    expect(screen.getByText("1 person is owed now.")).toBeTruthy();
    expect(screen.getByText("UGX 1,200,000")).toBeTruthy();
    const going = screen.getByRole("region", { name: "Runs on the go" });
    expect(within(going).getByText("Waiting for approval · 2 people")).toBeTruthy();
    expect(within(going).getByRole("button", { name: "Pay the rest (6)" })).toBeTruthy();
    expect(within(going).queryByText("February 2026 salaries")).toBeNull();
    const people = within(screen.getByRole("region", { name: "On the payroll" })).getAllByRole("listitem");
    expect(people.map((li) => li.querySelector("strong")?.textContent)).toEqual(["Ruth Namubiru", "Moses Okello", "Zed Kato"]);
    expect(people[0]!.textContent).toContain("Owed now · never paid");
    expect(people[1]!.textContent).toContain("UGX 15,000 a day");
    expect(within(people[0]!).getByRole("link", { name: "Their file" }).getAttribute("href")).toBe("/light/people/e2");

    fireEvent.click(button("What you have paid"));
    expect(screen.getByText(/^February 2026 salaries · 2\/2 paid · /)).toBeTruthy();
    fireEvent.click(button("Hide what you have paid"));
    expect(screen.queryByText(/^February 2026 salaries · 2\/2 paid/)).toBeNull();
  });

  it("opening a run shows its totals, its lines and a line's payslip", async () => {
    await open();
    fireEvent.click(screen.getByRole("button", { name: "March 2026 salaries" }));
    expect(screen.getByText(/^Take home UGX 850,000 · costs you UGX 1,100,000 with NSSF · for March 2026$/)).toBeTruthy();
    fireEvent.click(screen.getAllByRole("button", { name: /Ruth Namubiru/ })[0]!);
    const slip = screen.getByRole("table", { name: "Payslip of Ruth Namubiru" });
    expect(within(slip).getAllByRole("row").map((r) => r.textContent)).toEqual([
      "Basic payUGX 500,000", "GrossUGX 500,000", "PAYE−UGX 50,000", "NSSF−UGX 25,000", "Take homeUGX 425,000", "NSSF (you pay)UGX 50,000",
    ]);
  });

  it("approves with a null note and sends back with the reason, each with its notice", async () => {
    const t = await open();
    await act(async () => void fireEvent.click(button("Approve")));
    await t.settle();
    expect(posts(t, "/payroll/runs/r1/approve")[0]?.body).toEqual({ note: null });
    expect(screen.getByText("March 2026 salaries approved.")).toBeTruthy();

    fireEvent.click(button("Send back"));
    const d = dialog();
    expect(within(d).getByText("Send March 2026 salaries back?")).toBeTruthy();
    fireEvent.change(within(d).getByPlaceholderText("Overtime is missing for two people"), { target: { value: "Overtime is missing" } });
    await act(async () => void fireEvent.click(within(d).getByRole("button", { name: "Send it back" })));
    await t.settle();
    expect(posts(t, "/payroll/runs/r1/reject")[0]?.body).toEqual({ note: "Overtime is missing" });
    expect(screen.getByText("March 2026 salaries sent back.")).toBeTruthy();
  });

  it("an empty payroll says so", async () => {
    await open("/light/payroll", { ...OVERVIEW(), employees: [], pay_runs: [] });
    expect(screen.getByText("Nobody on the payroll yet")).toBeTruthy();
    expect(screen.queryByRole("region", { name: "Runs on the go" })).toBeNull();
    fireEvent.click(button("What you have paid"));
    expect(screen.getByText("Nothing paid through payroll yet.")).toBeTruthy();
  });

  it("a failed load shows the server's words with Try again, and nothing loading", async () => {
    overview = OVERVIEW();
    failOverview = true;
    const t = await renderPage(() => import("./page"), { path: "/light/payroll", serve });
    expect(screen.getByRole("alert").textContent).toContain("The payroll is busy.");
    expect(screen.queryByText("Loading your payroll…")).toBeNull();
    failOverview = false;
    await act(async () => void fireEvent.click(button("Try loading your payroll again")));
    await t.settle();
    expect(screen.getByText("1 person is owed now.")).toBeTruthy();
  });
});

describe("creating a run", () => {
  it("sends the month's UTC bounds, noon of the pay day and the people left in", async () => {
    const t = await open();
    fireEvent.click(button("Run payroll"));
    const d = dialog();
    expect(within(d).getByText("Before tax: 3 people · UGX 1,275,000 · the owner approves it before anybody is paid.")).toBeTruthy();
    fireEvent.change(within(d).getByLabelText("Call it"), { target: { value: "February pay" } });
    fireEvent.change(within(d).getByLabelText("Paying for"), { target: { value: "2028-02" } });
    fireEvent.change(within(d).getByLabelText("Pay day"), { target: { value: "2028-02-27" } });
    fireEvent.click(within(d).getByRole("checkbox", { name: /Zed Kato/ }));
    await act(async () => void fireEvent.click(within(d).getByRole("button", { name: "Create the run" })));
    await t.settle();
    expect(posts(t, "/payroll/runs")[0]?.body).toEqual({
      label: "February pay", scheduled_for: "2028-02-27T12:00:00", period_start: "2028-02-01T00:00:00Z", period_end: "2028-02-29T23:59:59Z",
      employee_ids: ["e2", "e3"], notes: null,
    });
    expect(screen.getByText("Payroll run created.")).toBeTruthy();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("cannot be created with nobody in it or a one-letter name", async () => {
    await open();
    fireEvent.click(button("Run payroll"));
    const d = dialog();
    const create = within(d).getByRole("button", { name: "Create the run" }) as HTMLButtonElement;
    fireEvent.click(within(d).getByRole("button", { name: "Nobody" }));
    expect(create.disabled).toBe(true);
    fireEvent.click(within(d).getByRole("button", { name: "Everyone" }));
    fireEvent.change(within(d).getByLabelText("Call it"), { target: { value: "M" } });
    expect(create.disabled).toBe(true);
  });
});

describe("paying a run", () => {
  it("prepares once, shows the sections, saves the payout file under a safe name and confirms with an account", async () => {
    const { names, asked } = catchDownloads({ "/payroll/runs/r2/payouts/file?kind=momo": { text: "name\n", disposition: 'attachment; filename="../../x.csv"' } });
    const t = await open();
    await act(async () => void fireEvent.click(button("Pay the rest (6)")));
    await t.settle();
    expect(posts(t, "/payroll/runs/r2/payouts/prepare")).toHaveLength(1);
    const d = dialog();
    expect(within(d).getByText("Pay Casuals March")).toBeTruthy();
    expect(within(d).getByText("Mobile-money file: 2 · UGX 200,000")).toBeTruthy();
    const manual = within(d).getByRole("region", { name: "No account in their file" });
    expect(within(manual).getByRole("link", { name: "Add their account to their file" }).getAttribute("href")).toBe("/light/people/e9");

    const momo = within(d).getByRole("region", { name: "Mobile money (file)" });
    await act(async () => void fireEvent.click(within(momo).getByRole("button", { name: "Download the mobile-money file" })));
    await t.settle();
    expect(names).toEqual(["x.csv"]);
    expect(asked[0]?.auth).toBe("Bearer tok");

    fireEvent.click(within(momo).getByRole("button", { name: "Confirm 2 paid" }));
    expect(within(momo).getByText("2 people · UGX 200,000 left which account?")).toBeTruthy();
    const account = within(momo).getByRole("combobox", { name: "Choose an account" }) as HTMLSelectElement;
    expect([...account.options].map((o) => o.textContent)).toEqual(["Choose an account", "Stanbic · UGX 50,000"]);
    fireEvent.change(account, { target: { value: "bank" } });
    fireEvent.change(within(momo).getByLabelText("Bank or batch reference (optional)"), { target: { value: "Batch 7" } });
    await act(async () => void fireEvent.click(within(momo).getAllByRole("button", { name: "Confirm 2 paid" }).at(-1)!));
    await t.settle();
    expect(posts(t, "/payroll/runs/r2/payouts/confirm")[0]?.body).toEqual({ payout_ids: ["p1", "p2"], money_location_id: "bank", note: "Batch 7" });
    expect(within(d).getByText("2 confirmed paid.")).toBeTruthy();
    expect(within(d).queryByRole("region", { name: "Mobile money (file)" })).toBeNull();
    expect(within(d).getByText("Paid · 3")).toBeTruthy();
    expect(within(d).getByText("Joan Atim · recorded paid")).toBeTruthy();
  });

  it("a failed file shows the answer's detail; a payout marked failed needs a reason of 3 characters", async () => {
    catchDownloads({ "/payroll/runs/r2/payouts/file?kind=momo": { text: JSON.stringify({ detail: "Nobody in this run is paid that way." }), status: 422 } });
    const t = await open();
    await act(async () => void fireEvent.click(button("Pay the rest (6)")));
    await t.settle();
    const d = dialog();
    await act(async () => void fireEvent.click(within(d).getByRole("button", { name: "Download the mobile-money file" })));
    await t.settle();
    expect(within(d).getByRole("alert").textContent).toBe("Nobody in this run is paid that way.");

    const manual = within(d).getByRole("region", { name: "No account in their file" });
    fireEvent.click(within(manual).getByRole("button", { name: "It failed" }));
    const save = within(manual).getByRole("button", { name: "Save" }) as HTMLButtonElement;
    fireEvent.change(within(manual).getByPlaceholderText("What went wrong — e.g. wrong number"), { target: { value: "no" } });
    expect(save.disabled).toBe(true);
    fireEvent.change(within(manual).getByPlaceholderText("What went wrong — e.g. wrong number"), { target: { value: "No number" } });
    await act(async () => void fireEvent.click(save));
    await t.settle();
    expect(posts(t, "/payroll/payouts/p3/fail")[0]?.body).toEqual({ reason: "No number" });
    expect(within(d).getByText("Brian Wasswa marked as not paid.")).toBeTruthy();
    expect(within(manual).getByRole("button", { name: "Try again" })).toBeTruthy();
  });

  it("records the rest of a part-paid run as paid: the unpaid total and count, warning when the account holds less", async () => {
    const t = await open();
    const base = PAYOUTS();
    payouts = { ...base, payouts: base.payouts.map((p) => (p.id === "p2" ? { ...p, status: "paid" as const } : p)) };
    await act(async () => void fireEvent.click(button("Pay the rest (6)")));
    await t.settle();
    fireEvent.click(within(dialog()).getByRole("button", { name: "Record the whole run as paid" }));
    const d = dialog();
    expect(within(d).getByText("UGX 190,000 to 2 people. This records the money leaving your books.")).toBeTruthy();
    fireEvent.change(within(d).getByRole("combobox", { name: "Out of" }), { target: { value: "bank" } });
    expect(within(d).getByText(/^That account holds less than the run comes to\./)).toBeTruthy();
    await act(async () => void fireEvent.click(within(d).getByRole("button", { name: "Pay it" })));
    await t.settle();
    expect(posts(t, "/payroll/runs/r2/pay")[0]?.body).toEqual({ money_location_id: "bank", note: null });
    expect(screen.getByText("Casuals March recorded as paid.")).toBeTruthy();
  });

  it("offline, paying is refused with the connection text and nothing is kept for later", async () => {
    const t = await open();
    const api = await import("@ui/api");
    t.page.online.value = false;
    await act(async () => void fireEvent.click(button("Pay the rest (6)")));
    await t.settle();
    expect(within(dialog()).getByRole("alert").textContent).toMatch(/needs a connection/);
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
  });

  it("offline, an approval waits on this computer and the run shows it", async () => {
    const t = await open();
    const api = await import("@ui/api");
    t.page.online.value = false;
    await act(async () => void fireEvent.click(button("Approve")));
    await t.settle();
    expect(api.readOfflineSyncQueue().map((i) => i.path)).toEqual(["/payroll/runs/r1/approve"]);
    expect(within(screen.getByRole("region", { name: "Runs on the go" })).getByText("Waiting on this computer")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Approve" })).toBeNull();
  });
});

it("saves the payslips under the run's label, or says they could not be built", async () => {
  const { names } = catchDownloads({ "/payroll/runs/r1/payslip-export": { text: "name\n" } });
  const t = await open();
  await act(async () => void fireEvent.click(screen.getAllByRole("button", { name: "Payslips" })[0]!));
  await t.settle();
  expect(names).toEqual(["payslips-march-2026-salaries.csv"]);
  await act(async () => void fireEvent.click(screen.getAllByRole("button", { name: "Payslips" })[1]!));
  await t.settle();
  expect(screen.getByText("The payslips could not be built.")).toBeTruthy();
});

it("the entry key open shows that run and leaves the address bare", async () => {
  await open("/light/payroll?open=r2");
  expect(screen.getByRole("button", { name: "Casuals March" }).getAttribute("aria-expanded")).toBe("true");
  expect(window.location.search).toBe("");
});

describe("people and settings", () => {
  it("adds somebody paid by the day with the body the Part names", async () => {
    const t = await open();
    fireEvent.click(button("Add somebody"));
    const d = dialog();
    const add = within(d).getByRole("button", { name: "Add them" }) as HTMLButtonElement;
    fireEvent.change(within(d).getByLabelText("Their name"), { target: { value: "Ann Kyomuhendo" } });
    fireEvent.change(within(d).getByLabelText("Paid"), { target: { value: "daily" } });
    expect(add.disabled).toBe(true);
    fireEvent.change(within(d).getByLabelText("Rate (UGX) a day"), { target: { value: "15,000" } });
    fireEvent.change(within(d).getByLabelText("Pay day"), { target: { value: "3x1" } });
    fireEvent.change(within(d).getByLabelText("Paid by"), { target: { value: "cash" } });
    await act(async () => void fireEvent.click(add));
    await t.settle();
    expect(posts(t, "/payroll/employees")[0]?.body).toEqual({
      full_name: "Ann Kyomuhendo", role_title: "", phone: null, default_amount_minor: 15_000, currency: "UGX", payment_cadence: "monthly",
      expected_day_of_month: 31, payment_method: "cash", pay_basis: "daily",
    });
    expect(screen.getByText("Added to the payroll.")).toBeTruthy();
  });

  it("the empty payroll offers Add somebody", async () => {
    await open("/light/payroll", { ...OVERVIEW(), employees: [], pay_runs: [] });
    fireEvent.click(button("Add somebody"));
    expect(within(dialog()).getByText("Add somebody to the payroll")).toBeTruthy();
  });

  it("saves rates typed as percentages as basis points, clamped, with the divisor and the approval switch", async () => {
    const t = await open();
    fireEvent.click(button("Settings"));
    const panel = screen.getByRole("region", { name: "How pay is worked out" });
    expect(within(panel).queryByLabelText("Uganda bands (URA), older setting")).toBeNull();
    fireEvent.change(within(panel).getByLabelText("PAYE, % of gross"), { target: { value: "12.5%" } });
    fireEvent.change(within(panel).getByLabelText("Pension from the employee, %"), { target: { value: "150" } });
    fireEvent.change(within(panel).getByLabelText("Pension from you, %"), { target: { value: "abc" } });
    fireEvent.change(within(panel).getByLabelText("LST each run (UGX)"), { target: { value: "5,000" } });
    fireEvent.change(within(panel).getByLabelText("A day's pay is the month ÷"), { target: { value: "x" } });
    fireEvent.click(within(panel).getByLabelText("The owner approves each run before anyone is paid"));
    await act(async () => void fireEvent.click(within(panel).getByRole("button", { name: "Save settings" })));
    await t.settle();
    expect(posts(t, "/payroll/settings")[0]?.body).toEqual({
      tax_regime: "flat", lst_mode: "flat", paye_rate_bps: 1250, pension_employee_rate_bps: 10_000, pension_employer_rate_bps: 0,
      local_service_tax_minor: 5_000, unpaid_leave_daily_divisor: 30, require_owner_approval: false,
    });
    expect(screen.getByText("Payroll settings saved. New runs use them; runs already made keep their figures.")).toBeTruthy();
  });

  it("offers the Uganda bands only while they are the saved regime, worded with NSSF", async () => {
    const o = OVERVIEW();
    await open("/light/payroll", { ...o, settings: { ...o.settings, tax_regime: "uganda" } });
    fireEvent.click(button("Settings"));
    const panel = screen.getByRole("region", { name: "How pay is worked out" });
    expect((within(panel).getByLabelText("Uganda bands (URA), older setting") as HTMLInputElement).checked).toBe(true);
    expect(within(panel).getByLabelText("NSSF from the employee, %")).toBeTruthy();
    fireEvent.click(within(panel).getByLabelText("One percentage of gross"));
    expect(within(panel).getByLabelText("Pension from you, %")).toBeTruthy();
  });

  it("with supported rules for the page currency and a flat regime, the nudge opens the settings", async () => {
    overview = OVERVIEW();
    failOverview = false;
    payouts = PAYOUTS();
    rules = { supported: true, currency: "UGX", country_name: "Uganda", summary: ["PAYE by URA bands"], source: "URA", returns: [] };
    await renderPage(() => import("./page"), { path: "/light/payroll", serve });
    fireEvent.click(button("Switch on Uganda's PAYE, social security and levies so every payslip is right."));
    const panel = screen.getByRole("region", { name: "How pay is worked out" });
    fireEvent.click(within(panel).getByRole("button", { name: "Use Uganda's rules" }));
    expect(within(panel).getByText("Uganda's rules, worked out for every payslip")).toBeTruthy();
    expect(within(panel).getByText("PAYE by URA bands")).toBeTruthy();
    expect(screen.queryByRole("button", { name: /^Switch on Uganda/ })).toBeNull();
  });
});

describe("advances and loans", () => {
  it("records an advance with the runs it takes, and the notice with the instalment", async () => {
    const t = await open();
    const ruth = within(screen.getByRole("region", { name: "On the payroll" })).getAllByRole("listitem")[0]!;
    fireEvent.click(within(ruth).getByRole("button", { name: "Advance or loan" }));
    const panel = within(ruth).getByRole("group", { name: "Advance or loan" });
    fireEvent.change(within(panel).getByLabelText("Kind"), { target: { value: "loan" } });
    expect((within(panel).getByLabelText("Call it") as HTMLInputElement).value).toBe("Staff loan");
    fireEvent.change(within(panel).getByLabelText("Kind"), { target: { value: "advance" } });
    fireEvent.change(within(panel).getByLabelText("Amount given (UGX)"), { target: { value: "100,000" } });
    const record = within(panel).getByRole("button", { name: "Record it" }) as HTMLButtonElement;
    expect(record.disabled).toBe(true);
    fireEvent.change(within(panel).getByLabelText("Taken each run (UGX)"), { target: { value: "30000" } });
    expect(within(panel).getByText("Paid back over 4 runs.")).toBeTruthy();
    fireEvent.change(within(panel).getByLabelText("First deduction"), { target: { value: "2026-03-28" } });
    await act(async () => void fireEvent.click(record));
    await t.settle();
    expect(posts(t, "/payroll/recoveries")[0]?.body).toEqual({
      employee_id: "e2", recovery_type: "advance", label: "Salary advance", principal_amount_minor: 100_000, installment_amount_minor: 30_000,
      next_deduction_on: "2026-03-28T09:00:00Z", note: null,
    });
    expect(screen.getByText("Salary advance recorded for Ruth Namubiru. Each run takes UGX 30,000 until it is paid back.")).toBeTruthy();
  });

  it("lists active and paused ones with plain amounts, and pauses, resumes and closes them", async () => {
    const t = await open();
    const section = screen.getByRole("region", { name: "Advances and loans being paid back" });
    const items = within(section).getAllByRole("listitem");
    expect(items.map((li) => li.querySelector("strong")?.textContent)).toEqual(["Moses Okello · Staff loan", "Ruth Namubiru · Salary advance · paused"]);
    expect(within(items[0]!).getByText("50,000 of 100,000 left · 25,000 a run")).toBeTruthy();
    await act(async () => void fireEvent.click(within(items[0]!).getByRole("button", { name: "Pause" })));
    await t.settle();
    expect(screen.getByText("Staff loan paused.")).toBeTruthy();
    await act(async () => void fireEvent.click(within(items[1]!).getByRole("button", { name: "Resume" })));
    await t.settle();
    expect(screen.getByText("Salary advance resumed.")).toBeTruthy();
    await act(async () => void fireEvent.click(within(items[0]!).getByRole("button", { name: "Close" })));
    await t.settle();
    expect(screen.getByText("Staff loan for Moses Okello closed.")).toBeTruthy();
    expect(posts(t, /^\/payroll\/recoveries\//).map((r) => [r.path, r.body])).toEqual([
      ["/payroll/recoveries/v1", { status: "paused" }],
      ["/payroll/recoveries/v2", { status: "active" }],
      ["/payroll/recoveries/v1", { status: "completed" }],
    ]);
  });
});
