// @vitest-environment jsdom
// The leave page over the scripted server: the headline, a request approved
// and one turned down with a reason, the month and balances, leave recorded
// with the day count naming a holiday, policies saved one after the other
// from the country's law, the working calendar, the empty states and a write
// refused offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { renderPage } from "@web/lib/page-kit/test-support";

let requests: Array<Record<string, unknown>> = [];
let policies: Array<Record<string, unknown>> = [];
let refusePolicy: string | null = null;
let balances: Array<Record<string, unknown>> = [];
let calendar: Record<string, unknown> = {};
let refuse: string | null = null;

const policy = (leave_type: string, annual_days: number) => ({
  leave_type, annual_days, carryover_days: 0, carryover_expires_months: null, accrual_method: "upfront", pro_rata_joiners: false, counts: "working_days",
  requires_approval: true, approval_flow: "owner_only", is_active: true, notes: null,
});

function serve(req: SeenRequest) {
  if (req.path === "/hr/leave") {
    return {
      status: 200,
      json: {
        requests, summary: { approved_days: 8 }, liability: { currency: "UGX", annual_minor: 1_250_000 }, policies,
        calendar: { holidays: [{ date: "2026-04-03", name: "Good Friday" }], work_days: [0, 1, 2, 3, 4] }, balances,
        employees: [{ employee_id: "e1", employee_name: "Sarah Nakato" }, { employee_id: "e3", employee_name: "Ruth Namubiru" }],
      },
    };
  }
  if (req.path.startsWith("/hr/leave/days?")) return { status: 200, json: { days: 2, holidays: [{ date: "2026-04-03", name: "Good Friday" }, { date: "2026-04-06", name: "Easter Monday" }] } };
  if (req.path === "/hr/leave/statutory") {
    return { status: 200, json: { policies: [{ leave_type: "annual", annual_days: 21, counts: "working_days", note: "7 days for every 4 months worked" }, { leave_type: "paternity", annual_days: 4, counts: "working_days", note: null }], source: "Employment Act, 2006", country_name: "Uganda" } };
  }
  if (req.path.startsWith("/hr/leave-policies/") && req.method === "PUT") {
    const type = req.path.split("/").pop()!;
    if (refusePolicy === type) return { status: 422, json: { detail: "Sick leave cannot be more than 60 days." } };
    // the saved policy comes back in the next answer
    const body = req.body as Record<string, unknown>;
    policies = [...policies.filter((p) => p.leave_type !== type), { ...policy(type, body.annual_days as number), ...body }];
    return { status: 200, json: req.body };
  }
  const decision = /^\/hr\/leave-requests\/([^/]+)\/(approved|rejected)$/.exec(req.path);
  if (decision) {
    if (refuse) return { status: 409, json: { detail: refuse } };
    const r = requests.find((x) => x.id === decision[1])!;
    r.status = decision[2];
    return { status: 200, json: { id: r.id, status: r.status } };
  }
  if (req.path === "/hr/leave-requests" && req.method === "POST") return { status: 201, json: { id: "n1", status: "pending" } };
  if (req.path.startsWith("/hr/calendar?year=")) return { status: 200, json: calendar };
  if (req.path.startsWith("/hr/calendar/")) return { status: 200, json: {} };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  refuse = null;
  requests = [
    { id: "l1", employee_id: "e3", employee_name: "Ruth Namubiru", leave_type: "annual", start_on: "2026-03-19T00:00:00", end_on: "2026-03-23T23:59:59", days_requested: 4, reason: "Sister's wedding", status: "pending" },
    { id: "l2", employee_id: "e4", employee_name: "Peter Ssali", leave_type: "sick", start_on: "2026-03-23T00:00:00", end_on: "2026-03-24T23:59:59", days_requested: 2, reason: null, status: "approved" },
    { id: "l3", employee_id: "e5", employee_name: "Joan Atim", leave_type: "annual", start_on: "2026-01-28T00:00:00", end_on: "2026-01-30T23:59:59", days_requested: 3, reason: null, status: "rejected" },
  ];
  policies = [policy("annual", 21)];
  refusePolicy = null;
  balances = [{ employee_id: "e1", employee_name: "Sarah Nakato", leave_type: "annual", unlimited: false, entitled_days: 21, annual_days: 21, earned_days: 21, carried_days: 2, carried_lost_days: 1, approved_days: 5, available_days: 16, value_minor: 553_846 }];
  calendar = {
    country_name: "Uganda", country_code: "UG", supported: true, weekday_names: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"], work_days: [0, 1, 2, 3, 4],
    holidays: [{ id: "h1", date: "2026-06-03", name: "Martyrs' Day", estimated: false, source: "law" }, { id: "h2", date: "2026-05-27", name: "Eid al-Adha", estimated: true, source: "law" }, { id: "h3", date: "2026-07-01", name: "Shop's birthday", estimated: false, source: "own" }],
    removed: [{ id: "h4", date: "2026-06-09", name: "Heroes' Day" }],
  };
});

