// @vitest-environment jsdom
// The cover board over the scripted server: the headline, slots and people,
// gaps only, the one-site entry key, putting people on (with a licence rule
// and a refusal of everybody), taking somebody off, copying forward, the
// empty board and a write refused offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { localDay } from "@web/lib/page-helpers";
import { renderPage } from "@web/lib/page-kit/test-support";

const today = localDay(new Date());
let board: Record<string, unknown> = {};
let assignAnswer: unknown = { created: 1, refused: [] };

const person = (id: string, name: string, over: Record<string, unknown> = {}) => ({
  schedule_id: `sch-${id}`, employee_id: id, employee_name: name, employee_code: "KD002", attendance: "Present", check_in_place: "on_site", check_in_distance_m: null, problems: [], ...over,
});
const slot = (id: string, label: string, state: string, filled: number, required: number, people: unknown[] = []) => ({
  post_shift_id: id, label, start_time: "06:00", end_time: "18:00", state, filled, people_required: required, people,
});
const seeded = () => ({
  totals: { required: 5, filled: 3, uncovered_slots: 1, short_slots: 1 },
  days: [
    {
      date: today,
      sites: [
        {
          site_id: "s1", name: "Nakasero warehouse", customer_name: "Ssekandi Hardware",
          posts: [
            {
              post_id: "p1", name: "Main gate", required_credential_type: "guard_licence",
              slots: [
                slot("x1", "Day", "short", 1, 3, [person("e2", "Moses Okello", { check_in_place: "away", check_in_distance_m: 1250 })]),
                slot("x2", "Night", "uncovered", 0, 1),
              ],
            },
          ],
        },
        {
          site_id: "s2", name: "Main shop", customer_name: null,
          posts: [
            { post_id: "p2", name: "Shop door", required_credential_type: null, slots: [slot("x3", "Day", "covered", 1, 1, [person("e3", "Ruth Namubiru", { employee_code: "KD003", check_in_distance_m: 980, check_in_place: "away" })])] },
            { post_id: "p3", name: "Till", required_credential_type: null, slots: [slot("x4", "Day", "covered", 1, 1, [person("e4", "Peter Ssali", { employee_code: null, attendance: "Not in yet", check_in_place: null, problems: ["on leave"] })])] },
          ],
        },
      ],
    },
  ],
  employees: [
    { employee_id: "e1", employee_name: "Sarah Nakato", employee_code: "KD001", role_title: "Supervisor", away: [], credentials: [], booked: [] },
    { employee_id: "e2", employee_name: "Moses Okello", employee_code: "KD002", role_title: "Guard", away: [], credentials: ["guard_licence"], booked: [today] },
    { employee_id: "e5", employee_name: "Joan Atim", employee_code: "KD005", role_title: "Guard", away: [], credentials: ["guard_licence"], booked: [] },
    { employee_id: "e6", employee_name: "Brian Wasswa", employee_code: "KD006", role_title: "Guard", away: [], credentials: ["guard_licence"], booked: [today] },
    { employee_id: "e4", employee_name: "Peter Ssali", employee_code: null, role_title: "Guard", away: [today], credentials: ["guard_licence"], booked: [] },
  ],
});

function serve(req: SeenRequest) {
  if (req.path.startsWith("/hr/coverage?") && req.method === "GET") return { status: 200, json: board };
  if (req.path === "/hr/coverage/assign") return { status: 201, json: assignAnswer };
  if (req.path === "/hr/coverage/copy") return { status: 200, json: { count: 3, refused: [{ reason: "Peter Ssali is on leave" }] } };
  if (req.path.startsWith("/hr/coverage/") && req.method === "DELETE") return { status: 204 };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);
beforeEach(() => {
  board = seeded();
  assignAnswer = { created: 1, refused: [] };
});

const open = (path = "/light/people/cover") => renderPage(() => import("./page"), { path, serve });
const slotRow = (name: string) => screen.getByRole("listitem", { name });
const dialog = () => within(screen.getByRole("dialog"));

