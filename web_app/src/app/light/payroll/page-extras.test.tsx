// @vitest-environment jsdom
// The payroll page's extras over the scripted server: advances asked for, the
// month's extras and one-offs, a run's comparison, costing, payslip links and
// statutory files, pay grades and payout wallets, and what each does offline.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage, type PageUnderTest } from "@web/lib/page-kit/test-support";

vi.setConfig({ testTimeout: 20_000 });

const person = (id: string, full_name: string, over: Record<string, unknown> = {}) => ({
  id, full_name, role_title: "Cashier", currency: "UGX", pay_basis: "salary", default_amount_minor: 500_000, net_pay_minor: 425_000,
  payment_cadence: "monthly", expected_day_of_month: 28, due_state: "scheduled", last_paid_at: null, is_active: true, ...over,
});
const line = (id: string, name: string) => ({
  id, employee_name: name, currency: "UGX", gross_amount_minor: 500_000, net_amount_minor: 425_000, allowances_minor: 0, compensation_snapshot: [], statutory_items: [],
});

const OVERVIEW = () => ({
  summary: { currency: "UGX", active_employee_count: 2, overdue_employee_count: 0, pending_approval_run_count: 1, unpaid_run_count: 1, payroll_this_month_minor: 0, last_run_label: null },
  settings: { tax_regime: "flat", lst_mode: "flat", paye_rate_bps: 1000, pension_employee_rate_bps: 500, pension_employer_rate_bps: 1000, local_service_tax_minor: 0, unpaid_leave_daily_divisor: 30, require_owner_approval: true },
  employees: [person("e1", "Ruth Namubiru"), person("e2", "Moses Okello", { pay_basis: "hourly", default_amount_minor: 5_000 })],
  pay_runs: [
    {
      id: "r1", label: "March 2026 salaries", status: "pending_approval", currency: "UGX", total_amount_minor: 850_000, employer_total_minor: 1_100_000, total_people_count: 2, paid_people_count: 0,
      period_start: "2026-03-01T00:00:00Z", period_end: "2026-03-31T23:59:59Z", rejected_at: null, rejection_note: null, completed_at: null, lines: [line("l1", "Ruth Namubiru"), line("l2", "Moses Okello")],
    },
  ],
  recoveries: [],
});

const WALLETS = () => ({
  networks: ["mtn_momo", "airtel_money"],
  providers: [
    {
      provider: "mtn_momo", name: "MTN MoMo", environment: "sandbox", enabled: true, connected: true, money_location_id: "momo",
      last_check_message: "The sandbox wallet answered.", last_checked_at: "2026-03-09T09:00:00Z",
      fields: [{ key: "api_user", label: "API user", secret: false, is_set: true, value: "vek-user" }, { key: "api_key", label: "API key", secret: true, is_set: true, value: null }],
    },
    {
      provider: "airtel_money", name: "Airtel Money", environment: "sandbox", enabled: false, connected: false, money_location_id: null, last_check_message: null, last_checked_at: null,
      fields: [{ key: "client_id", label: "Client ID", secret: false, is_set: false, value: null }, { key: "client_secret", label: "Client secret", secret: true, is_set: false, value: null }],
    },
  ],
});

let adjustments: Array<Record<string, unknown>>;
let grades: Record<string, unknown>;
let walletsRefused = false;

