// @vitest-environment jsdom
// The fleet page over the scripted server: the sections in their order, the
// period asked again, empty periods, a load failure and the kept copy offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { FleetReport } from "./fleet-logic";

const MONTH: FleetReport = {
  currency: "UGX",
  totals: { revenue_minor: 1_250_000, sales_count: 240, tills: 2, cashiers: 2 },
  anomalies: [{ user_id: "u7", kind: "many_returns", message: "Brian: 14 of 60 sales returned or voided." }],
  tills: [
    { money_location_id: "l1", label: "Cash drawer", sales_count: 180, returns_count: 4, revenue_minor: 1_000_000 },
    { money_location_id: "l2", label: "MTN Mobile Money", sales_count: 60, returns_count: 0, revenue_minor: 250_000 },
  ],
  cashiers: [
    { user_id: "u1", operator_name: "Sarah", sales_count: 180, returns_count: 0, voids_count: 2, revenue_minor: 1_000_000 },
    { user_id: "u7", operator_name: "Brian", sales_count: 60, returns_count: 9, voids_count: 5, revenue_minor: 250_000 },
  ],
  cash_variance: [{ money_location_id: "l1", label: "Cash drawer", shifts: 4, variance_minor: -7_000 }],
};
const EMPTY: FleetReport = {
  currency: "UGX",
  totals: { revenue_minor: 0, sales_count: 0, tills: 0, cashiers: 0 },
  anomalies: [],
  tills: [],
  cashiers: [],
  cash_variance: [],
};

function server(byDays: Record<string, Reply>) {
  return (req: SeenRequest): Reply | undefined => {
    const m = /^\/pos\/fleet\?days=(\d+)$/.exec(req.path);
    return m ? byDays[m[1]!] : undefined;
  };
}

const open = (serve: (req: SeenRequest) => Reply | undefined) => renderPage(() => import("./page"), { path: "/light/fleet", serve });
const headings = () => screen.getAllByRole("heading", { level: 2 }).map((h) => h.textContent);

describe("fleet page", () => {
  it("shows 30 days first with figures, what is worth a look, tills, cashiers and the variance in that order", async () => {
    const p = await open(server({ "30": { status: 200, json: MONTH } }));
    expect(p.asked("/pos/fleet?days=30")).toHaveLength(1);
    expect(screen.getByRole("button", { name: "30 days" }).getAttribute("aria-pressed")).toBe("true");
    expect(headings()).toEqual(["Worth a look", "Tills", "Cashiers", "Cash variance at close"]);
    expect(screen.getByText("240")).toBeTruthy();
    const look = screen.getByRole("region", { name: "Worth a look" });
    expect(within(look).getByText("Brian: 14 of 60 sales returned or voided.")).toBeTruthy();
    expect(within(look).getByText(/These are patterns, not proof/)).toBeTruthy();
    const tills = screen.getByRole("region", { name: "Tills" });
    expect(within(tills).getByText("180 sales · 4 returned")).toBeTruthy();
    expect(within(tills).getByText("60 sales")).toBeTruthy();
    const people = screen.getByRole("region", { name: "Cashiers" });
    expect(within(people).getByText("180 sales · 2 voids")).toBeTruthy();
    expect(within(people).getByText("60 sales · 9 returns · 5 voids")).toBeTruthy();
    const variance = screen.getByRole("region", { name: "Cash variance at close" });
    expect(within(variance).getByText("4 shifts")).toBeTruthy();
    expect(within(variance).queryByText(/^\+/)).toBeNull();
  });

  it("asks again for 7 days and keeps the sections' order; an empty period says so", async () => {
    const p = await open(server({ "30": { status: 200, json: MONTH }, "7": { status: 200, json: EMPTY } }));
    fireEvent.click(screen.getByRole("button", { name: "7 days" }));
    await p.settle();
    expect(p.asked("/pos/fleet?days=7")).toHaveLength(1);
    expect(screen.getByRole("button", { name: "7 days" }).getAttribute("aria-pressed")).toBe("true");
    expect(headings()).toEqual(["Tills", "Cashiers"]);
    expect(screen.getByText("No sales in this period yet.")).toBeTruthy();
    expect(screen.getByText("No cashier activity in this period.")).toBeTruthy();
  });

  it("words a load failure", async () => {
    await open(server({ "30": { status: 500, json: { detail: "The report is being rebuilt." } } }));
    expect(screen.getByRole("alert").textContent).toBe("Couldn’t load the fleet: The report is being rebuilt.");
  });

  it("sends an ended session to sign in instead", async () => {
    await open(server({ "30": { status: 401, json: { detail: "Not signed in" } } }));
    expect(screen.getByRole("alert").textContent).toContain("Sign in");
    expect(screen.queryByText(/Couldn’t load the fleet/)).toBeNull();
  });

  it("offline, shows the copy kept on this computer instead of failing", async () => {
    const p = await open(server({ "30": { status: 200, json: MONTH } }));
    p.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "7 days" }));
    await p.settle();
    fireEvent.click(screen.getByRole("button", { name: "30 days" }));
    await p.settle();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText("180 sales · 4 returned")).toBeTruthy();
  });

  it.each([
    ["an empty answer", {}],
    ["rows missing their figures", { currency: "UGX", tills: [{ label: "Cash drawer" }, null], cashiers: [{ operator_name: "Sarah" }], cash_variance: [{ label: "Cash drawer" }] }],
  ] as Array<[string, unknown]>)("draws the page from %s, with a dash for each missing figure", async (_name, json) => {
    await open(server({ "30": { status: 200, json } }));
    expect(screen.getAllByText("—").length).toBeGreaterThanOrEqual(4);
    expect(headings()).toContain("Tills");
  });

  it("an answer that is not a record is a failed load and is not kept for offline", async () => {
    const p = await open(server({ "30": { status: 200, json: [] } }));
    expect(screen.getByRole("alert").textContent).toBe("Couldn’t load the fleet: Unable to load this data right now.");
    const { readCachedApiData } = await import("@ui/api");
    expect(readCachedApiData("tok", "/pos/fleet?days=30")).toBeNull();
    expect(p.asked("/pos/fleet?days=30")).toHaveLength(1);
  });
});