describe("the cover board", () => {
  it("shows the places filled, each slot's badge, licence and people", async () => {
    const t = await open();
    expect(t.asked(`/hr/coverage?start=${today}&days=1`)).toHaveLength(1);
    expect(screen.getByText("3 of 5 places filled (60%) · 1 with nobody · 1 short")).toBeTruthy();
    expect(screen.getByText("Nakasero warehouse · Ssekandi Hardware")).toBeTruthy();
    const day = within(slotRow("Main gate · Day 06:00–18:00"));
    expect(day.getByText("Short 1/3")).toBeTruthy();
    expect(day.getByText("Armed / licensed: security guard licence")).toBeTruthy();
    expect(day.getByRole("link", { name: "Moses Okello · KD002" }).getAttribute("href")).toBe("/light/people/e2");
    expect(day.getByText("Present · clocked in 1.3 km away")).toBeTruthy();
    expect(day.getByRole("button", { name: "Add people" })).toBeTruthy();
    expect(within(slotRow("Main gate · Night 06:00–18:00")).getByText("Nobody 0/1")).toBeTruthy();
    expect(within(slotRow("Main gate · Night 06:00–18:00")).getByRole("button", { name: "Add somebody" })).toBeTruthy();
    expect(within(slotRow("Shop door · Day 06:00–18:00")).getByText("Present · clocked in 980 m away")).toBeTruthy();
    expect(within(slotRow("Till · Day 06:00–18:00")).getByText("Not in yet · on leave")).toBeTruthy();

    fireEvent.click(screen.getByLabelText("Gaps only"));
    expect(screen.queryByRole("listitem", { name: "Shop door · Day 06:00–18:00" })).toBeNull();
    expect(slotRow("Till · Day 06:00–18:00")).toBeTruthy();
    expect(slotRow("Main gate · Night 06:00–18:00")).toBeTruthy();
  });

  it("moves a day or seven at a time and asks for one site when the address names it", async () => {
    const t = await open("/light/people/cover?site=s1");
    expect(t.asked(`/hr/coverage?start=${today}&days=1&site_id=s1`)).toHaveLength(1);
    expect(window.location.search).toBe("");
    expect(screen.getByText(/One site only ·/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "A day on" }));
    await t.settle();
    const next = new Date(`${today}T00:00:00Z`);
    next.setUTCDate(next.getUTCDate() + 1);
    const tomorrow = next.toISOString().slice(0, 10);
    expect(t.asked(`/hr/coverage?start=${tomorrow}&days=1&site_id=s1`)).toHaveLength(1);
    fireEvent.click(screen.getByRole("tab", { name: "7 days" }));
    await t.settle();
    expect(t.asked(`/hr/coverage?start=${tomorrow}&days=7&site_id=s1`)).toHaveLength(1);
    expect(screen.getAllByRole("button", { name: "Copy week forward" }).length).toBeGreaterThan(0);
    fireEvent.click(screen.getByRole("button", { name: "Today" }));
    fireEvent.click(screen.getByRole("button", { name: "show every site" }));
    await t.settle();
    expect(t.asked(`/hr/coverage?start=${today}&days=7`)).toHaveLength(1);
  });

  it("puts people on: free first, the unlicensed and those on leave not choosable", async () => {
    const t = await open();
    fireEvent.click(within(slotRow("Main gate · Day 06:00–18:00")).getByRole("button", { name: "Add people" }));
    const d = dialog();
    expect(screen.getByRole("dialog").textContent).toContain("Main gate · Day");
    expect(d.getByText(/, 06:00–18:00\. Needs 2 more\. People who are free come first\./)).toBeTruthy();
    const names = d.getAllByRole("button", { pressed: false }).map((b) => b.textContent);
    expect(names).toEqual(["Joan Atim · KD005 · Guard", "Brian Wasswa · KD006 · Guard already on a shift", "Peter Ssali · Guard on leave", "Sarah Nakato · KD001 · Supervisor no licence"]);
    expect((d.getByRole("button", { name: /Sarah Nakato/ }) as HTMLButtonElement).disabled).toBe(true);
    expect((d.getByRole("button", { name: /Peter Ssali/ }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(d.getByRole("button", { name: /Joan Atim/ }));
    fireEvent.click(d.getByRole("button", { name: /Brian Wasswa/ }));
    assignAnswer = { created: 1, refused: [{ reason: "Brian Wasswa is already booked" }] };
    fireEvent.click(d.getByRole("button", { name: "Add 2" }));
    await t.settle();
    expect(t.asked("/hr/coverage/assign")[0]?.body).toEqual({ post_shift_id: "x1", day: today, employee_ids: ["e5", "e6"] });
    expect(screen.getByRole("status").textContent).toBe("Put 1 on Main gate. Not added: Brian Wasswa is already booked");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows the reasons as an error when nobody could be put on", async () => {
    const t = await open();
    assignAnswer = { created: 0, refused: [{ reason: "Joan Atim has no valid security guard licence" }, { reason: "Brian Wasswa is on leave" }] };
    fireEvent.click(within(slotRow("Main gate · Night 06:00–18:00")).getByRole("button", { name: "Add somebody" }));
    fireEvent.click(dialog().getByRole("button", { name: /Joan Atim/ }));
    fireEvent.click(dialog().getByRole("button", { name: /Brian Wasswa/ }));
    fireEvent.click(dialog().getByRole("button", { name: "Add 2" }));
    await t.settle();
    expect(dialog().getByRole("alert").textContent).toBe("Joan Atim has no valid security guard licence; Brian Wasswa is on leave");
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("takes somebody off and copies the day forward", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Take Moses Okello off" }));
    await t.settle();
    expect(t.asked("/hr/coverage/sch-e2").map((r) => r.method)).toEqual(["DELETE"]);
    expect(screen.getByRole("status").textContent).toBe("Moses Okello taken off Main gate.");

    fireEvent.click(screen.getAllByRole("button", { name: "Copy to tomorrow" })[0]!);
    const d = dialog();
    expect(d.getByText("The same people on the same posts. Anybody on leave, without a valid licence, or already booked is left out and named.")).toBeTruthy();
    const onto = d.getByLabelText("Onto") as HTMLInputElement;
    const copy = d.getByRole("button", { name: "Copy" }) as HTMLButtonElement;
    fireEvent.change(onto, { target: { value: today } });
    expect(copy.disabled).toBe(true);
    const next = new Date(`${today}T00:00:00Z`);
    next.setUTCDate(next.getUTCDate() + 2);
    fireEvent.change(onto, { target: { value: next.toISOString().slice(0, 10) } });
    fireEvent.click(copy);
    await t.settle();
    expect(t.asked("/hr/coverage/copy")[0]?.body).toEqual({ from_date: today, to_date: next.toISOString().slice(0, 10), days: 1, site_id: null });
    expect(screen.getByRole("status").textContent).toBe("Copied 3 shifts. 1 could not be copied: Peter Ssali is on leave");
  });

  it("points to the sites page when nothing is needed, and refuses a write offline", async () => {
    board = { totals: { required: 0, filled: 0, uncovered_slots: 0, short_slots: 0 }, days: [{ date: today, sites: [] }], employees: [] };
    let t = await open();
    expect(screen.getByText("No posts need anybody on this day")).toBeTruthy();
    expect(screen.getByText("Every post, every shift, and who is standing it.")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Set up sites" }).getAttribute("href")).toBe("/light/people/sites");
    t.view.unmount();

    board = seeded();
    t = await open();
    t.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "Take Moses Okello off" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.page.server.seen.some((r) => r.method === "DELETE")).toBe(false);
  });
});
