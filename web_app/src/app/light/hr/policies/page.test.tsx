// @vitest-environment jsdom
// The console's policies view over the scripted server: the leave calendar.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import { addMonths, monthOf, monthTitle } from "../console-calendar-logic";
import { consoleWorkspace, today } from "../console-a-fixture";

function serve(req: SeenRequest) {
  if (req.path === "/hr/workspace") return { status: 200, json: consoleWorkspace() };
  if (req.path === "/hr/access") return { status: 200, json: { items: [] } };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

describe("the leave calendar", () => {
  it("shows this month's days with their items, the legend, and moves with Prev and Next", async () => {
    await renderPage(() => import("./page"), { path: "/light/hr/policies", serve });
    const cal = within(screen.getByRole("region", { name: "Leave calendar" }));
    const month = monthOf(today);
    expect(cal.getByText(monthTitle(month))).toBeTruthy();
    expect(cal.getAllByRole("columnheader").map((h) => h.textContent)).toEqual(["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]);
    // today: Moses's pending leave, Peter's approved sick day and Sarah's attendance; Sarah's rejected leave is left out
    const cell = within(cal.getByRole("cell", { name: today }));
    expect(cell.getByText("3 items")).toBeTruthy();
    expect(["Peter · Sick", "Moses · Annual", "Sarah · Present"].every((t) => cell.queryByText(t))).toBe(true);
    expect(cell.queryByText("Sarah · Annual")).toBeNull();
    expect(cal.getByRole("list", { name: "Legend" }).textContent).toBe("Approved leavePending leaveAttendance posted");
    fireEvent.click(cal.getByRole("button", { name: "Next" }));
    expect(cal.getByText(monthTitle(addMonths(month, 1)))).toBeTruthy();
    expect(cal.queryByRole("cell", { name: today })).toBeNull();
    fireEvent.click(cal.getByRole("button", { name: "Prev" }));
    fireEvent.click(cal.getByRole("button", { name: "Prev" }));
    expect(cal.getByText(monthTitle(addMonths(month, -1)))).toBeTruthy();
  });
});
