// @vitest-environment jsdom
// The roster over the scripted server: the week's table with leave shaded,
// moving to the next week, a shift added from a cell's "+", a shift dragged
// to another person and day (and a refused move reloading), a swap approved,
// a write refused offline and the page with nobody on the books.
import { fireEvent, render, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { addDays } from "@web/lib/page-helpers";
import { renderPage } from "@web/lib/page-kit/test-support";
import { addLabel, mondayOf, rosterPath } from "./roster-logic";

const monday = mondayOf(new Date());
const day = (i: number) => addDays(monday, i);
let employees: Array<Record<string, unknown>> = [];
let shifts: Array<Record<string, unknown>> = [];
let refuseMove = false;

function serve(req: SeenRequest) {
  if (req.path.startsWith("/hr/roster?")) {
    return {
      status: 200,
      json: {
        employees,
        shifts,
        away: [{ employee_id: "e2", start_on: `${day(1)}T00:00:00`, end_on: `${day(2)}T23:59:59` }],
        swaps: [{ id: "w1", employee_name: "Brian Wasswa", target_employee_name: "Sarah Nakato", shift_label: "Morning", reason: "Exam on Saturday" }],
      },
    };
  }
  if (req.path === "/hr/shift-schedules" && req.method === "POST") {
    const b = req.body as Record<string, unknown>;
    shifts.push({ id: `n${shifts.length}`, ...b });
    return { status: 201, json: shifts.at(-1) };
  }
  const one = /^\/hr\/shift-schedules\/([^/]+)$/.exec(req.path);
  if (one && req.method === "PATCH") {
    if (refuseMove) return { status: 409, json: { detail: "Amina Auma is not on the books." } };
    const s = shifts.find((x) => x.id === one[1])!;
    Object.assign(s, req.body as object);
    return { status: 200, json: s };
  }
  if (req.path === "/hr/shift-swaps/w1/approved") return { status: 200, json: { id: "w1", status: "approved" } };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  refuseMove = false;
  employees = [
    { employee_id: "e1", employee_name: "Sarah Nakato", role_title: "Supervisor", department_name: "Shop floor" },
    { employee_id: "e2", employee_name: "Peter Ssali", role_title: null, department_name: "Stores" },
  ];
  shifts = [
    { id: "s1", employee_id: "e1", shift_date: `${day(0)}T08:00:00`, shift_label: "Morning", location_label: "Main shop" },
    { id: "s2", employee_id: "e2", shift_date: `${day(1)}T08:00:00`, shift_label: "Late", location_label: null },
    { id: "s3", employee_id: "e1", shift_date: `${day(7)}T08:00:00`, shift_label: "Next week", location_label: null },
  ];
});

const open = () => renderPage(() => import("./page"), { path: "/light/people/roster", serve });
const rowOf = (name: string) => screen.getByRole("rowheader", { name: new RegExp(name) }).closest("tr")!;
const cellsOf = (name: string) => within(rowOf(name)).getAllByRole("cell");