const open = () => renderPage(() => import("./page"), { path: "/light/people/leave", serve });

describe("leave", () => {
  it("says who is waiting and who is already off then, approves one and turns one down with a reason", async () => {
    const t = await open();
    expect(screen.getByText(/^1 waiting on you\. Untaken annual leave is worth /)).toBeTruthy();
    const waiting = within(screen.getByRole("region", { name: "Waiting on you" }));
    expect(waiting.getByText("Annual · 19 Mar–23 Mar · 4 days · Sister's wedding")).toBeTruthy();
    expect(waiting.getByText("Peter Ssali is already off then.")).toBeTruthy();
    const decided = within(screen.getByRole("region", { name: "Already decided" }));
    expect(decided.getByText("Peter Ssali · Sick · 23 Mar–24 Mar")).toBeTruthy();
    expect(decided.getByText("approved").className).toContain("vek-leave-approved");

    fireEvent.click(waiting.getByRole("button", { name: "Turn down" }));
    const d = within(screen.getByRole("dialog", { name: "Turn down Ruth Namubiru's leave?" }));
    expect(d.getByText("They are told, with your reason.")).toBeTruthy();
    const why = d.getByLabelText("Why") as HTMLTextAreaElement;
    expect(why.placeholder).toBe("We are short that week");
    expect((d.getByRole("button", { name: "Turn it down" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(why, { target: { value: "Stocktake that week" } });
    fireEvent.click(d.getByRole("button", { name: "Turn it down" }));
    await t.settle();
    expect(t.asked("/hr/leave-requests/l1/rejected")[0]!.body).toEqual({ response_note: "Stocktake that week" });
    expect(screen.getByRole("status").textContent).toBe("Ruth Namubiru's leave was turned down.");
    expect(screen.queryByRole("region", { name: "Waiting on you" })).toBeNull();
    expect(screen.getByText(`8 days approved so far. Untaken annual leave is worth ${formatMoneyMinor(1_250_000, "UGX")}.`)).toBeTruthy();
  });

  it("approves a request, and shows the server's refusal", async () => {
    const t = await open();
    refuse = "That leave request has already been answered.";
    fireEvent.click(within(screen.getByRole("region", { name: "Waiting on you" })).getByRole("button", { name: "Approve" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("That leave request has already been answered.");
    refuse = null;
    fireEvent.click(within(screen.getByRole("region", { name: "Waiting on you" })).getByRole("button", { name: "Approve" }));
    await t.settle();
    expect(t.asked("/hr/leave-requests/l1/approved").at(-1)!.body).toEqual({ response_note: null });
    expect(screen.getByRole("status").textContent).toBe("Ruth Namubiru's leave is approved.");
  });

  it("shows what everybody has left behind its toggle", async () => {
    await open();
    fireEvent.click(screen.getByRole("button", { name: "What everybody has left" }));
    const row = screen.getByRole("rowheader", { name: "Sarah Nakato" }).closest("tr")!;
    const cells = within(row).getAllByRole("cell").map((c) => c.textContent);
    expect(cells.slice(0, 6)).toEqual(["Annual", "21", "21", "2 (1 lost)", "5", "16"]);
    expect(within(row).getAllByRole("cell")[3]!.title).toBe("1 carried days expired");
    fireEvent.click(screen.getByRole("button", { name: "Hide what everybody has left" }));
    expect(screen.queryByRole("rowheader", { name: "Sarah Nakato" })).toBeNull();
  });

  it("records leave with the day count naming the holidays it skips", async () => {
    const t = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "Record leave" })[0]!);
    const d = within(screen.getByRole("dialog", { name: "Record leave" }));
    expect(d.getByText("For somebody who is off, or has asked to be.")).toBeTruthy();
    // the first person is chosen to start with
    expect(d.getByText(/^Sarah Nakato/)).toBeTruthy();
    fireEvent.change(d.getByLabelText("From"), { target: { value: "2026-04-03" } });
    fireEvent.change(d.getByLabelText("Until"), { target: { value: "2026-04-07" } });
    fireEvent.change(d.getByLabelText("Reason (optional)"), { target: { value: "Easter at home" } });
    await t.settle();
    expect(t.asked(/^\/hr\/leave\/days/).at(-1)!.path).toBe("/hr/leave/days?start=2026-04-03&end=2026-04-07&leave_type=annual");
    expect(d.getByText("That is 2 days of leave (Good Friday, Easter Monday not counted).")).toBeTruthy();
    fireEvent.change(d.getByLabelText("Until"), { target: { value: "2026-04-01" } });
    expect((d.getByRole("button", { name: "Record it" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(d.getByLabelText("Until"), { target: { value: "2026-04-07" } });
    await t.settle();
    fireEvent.click(d.getByRole("button", { name: "Record it" }));
    await t.settle();
    expect(t.asked("/hr/leave-requests")[0]!.body).toEqual({ employee_id: "e1", leave_type: "annual", start_on: "2026-04-03T00:00:00", end_on: "2026-04-07T23:59:59", days_requested: null, reason: "Easter at home" });
    expect(screen.getByRole("status").textContent).toBe("Leave recorded.");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("saves the policies one after the other, starting from the country's law", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Policies" }));
    await t.settle();
    const panel = within(screen.getByRole("region", { name: "Leave policies" }));
    expect(document.querySelector(".vek-leave-explain")!.textContent).toBe(
      "Carry over is the most unused days that move into next year; with an expiry, what is not used by then is lost (leave comes off the carried days first). Working days skips your days off and Uganda's public holidays.",
    );
    expect((panel.getByLabelText("Study: approval") as HTMLSelectElement).disabled).toBe(false);
    fireEvent.click(panel.getByLabelText("Study: needs approval"));
    expect((panel.getByLabelText("Study: approval") as HTMLSelectElement).disabled).toBe(true);
    fireEvent.click(panel.getByRole("button", { name: "Start from Uganda's law" }));
    expect(panel.getByText("Starting points from the Employment Act, 2006. Check them against the current law and your contracts — a contract can give more than the law.")).toBeTruthy();
    fireEvent.change(panel.getByLabelText("Sick: days a year"), { target: { value: "30" } });
    fireEvent.click(panel.getByRole("button", { name: "Save policies" }));
    await t.settle();
    const puts = t.asked(/^\/hr\/leave-policies\//);
    expect(puts.map((p) => p.path)).toEqual(["/hr/leave-policies/annual", "/hr/leave-policies/sick", "/hr/leave-policies/paternity"]);
    expect(puts[0]!.body).toMatchObject({ annual_days: 21, pro_rata_joiners: true, is_active: true, notes: "7 days for every 4 months worked (Employment Act, 2006)" });
    expect(puts[1]!.body).toMatchObject({ annual_days: 30, counts: "working_days", is_active: true });
    expect(panel.getByRole("status").textContent).toBe("Saved 3 leave policies.");
  });

  it("a save that stops part way keeps the rows it did not reach as typed", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Policies" }));
    await t.settle();
    const panel = within(screen.getByRole("region", { name: "Leave policies" }));
    fireEvent.change(panel.getByLabelText("Annual: days a year"), { target: { value: "25" } });
    fireEvent.click(panel.getByLabelText("Sick: on"));
    fireEvent.change(panel.getByLabelText("Sick: days a year"), { target: { value: "90" } });
    fireEvent.click(panel.getByLabelText("Study: on"));
    fireEvent.change(panel.getByLabelText("Study: days a year"), { target: { value: "5" } });
    refusePolicy = "sick";
    fireEvent.click(panel.getByRole("button", { name: "Save policies" }));
    await t.settle();
    expect(t.asked(/^\/hr\/leave-policies\//).map((p) => p.path)).toEqual(["/hr/leave-policies/annual", "/hr/leave-policies/sick"]);
    expect(screen.getByText("Sick leave cannot be more than 60 days.")).toBeTruthy();
    expect(t.asked("/hr/leave").length).toBeGreaterThan(1);
    expect((panel.getByLabelText("Annual: days a year") as HTMLInputElement).value).toBe("25");
    expect((panel.getByLabelText("Sick: days a year") as HTMLInputElement).value).toBe("90");
    expect((panel.getByLabelText("Study: days a year") as HTMLInputElement).value).toBe("5");
    expect((panel.getByLabelText("Study: on") as HTMLInputElement).checked).toBe(true);
  });

  it("without policies offers to set them, and saving with every row off sends nothing", async () => {
    policies = [];
    const t = await open();
    expect(screen.getByText("No leave policy is set, so nobody has an entitlement to count against.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Set how many days each kind of leave gives" }));
    await t.settle();
    const panel = within(screen.getByRole("region", { name: "Leave policies" }));
    fireEvent.click(panel.getByRole("button", { name: "Save policies" }));
    await t.settle();
    expect(t.asked(/^\/hr\/leave-policies\//)).toEqual([]);
    expect(panel.getByRole("status").textContent).toBe("Saved 0 leave policies.");
  });

  it("keeps the working calendar: a day off toggled, a holiday taken off and put back, one added", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Calendar" }));
    await t.settle();
    const panel = within(screen.getByRole("region", { name: "Working calendar" }));
    expect(panel.getByRole("heading", { name: "Working calendar — Uganda" })).toBeTruthy();
    expect(panel.getByText("Public holidays in " + new Date().getFullYear())).toBeTruthy();
    expect(panel.getByText("date announced each year — check it")).toBeTruthy();
    expect(panel.getByText("yours")).toBeTruthy();
    expect(panel.getByText("Wednesday, 3 June")).toBeTruthy();
    fireEvent.click(panel.getByRole("button", { name: "Sat" }));
    await t.settle();
    expect(t.asked("/hr/calendar/work-days")[0]!.body).toEqual({ days: [0, 1, 2, 3, 4, 5] });
    fireEvent.click(within(panel.getByText("Martyrs' Day").closest("li")!).getByRole("button", { name: "Remove" }));
    await t.settle();
    fireEvent.click(panel.getByRole("button", { name: "put back" }));
    await t.settle();
    expect(t.asked("/hr/calendar/holidays/remove").map((r) => r.body)).toEqual([{ date: "2026-06-03", id: "h1" }, { date: "2026-06-09", id: "h4" }]);
    expect(panel.getByText(/Heroes' Day \(Tuesday, 9 June\)/)).toBeTruthy();
    const add = panel.getByRole("button", { name: "Add holiday" }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.change(panel.getByLabelText("Date"), { target: { value: "2026-08-01" } });
    fireEvent.change(panel.getByPlaceholderText("A day the government declared, or your own"), { target: { value: "Founders' day" } });
    fireEvent.click(add);
    await t.settle();
    expect(t.asked("/hr/calendar/holidays")[0]!.body).toEqual({ date: "2026-08-01", name: "Founders' day" });

    calendar = { ...calendar, supported: false, country_code: "RW", country_name: null, holidays: [], removed: [] };
    fireEvent.click(panel.getByRole("button", { name: "Next year" }));
    await t.settle();
    expect(panel.getByText("VEK does not carry RW's holidays yet — add yours below.")).toBeTruthy();
  });

  it("says nothing is recorded yet, and refuses a write offline", async () => {
    requests = [];
    const t = await open();
    expect(screen.getByText("No leave recorded yet")).toBeTruthy();
    expect(screen.getByText("Record leave for somebody who is off, and it shows on the month and against their balance.")).toBeTruthy();
    expect(screen.queryByRole("region", { name: "Already decided" })).toBeNull();
    const empty = screen.getByText("No leave recorded yet").parentElement!;
    fireEvent.click(within(empty).getByRole("button", { name: "Record leave" }));
    const d = within(screen.getByRole("dialog", { name: "Record leave" }));
    await t.settle();
    t.page.online.value = false;
    fireEvent.click(d.getByRole("button", { name: "Record it" }));
    await t.settle();
    expect(d.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.asked("/hr/leave-requests")).toEqual([]);
  });
});