function serve(req: SeenRequest) {
  const { method, path } = req;
  if (path === "/payroll/overview") return { status: 200, json: OVERVIEW() };
  if (path === "/payroll/country-rules") return { status: 200, json: { supported: false, returns: [{ key: "paye", title: "PAYE return (URA)" }, { key: "../../nssf", title: "NSSF schedule" }] } };
  if (path === "/businesses/balances") return { status: 200, json: { locations: [{ id: "bank", label: "Stanbic", currency: "UGX", type: "bank", balance_minor: 5_000_000 }, { id: "momo", label: "MoMo wallet", currency: "UGX", type: "mobile_money", balance_minor: 100_000 }] } };
  if (path === "/payroll/advances") {
    return { status: 200, json: [
      { id: "a1", employee_id: "e1", employee_name: "Ruth Namubiru", amount_minor: 100_000, months: 3, reason: "School fees", status: "requested", created_at: new Date(Date.now() - 86_400_000).toISOString() },
      { id: "a0", employee_id: "e2", employee_name: "Moses Okello", amount_minor: 50_000, months: 1, reason: null, status: "approved", created_at: null },
    ] };
  }
  if (/^\/payroll\/advances\/a1\/decide$/.test(path)) return { status: 200, json: { id: "a1", status: "approved" } };
  if (path.startsWith("/payroll/adjustments?v=") && method === "GET") return { status: 200, json: adjustments };
  if (path === "/payroll/adjustments" && method === "POST") return { status: 201, json: { id: "j9", ...(req.body as object) } };
  if (/^\/payroll\/adjustments\/[^/]+\/cancel$/.test(path)) return { status: 200, json: {} };
  if (path === "/payroll/inputs") return { status: 201, json: {} };
  if (path === "/payroll/runs/r1/variance") {
    return { status: 200, json: { sentences: ["1 person more than February 2026 salaries."], cost_minor: 1_100_000, previous_cost_minor: 600_000, movers: [{ employee_name: "Moses Okello", before_minor: 0, now_minor: 425_000, change_pct: null, why: "new on this run" }] } };
  }
  if (path === "/payroll/runs/r1/costing") {
    return { status: 200, json: { cost_minor: 1_100_000, departments: [{ name: "Shop floor", people: 2, gross_minor: 1_000_000, employer_minor: 100_000, cost_minor: 1_100_000 }], branches: [{ name: "Kampala Road", people: 2, gross_minor: 1_000_000, employer_minor: 100_000, cost_minor: 1_100_000 }] } };
  }
  if (path === "/payroll/runs/r1/payslip-links") {
    return { status: 200, json: { links: [
      { line_id: "l1", employee_name: "Ruth Namubiru", phone: "256753118904", whatsapp_url: "https://wa.me/256753118904?text=hi", url: "https://payslips.test/p/1" },
      { line_id: "l2", employee_name: "Moses Okello", phone: null, whatsapp_url: null, url: "https://payslips.test/p/2" },
    ] } };
  }
  if (path === "/payroll/grades" && method === "GET") return { status: 200, json: grades };
  if (path === "/payroll/grades" && method === "POST") return { status: 201, json: { id: "g9" } };
  if (path === "/payroll/payout-providers") return walletsRefused ? { status: 403, json: { detail: "You do not have permission to manage the business's payout wallets." } } : { status: 200, json: WALLETS() };
  if (/^\/payroll\/payout-providers\/[^/]+(\/check)?$/.test(path)) return { status: 200, json: {} };
  return undefined;
}