describe("roster", () => {
  it("shows the week by person and day, leave shaded, and moves to the next week", async () => {
    const t = await open();
    expect(t.asked(/^\/hr\/roster/)[0]!.path).toBe(rosterPath(monday));
    expect(screen.getByText("2 shifts this week.")).toBeTruthy();
    expect(rowOf("Sarah Nakato").textContent).toContain("Supervisor");
    expect(rowOf("Peter Ssali").textContent).toContain("Stores");
    expect(cellsOf("Sarah Nakato")[0]!.textContent).toContain("MorningMain shop");
    const peter = cellsOf("Peter Ssali");
    expect(peter[1]!.className).toContain("vek-roster-away");
    expect(within(peter[1]!).getByText("On leave")).toBeTruthy();
    expect(within(peter[2]!).getByText("On leave")).toBeTruthy();
    expect(peter[3]!.className).not.toContain("away");
    expect(screen.queryByText("Next week")).toBeNull();
    expect(screen.getByText(/^Drag a shift to another day or another person — or use/).textContent).toBe(
      "Drag a shift to another day or another person — or use Move, which works on a phone. A shaded cell means that person is on approved leave.",
    );

    fireEvent.click(screen.getByRole("button", { name: "Next week →" }));
    await t.settle();
    expect(t.asked(/^\/hr\/roster/).at(-1)!.path).toBe(rosterPath(day(7)));
    expect(screen.getByText("Next week")).toBeTruthy();
    expect(screen.getByText("1 shift this week.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "This week" }));
    await t.settle();
    expect(screen.getByText("2 shifts this week.")).toBeTruthy();
  });

  it("adds a shift from a cell's +, with the person and day already chosen", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: addLabel("Peter Ssali", day(6)) }));
    const d = within(screen.getByRole("dialog", { name: "Add shift" }));
    expect(d.getByText(/^Peter Ssali/)).toBeTruthy();
    fireEvent.change(d.getByLabelText("Call it"), { target: { value: "S" } });
    expect((d.getByRole("button", { name: "Add it" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(d.getByLabelText("Call it"), { target: { value: "Stocktake" } });
    fireEvent.change(d.getByLabelText("From"), { target: { value: "06:00" } });
    fireEvent.change(d.getByLabelText("Until"), { target: { value: "14:00" } });
    fireEvent.change(d.getByLabelText("Where (optional)"), { target: { value: "Back store" } });
    fireEvent.click(d.getByRole("button", { name: "Add it" }));
    await t.settle();
    expect(t.asked("/hr/shift-schedules")[0]!.body).toEqual({
      employee_id: "e2", shift_date: `${day(6)}T06:00:00`, start_at: `${day(6)}T06:00:00`, end_at: `${day(6)}T14:00:00`,
      shift_label: "Stocktake", location_label: "Back store", status: "scheduled", note: null,
    });
    expect(screen.getByRole("status").textContent).toBe("Shift added.");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(cellsOf("Peter Ssali")[6]!.textContent).toContain("Stocktake");
  });

  it("shows an add's notice in the week bar, so the page keeps its height when the notice goes", async () => {
    const t = await open();
    const grid = document.querySelector(".vek-roster-box")!;
    const above = () => {
      const out: Element[] = [];
      for (let e = grid.previousElementSibling; e; e = e.previousElementSibling) out.push(e);
      return out;
    };
    const before = above();
    fireEvent.click(screen.getByRole("button", { name: addLabel("Sarah Nakato", day(3)) }));
    fireEvent.click(within(screen.getByRole("dialog", { name: "Add shift" })).getByRole("button", { name: "Add it" }));
    await t.settle();
    const notice = screen.getByRole("status");
    expect(notice.textContent).toBe("Shift added.");
    expect(notice.closest(".vek-roster-week")).not.toBeNull();
    expect(above()).toEqual(before);
  });

  it("keeps the move menu of a shift just added open through a scroll made before it opened", async () => {
    const t = await open();
    const { MenuProvider } = await import("@ui/shared/menus");
    render(<MenuProvider />);
    fireEvent.click(screen.getByRole("button", { name: addLabel("Peter Ssali", day(6)) }));
    const d = within(screen.getByRole("dialog", { name: "Add shift" }));
    fireEvent.change(d.getByLabelText("Call it"), { target: { value: "Stocktake" } });
    fireEvent.click(d.getByRole("button", { name: "Add it" }));
    await t.settle();
    fireEvent.click(within(cellsOf("Peter Ssali")[6]!).getByRole("button", { name: /^Move: Stocktake/ }));
    expect(screen.getByRole("menu", { name: "To whom, and which day" })).toBeTruthy();
    // the click's own scroll into view arrives with the next frame
    fireEvent.scroll(window);
    await t.settle();
    expect(screen.getByRole("menu", { name: "To whom, and which day" })).toBeTruthy();
    await new Promise<void>((r) => requestAnimationFrame(() => r()));
    // a scroll after it opened still closes it
    fireEvent.scroll(window);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("moves a dragged shift to another person and day, and reloads when a move is refused", async () => {
    const t = await open();
    const chip = within(cellsOf("Sarah Nakato")[0]!).getByText("Morning").closest("[draggable]")!;
    const data = new Map<string, string>();
    const dataTransfer = { setData: (k: string, v: string) => data.set(k, v), getData: (k: string) => data.get(k) ?? "" };
    fireEvent.dragStart(chip, { dataTransfer });
    fireEvent.dragOver(cellsOf("Peter Ssali")[4]!, { dataTransfer });
    fireEvent.drop(cellsOf("Peter Ssali")[4]!, { dataTransfer });
    await t.settle();
    expect(t.asked("/hr/shift-schedules/s1")[0]!.body).toEqual({ employee_id: "e2", shift_date: `${day(4)}T08:00:00` });
    expect(screen.getByRole("status").textContent).toBe("Morning moved to Peter Ssali, Friday.");
    expect(cellsOf("Peter Ssali")[4]!.textContent).toContain("Morning");

    refuseMove = true;
    const loads = t.asked(/^\/hr\/roster/).length;
    const late = within(cellsOf("Peter Ssali")[1]!).getByText("Late").closest("[draggable]")!;
    fireEvent.dragStart(late, { dataTransfer });
    fireEvent.drop(cellsOf("Sarah Nakato")[1]!, { dataTransfer });
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("Amina Auma is not on the books.");
    expect(t.asked(/^\/hr\/roster/).length).toBeGreaterThan(loads);
  });

  it("approves a swap, and refuses a write offline", async () => {
    const t = await open();
    const swaps = within(screen.getByRole("region", { name: "Swaps waiting" }));
    expect(swaps.getByText("Brian Wasswa → Sarah Nakato")).toBeTruthy();
    expect(swaps.getByText("Morning · Exam on Saturday")).toBeTruthy();
    fireEvent.click(swaps.getByRole("button", { name: "Approve" }));
    await t.settle();
    expect(t.asked("/hr/shift-swaps/w1/approved")[0]!.body).toEqual({ response_note: null });
    expect(screen.getByRole("status").textContent).toBe("Swap approved.");

    t.page.online.value = false;
    fireEvent.click(screen.getAllByRole("button", { name: "Add shift" })[0]!);
    const d = within(screen.getByRole("dialog", { name: "Add shift" }));
    fireEvent.click(d.getByRole("button", { name: /Sarah Nakato/ }));
    fireEvent.click(d.getByRole("button", { name: "Add it" }));
    await t.settle();
    expect(d.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.asked("/hr/shift-schedules")).toEqual([]);
  });

  it("says there is nobody to roster", async () => {
    employees = [];
    await open();
    expect(screen.getByText("Nobody to roster")).toBeTruthy();
    expect(screen.getByText("A roster needs people. Put your staff in and come back.")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Open the people sheet" })).toBeTruthy();
  });
});
