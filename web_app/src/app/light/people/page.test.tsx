// @vitest-environment jsdom
// People Today over the scripted server: the heading, tiles and sections,
// answering leave (with a reason to turn it down), a failure, the quiet page,
// the side panel, and answers refused offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

let overview: Record<string, unknown> = {};
let refuse = false;

const leave = { id: "lv1", employee_id: "e3", employee_name: "Ruth", leave_type: "annual", start_date: "2026-03-19", end_date: "2026-03-23", days: 5, reason: "Wedding" };
const licence = (i: number) => ({ id: `c${i}`, employee_id: "e1", employee_name: `Guard ${i}`, title: "Guard licence", number: `GL-${i}`, expires_on: "2099-01-01" });

function serve(req: SeenRequest) {
  if (req.path === "/hr/overview") return { status: 200, json: overview };
  if (req.method === "POST" && req.path.startsWith("/hr/")) return refuse ? { status: 409, json: { detail: "That swap has already been answered." } } : { status: 200, json: { status: "done" } };
  return undefined;
}

// the first load transforms the page's modules, and each render loads them afresh:
// both take a while on a machine busy with other builds
vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
  await import("../staff/page");
}, 60_000);

beforeEach(() => {
  refuse = false;
  overview = {
    summary: { active_count: 7, present_count: 4, away_count: 1, waiting_count: 3, unrecorded_count: 2 },
    cover_today: null,
    leave_requests: [leave],
    attendance_corrections: [],
    shift_swaps: [{ id: "sw1", employee_id: "e6", employee_name: "Brian", cover_employee_name: "Moses", reason: null }],
    probation_ending: [],
    documents_unsigned: [],
    checklist_open: [{ id: "ck1", employee_id: "e6", employee_name: "Brian", title: "Issue a uniform", checklist_type: "onboarding", due_date: "2026-03-12" }],
    credentials_expiring: Array.from({ length: 11 }, (_, i) => licence(i)),
    contracts_ending: [],
    letters_waiting: [],
    away_today: [{ employee_id: "e4", employee_name: "Peter", leave_type: "sick", end_date: "2026-03-11" }],
    open_cases: 2,
    headline: { joiners_this_month: 1, leavers_this_month: 0, currency: "UGX", labour_cost_this_month_minor: 1_100_000, labour_cost_last_month_minor: 1_000_000 },
    payroll_waiting: 1,
    this_week: [{ kind: "birthday", employee_id: "e2", employee_name: "Moses", detail: "Birthday", in_days: 1 }],
  };
});

const open = (path = "/light/people") => renderPage(() => (path.startsWith("/light/staff") ? import("../staff/page") : import("./page")), { path, serve });
const section = (name: string) => within(screen.getByRole("region", { name }));

describe("People today", () => {
  it("heads with who is in and what waits, and shows the tiles, sections, links and side panel", async () => {
    await open();
    expect(screen.getByText("4 in today, 1 away, 14 waiting on you.")).toBeTruthy();
    expect(screen.getByRole("link", { name: /On the books/ }).getAttribute("href")).toBe("/light/people/directory");
    expect(section("Leave to approve").getByText("Annual · 19 Mar–23 Mar · 5 days · Wedding", { exact: false })).toBeTruthy();
    expect(section("Shift swaps").getByText("covered by Moses", { exact: false })).toBeTruthy();
    expect(section("Licences running out").getAllByRole("listitem")).toHaveLength(10);
    expect(section("Licences running out").getByRole("link", { name: "All 11 on the Licences page" })).toBeTruthy();
    expect(section("Away today").getByText("Sick · back after 11 Mar", { exact: false })).toBeTruthy();
    expect(screen.queryByRole("region", { name: "Time corrections" })).toBeNull();
    expect(screen.getByRole("link", { name: "2 disciplinary or incident records are open · close each with its outcome →" })).toBeTruthy();
    expect(screen.getByText("+10% on last month (UGX 1,000,000)")).toBeTruthy();
    expect(screen.getByText("UGX 1,100,000")).toBeTruthy();
    expect(screen.getByRole("link", { name: "1 pay run not finished · open Pay →" })).toBeTruthy();
    expect(screen.getByRole("link", { name: "Moses · Birthday" }).getAttribute("href")).toBe("/light/people/e2");
    expect(screen.getByText("Tomorrow")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Today" }).getAttribute("aria-current")).toBe("page");
  });

  it("approves leave, turns it down with a reason, marks a step done, and shows the server's word when an answer is refused", async () => {
    const t = await open();
    fireEvent.click(section("Leave to approve").getByRole("button", { name: "Approve" }));
    await t.settle();
    expect(t.asked("/hr/leave-requests/lv1/approved")[0]!.body).toEqual({ response_note: null });
    expect(screen.getByText("Leave approved.")).toBeTruthy();

    fireEvent.click(section("Leave to approve").getByRole("button", { name: "Turn down" }));
    const d = within(screen.getByRole("dialog", { name: "Turn down Ruth's leave?" }));
    expect(d.getByText("They are told, with your reason.")).toBeTruthy();
    fireEvent.change(d.getByPlaceholderText("We are short that week"), { target: { value: "Stock count that week" } });
    fireEvent.click(d.getByRole("button", { name: "Turn it down" }));
    await t.settle();
    expect(t.asked("/hr/leave-requests/lv1/rejected")[0]!.body).toEqual({ response_note: "Stock count that week" });
    expect(screen.getByText("Leave turned down.")).toBeTruthy();

    fireEvent.click(section("Joining and leaving").getByRole("button", { name: "Done" }));
    await t.settle();
    expect(t.asked("/hr/checklist-items/ck1")[0]!.body).toEqual({ status: "completed" });
    expect(screen.getByText("Step done.")).toBeTruthy();

    refuse = true;
    fireEvent.click(section("Shift swaps").getByRole("button", { name: "Approve" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("That swap has already been answered.");
  });

  it("refuses an answer offline, with nothing kept for later", async () => {
    const t = await open();
    t.page.online.value = false;
    fireEvent.click(section("Shift swaps").getByRole("button", { name: "Turn down" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.page.server.seen.some((r) => r.method === "POST")).toBe(false);
  });

  it.each([
    [0, "Nobody is on the books yet. Put your staff in and the rest of People starts working."],
    [3, "No leave to approve, no corrections, nobody finishing probation. Come back when somebody asks for something."],
  ])("with %i people and nothing waiting says so", async (active, text) => {
    overview = {
      summary: { active_count: active, present_count: 0, away_count: 0 },
      headline: { currency: "UGX", labour_cost_this_month_minor: 0, labour_cost_last_month_minor: 0 },
      cover_today: { filled: 4, required: 4, uncovered_slots: 0, short_slots: 0, problems: 0 },
    };
    await open("/light/staff");
    expect(screen.getByText("0 in today, 0 away.")).toBeTruthy();
    expect(screen.getByText("Nothing is waiting on you")).toBeTruthy();
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.queryAllByRole("link", { name: "Add your staff" })).toHaveLength(active === 0 ? 1 : 0);
    expect(screen.getByRole("link", { name: /Every post covered →/ }).getAttribute("href")).toBe("/light/people/cover");
    expect(screen.getByText("Nothing paid last month to compare with")).toBeTruthy();
    expect(screen.getByText("No birthdays, work anniversaries or changes this week.")).toBeTruthy();
  });
});