async function open(): Promise<PageUnderTest> {
  adjustments = [{ id: "j1", employee_id: "e2", employee_name: "Moses Okello", kind: "addition", label: "Arrears for October", amount_minor: 40_000 }];
  grades = {
    grades: [{ id: "g1", name: "G1 Assistant", currency: "UGX", min_minor: 350_000, max_minor: 450_000, people_count: 1 }],
    outside: [{ employee_id: "e1", employee_name: "Ruth Namubiru", grade_name: "G1 Assistant", pay_minor: 500_000, side: "above", limit_minor: 450_000 }],
  };
  walletsRefused = false;
  return renderPage(() => import("./page"), { path: "/light/payroll", serve });
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const region = (name: string) => screen.getByRole("region", { name });
const personRow = (name: string) => within(region("On the payroll")).getAllByRole("listitem").find((li) => li.querySelector("strong")?.textContent === name)!;
const writes = (t: PageUnderTest, path: string | RegExp) => t.asked(path).filter((r) => r.method !== "GET");
const click = async (t: PageUnderTest, el: HTMLElement) => {
  await act(async () => void fireEvent.click(el));
  await t.settle();
};
const typeIn = (el: HTMLElement, value: string) => fireEvent.change(el, { target: { value } });
// The input or select of the label whose text starts with `label`.
function field(inside: HTMLElement, label: string): HTMLInputElement {
  const found = [...inside.querySelectorAll("label")].find((l) => l.textContent?.startsWith(label))?.querySelector("input, select");
  if (!found) throw new Error(`no field ${label}`);
  return found as HTMLInputElement;
}

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("advances asked for", () => {
  it("lists the requests, works out about what comes off each pay, and approves with an account", async () => {
    const t = await open();
    const asked = region("Advances asked for");
    expect(within(asked).getAllByRole("listitem")).toHaveLength(1);
    expect(within(asked).getByText("UGX 100,000, paid back over 3 months · “School fees” · yesterday")).toBeTruthy();
    fireEvent.click(within(asked).getByRole("button", { name: "Answer" }));
    const answer = within(asked).getByRole("group", { name: "Answer Ruth Namubiru" });
    expect(field(answer, "Give them (UGX)").value).toBe("100000");
    expect(within(answer).getByText("About 33,334 comes off each pay. Approving records the money leaving the account you choose.")).toBeTruthy();
    const approve = within(answer).getByRole("button", { name: "Approve and pay" }) as HTMLButtonElement;
    expect(approve.disabled).toBe(true);
    expect((within(answer).getByRole("button", { name: "Turn it down" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(within(answer).getByRole("combobox", { name: "Paid from" }), { target: { value: "bank" } });
    await click(t, approve);
    expect(writes(t, "/payroll/advances/a1/decide").map((r) => r.body)).toEqual([{ approve: true, amount_minor: 100_000, months: 3, money_location_id: "bank", note: null }]);
    expect(screen.getByText("Advance paid to Ruth Namubiru; it comes back out of the next 3 runs.")).toBeTruthy();
    expect(t.asked("/payroll/advances").length).toBeGreaterThan(1);
  });

  it("turns one down with a reason; offline an answer is refused and nothing waits", async () => {
    const t = await open();
    const api = await import("@ui/api");
    fireEvent.click(button("Answer"));
    const answer = screen.getByRole("group", { name: "Answer Ruth Namubiru" });
    typeIn(field(answer, "Note (a reason, if you turn it down)"), "Not this month");
    t.page.online.value = false;
    await click(t, within(answer).getByRole("button", { name: "Turn it down" }));
    expect(screen.getByText(/needs a connection/)).toBeTruthy();
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
    t.page.online.value = true;
    await click(t, within(answer).getByRole("button", { name: "Turn it down" }));
    expect(writes(t, "/payroll/advances/a1/decide").at(-1)!.body).toEqual({ approve: false, note: "Not this month" });
    expect(screen.getByText("Turned down. They see your reason in their app.")).toBeTruthy();
  });
});

describe("a person's extras and one-offs", () => {
  it("saves an hourly person's extras with the hours as their own count", async () => {
    const t = await open();
    const moses = personRow("Moses Okello");
    fireEvent.click(within(moses).getByRole("button", { name: "Overtime & extras" }));
    const panel = within(moses).getByRole("group", { name: "Overtime & extras of Moses Okello" });
    expect(field(panel, "Hours worked").placeholder).toBe("From the clock");
    typeIn(field(panel, "Month"), "2028-02");
    typeIn(field(panel, "Overtime (UGX)"), "20,000");
    typeIn(field(panel, "Hours worked"), "160");
    expect(field(panel, "Other deduction (UGX)").placeholder).toBe("Lost radio");
    await click(t, within(panel).getByRole("button", { name: "Save extras" }));
    expect(writes(t, "/payroll/inputs")[0]!.body).toEqual({
      employee_id: "e2", period_start: "2028-02-01T00:00:00Z", period_end: "2028-02-29T23:59:59Z", overtime_amount_minor: 20_000, bonus_amount_minor: 0,
      deduction_amount_minor: 0, unpaid_leave_days: 0, days_worked: null, hours_worked: 160, units: null, note: null,
    });
    expect(screen.getByText("Saved Moses Okello's extras. The next run for that month includes them.")).toBeTruthy();
    expect(screen.queryByRole("group", { name: /Overtime & extras of/ })).toBeNull();
  });

  it("adds a one-off read with grouping commas, asks for the waiting list again, and takes one off", async () => {
    const t = await open();
    const ruth = personRow("Ruth Namubiru");
    fireEvent.click(within(ruth).getByRole("button", { name: "One-off" }));
    const panel = within(ruth).getByRole("group", { name: "One-off for Ruth Namubiru" });
    fireEvent.click(within(panel).getByLabelText("Takes from pay"));
    typeIn(within(panel).getByPlaceholderText("What it is — e.g. Arrears for October"), "Shortage");
    const amount = within(panel).getByPlaceholderText("UGX");
    typeIn(amount, "5,00");
    expect((within(panel).getByRole("button", { name: "Add it" }) as HTMLButtonElement).disabled).toBe(true);
    typeIn(amount, "5,000");
    await click(t, within(panel).getByRole("button", { name: "Add it" }));
    expect(writes(t, "/payroll/adjustments")[0]!.body).toEqual({ employee_id: "e1", kind: "deduction", label: "Shortage", amount_minor: 5000 });
    expect(screen.getByText("On Ruth Namubiru's next run.")).toBeTruthy();
    expect(t.asked(/^\/payroll\/adjustments\?v=/).map((r) => r.path)).toContain("/payroll/adjustments?v=1");

    const waiting = region("Waiting for the next run");
    expect(within(waiting).getByText("Moses Okello · Arrears for October")).toBeTruthy();
    expect(within(waiting).getByText("+UGX 40,000")).toBeTruthy();
    await click(t, within(waiting).getByRole("button", { name: "Take off" }));
    expect(writes(t, "/payroll/adjustments/j1/cancel")[0]!.body).toEqual({});
    expect(screen.getByText("Taken off.")).toBeTruthy();
  });

  it("offline, a one-off added waits on this computer in the waiting list", async () => {
    const t = await open();
    const api = await import("@ui/api");
    t.page.online.value = false;
    const ruth = personRow("Ruth Namubiru");
    fireEvent.click(within(ruth).getByRole("button", { name: "One-off" }));
    const panel = within(ruth).getByRole("group", { name: "One-off for Ruth Namubiru" });
    typeIn(within(panel).getByPlaceholderText("What it is — e.g. Arrears for October"), "Refund of uniform");
    typeIn(within(panel).getByPlaceholderText("UGX"), "15000");
    await click(t, within(panel).getByRole("button", { name: "Add it" }));
    expect(api.readOfflineSyncQueue().map((i) => i.path)).toEqual(["/payroll/adjustments"]);
    const row = within(region("Waiting for the next run")).getByText("Ruth Namubiru · Refund of uniform").closest("li")!;
    expect(within(row).getByText("+UGX 15,000")).toBeTruthy();
    expect(within(row).getByText("Waiting on this computer")).toBeTruthy();
  });

  it("offline, taking one off waits on this computer and the row says so", async () => {
    const t = await open();
    const api = await import("@ui/api");
    t.page.online.value = false;
    await click(t, within(region("Waiting for the next run")).getByRole("button", { name: "Take off" }));
    expect(api.readOfflineSyncQueue().map((i) => i.path)).toEqual(["/payroll/adjustments/j1/cancel"]);
    expect(within(region("Waiting for the next run")).getByText("Waiting on this computer")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Take off" })).toBeNull();
  });
});

describe("a run on the go", () => {
  it("opened before anybody is paid, compares with the last run and shows what it costs by department or branch", async () => {
    const t = await open();
    await click(t, button("March 2026 salaries"));
    const compare = screen.getByRole("group", { name: "Compared with the last run" });
    expect(within(compare).getByText("1 person more than February 2026 salaries.")).toBeTruthy();
    expect(within(compare).getByText("Costs you UGX 1,100,000 with everyone's tax and your contributions (was UGX 600,000).")).toBeTruthy();
    expect(within(compare).getByText("Moses Okello: UGX 0 → UGX 425,000 — new on this run")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "What it costs you · UGX 1,100,000" })).toBeTruthy();
    expect(screen.getAllByRole("columnheader").map((h) => h.textContent)).toEqual(["Department", "People", "Gross", "Your part", "Cost"]);
    expect(screen.getByRole("cell", { name: "Shop floor" })).toBeTruthy();
    fireEvent.click(button("Branch"));
    expect(screen.getAllByRole("columnheader")[0]!.textContent).toBe("Branch");
    expect(screen.getByRole("cell", { name: "Kampala Road" })).toBeTruthy();
  });

  it("sends payslip links through WhatsApp or copies them", async () => {
    const t = await open();
    const opened: string[] = [];
    vi.spyOn(window, "open").mockImplementation(() => ({ location: { set href(u: string) { opened.push(u); } }, close() {}, opener: null }) as unknown as Window);
    const copied = vi.fn(async () => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText: copied }, configurable: true });
    await click(t, button("WhatsApp payslips"));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByRole("heading", { name: "Send March 2026 salaries payslips" })).toBeTruthy();
    expect(dialog.textContent).toContain("Each person gets a private link to their own payslip. Send opens WhatsApp with the message ready, to their number.");
    expect(writes(t, "/payroll/runs/r1/payslip-links").map((r) => r.body)).toEqual([{}]);
    const rows = within(dialog).getAllByRole("listitem");
    expect(within(rows[0]!).getByText("+256753118904")).toBeTruthy();
    expect(within(rows[1]!).getByText("No phone in their file — pick the chat yourself")).toBeTruthy();
    await click(t, within(rows[0]!).getByRole("button", { name: "Send" }));
    expect(opened).toEqual(["https://wa.me/256753118904?text=hi"]);
    expect(within(rows[0]!).getByRole("button", { name: "Sent ✓" })).toBeTruthy();
    await click(t, within(rows[1]!).getByRole("button", { name: "Copy link" }));
    expect(copied).toHaveBeenCalledWith("https://payslips.test/p/2");
    expect(within(rows[1]!).getByRole("button", { name: "Copied" })).toBeTruthy();
  });

  it("downloads each statutory file with the bearer header under a safe \"{key}.csv\"", async () => {
    const names: string[] = [];
    const asked: Array<{ url: string; auth: string | undefined }> = [];
    Object.assign(URL, { createObjectURL: () => "blob:x", revokeObjectURL: () => {} });
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    vi.stubGlobal("fetch", async (url: string, init: { headers: Record<string, string> }) => {
      asked.push({ url, auth: init.headers.Authorization });
      return url.endsWith("/statutory/paye") ? new Response("period,name\n", { status: 200 }) : new Response(JSON.stringify({ detail: "No such return." }), { status: 404 });
    });
    const t = await open();
    fireEvent.click(button("Statutory"));
    await click(t, button("PAYE return (URA)"));
    expect(names).toEqual(["paye.csv"]);
    expect(asked[0]!.url).toMatch(/\/payroll\/runs\/r1\/statutory\/paye$/);
    expect(asked[0]!.auth).toBe("Bearer tok");
    await click(t, button("NSSF schedule"));
    expect(asked[1]!.url).toMatch(/\/statutory\/\.\.%2F\.\.%2Fnssf$/);
    expect(screen.getByText("No such return.")).toBeTruthy();
  });
});

describe("settings: pay grades and payout wallets", () => {
  it("lists the grades and who is paid outside their band, and adds one", async () => {
    const t = await open();
    fireEvent.click(button("Settings"));
    await t.settle();
    const g = region("Pay grades");
    expect(within(g).getByText("Bands of pay. Anyone paid outside their band is shown — never stopped.")).toBeTruthy();
    expect(within(g).getByText("UGX 350,000 – UGX 450,000")).toBeTruthy();
    expect(within(g).getByText("1 person")).toBeTruthy();
    expect(within(g).getByText("Ruth Namubiru (G1 Assistant): UGX 500,000 — above UGX 450,000")).toBeTruthy();
    typeIn(within(g).getByPlaceholderText("Grade name, e.g. G3 or Supervisor"), "G3");
    typeIn(within(g).getByPlaceholderText("Lowest pay"), "800,000");
    typeIn(within(g).getByPlaceholderText("Highest pay"), "1000000");
    grades = { grades: [], outside: [] };
    await click(t, within(g).getByRole("button", { name: "Add grade" }));
    expect(writes(t, "/payroll/grades")[0]!.body).toEqual({ name: "G3", currency: "UGX", min_minor: 800_000, max_minor: 1_000_000 });
    expect(within(region("Pay grades")).getByText("No grades yet. A grade is a pay band; put people in one from their file (Job & pay).")).toBeTruthy();
  });

  it("shows each wallet's state; a secret is never filled in and only what is typed is sent", async () => {
    const t = await open();
    fireEvent.click(button("Settings"));
    await t.settle();
    const w = region("Paying out");
    const [mtn, airtel] = within(w).getAllByRole("listitem") as [HTMLElement, HTMLElement];
    expect(within(mtn).getByText("On (testing) · VEK sends pay to MTN MoMo numbers from your wallet.")).toBeTruthy();
    expect(within(airtel).getByText("Not connected.")).toBeTruthy();
    await click(t, within(mtn).getByRole("button", { name: "Switch off" }));
    expect(writes(t, "/payroll/payout-providers/mtn_momo")[0]!.body).toEqual({ environment: "sandbox", values: { api_user: "vek-user" }, money_location_id: "momo", enabled: false });

    fireEvent.click(within(mtn).getByRole("button", { name: "Details" }));
    const details = within(mtn).getByRole("group", { name: "MTN MoMo details" });
    const key = field(details, "API key");
    expect([key.type, key.value, key.placeholder]).toEqual(["password", "", "Saved — type to replace"]);
    expect(field(details, "API user").value).toBe("vek-user");
    fireEvent.change(field(details, "Mode"), { target: { value: "live" } });
    await click(t, within(details).getByRole("button", { name: "Check the connection" }));
    expect(writes(t, /^\/payroll\/payout-providers\/mtn_momo/).slice(1).map((r) => [r.method, r.path, r.body])).toEqual([
      ["PUT", "/payroll/payout-providers/mtn_momo", { environment: "live", values: { api_user: "vek-user" }, money_location_id: "momo" }],
      ["POST", "/payroll/payout-providers/mtn_momo/check", {}],
    ]);
  });

  it("offline, a wallet's keys are refused and never kept", async () => {
    const t = await open();
    const api = await import("@ui/api");
    fireEvent.click(button("Settings"));
    await t.settle();
    const airtel = within(region("Paying out")).getAllByRole("listitem")[1]!;
    fireEvent.click(within(airtel).getByRole("button", { name: "Connect" }));
    const details = within(airtel).getByRole("group", { name: "Airtel Money details" });
    typeIn(field(details, "Client secret"), "s3cret");
    t.page.online.value = false;
    await click(t, within(details).getByRole("button", { name: "Save" }));
    expect(within(region("Paying out")).getByRole("alert").textContent).toMatch(/needs a connection/);
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
    expect(JSON.stringify(localStorage)).not.toContain("s3cret");
  });

  it("a refusal of access says only the owner connects the business's wallets", async () => {
    const t = await open();
    walletsRefused = true;
    fireEvent.click(button("Settings"));
    await t.settle();
    expect(within(region("Paying out")).getByRole("alert").textContent).toBe("Only the owner connects the business's wallets.");
  });
});
