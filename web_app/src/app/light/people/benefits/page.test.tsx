// @vitest-environment jsdom
// The benefits page over the scripted server: plans with who is on them and
// the monthly tiles, adding a plan in the base currency, putting somebody on,
// taking them off, a refusal shown in the form, and the empty page.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

let plans: Array<Record<string, unknown>> = [];
let enrollments: Array<Record<string, unknown>> = [];

function serve(req: SeenRequest) {
  if (req.path === "/hr/benefits") {
    const on = enrollments.filter((e) => e.status === "active");
    return {
      status: 200,
      json: {
        summary: { plan_count: plans.length, enrolled_count: new Set(on.map((e) => e.employee_id)).size, employer_monthly_minor: on.length ? [{ currency: "KES", amount_minor: 850000 }] : [], employee_monthly_minor: [] },
        plans,
        enrollments: on,
        employees: [{ employee_id: "e1", employee_name: "Wanjiku Kamau" }, { employee_id: "e2", employee_name: "Otieno Ochieng" }],
      },
    };
  }
  if (req.path === "/businesses/current" || req.path.startsWith("/businesses/")) return { status: 200, json: { id: "b1", name: "Café", base_currency: "KES" } };
  if (req.path === "/hr/benefit-plans") {
    plans.push({ ...(req.body as object), id: "p2", is_active: true });
    return { status: 201, json: plans.at(-1) };
  }
  if (req.path === "/hr/benefit-enrollments") {
    const b = req.body as { employee_id: string; benefit_plan_id: string };
    if (b.employee_id === "e2") return { status: 409, json: { detail: "Otieno Ochieng is already on Medical cover." } };
    return { status: 201, json: {} };
  }
  const one = /^\/hr\/benefit-enrollments\/([^/]+)$/.exec(req.path);
  if (one) {
    enrollments = enrollments.filter((e) => e.id !== one[1]);
    return { status: 200, json: {} };
  }
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  plans = [{ id: "p1", name: "Medical cover", benefit_type: "health", provider_name: "Jubilee", is_active: true, currency: "KES", employer_contribution_minor: 850000, employee_contribution_minor: 0 }];
  enrollments = [{ id: "n1", benefit_plan_id: "p1", employee_id: "e1", employee_name: "Wanjiku Kamau", status: "active" }];
});

const open = () => renderPage(() => import("./page"), { path: "/light/people/benefits", serve });

describe("benefits", () => {
  it("shows each plan with who is on it, and takes somebody off", async () => {
    const t = await open();
    expect(screen.getByText("1 plan · 1 person on one")).toBeTruthy();
    expect(screen.getByText("You pay, a month")).toBeTruthy();
    expect(screen.getByText("health · Jubilee")).toBeTruthy();
    const footer = screen.getByText(/does not post to your books on its own/);
    expect(within(footer).getByRole("link", { name: "Pay" }).getAttribute("href")).toContain("/light/payroll");
    fireEvent.click(screen.getByRole("button", { name: "Take Wanjiku Kamau off Medical cover" }));
    await t.settle();
    const sent = t.asked("/hr/benefit-enrollments/n1")[0]!;
    expect(sent.method).toBe("PATCH");
    expect(sent.body).toMatchObject({ status: "ended" });
    expect(screen.getByRole("status").textContent).toBe("Wanjiku Kamau taken off Medical cover.");
    expect(screen.queryByText("You pay, a month")).toBeNull();
  });

  it("adds a plan in the business's currency, and shows a refusal to put somebody on inside the form", async () => {
    const t = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "New plan" })[0]!);
    await t.settle();
    const d = within(screen.getByRole("dialog", { name: "Add a benefit plan" }));
    fireEvent.change(d.getByLabelText("Call it"), { target: { value: "Staff lunch" } });
    fireEvent.change(d.getByLabelText("What kind"), { target: { value: "meals" } });
    fireEvent.change(d.getByLabelText("You pay (KES)"), { target: { value: "3000" } });
    fireEvent.click(d.getByRole("button", { name: "Add it" }));
    await t.settle();
    expect(t.asked("/hr/benefit-plans")[0]?.body).toEqual({ name: "Staff lunch", benefit_type: "meals", provider_name: null, currency: "KES", employer_contribution_minor: 300000, employee_contribution_minor: 0 });
    expect(screen.getByRole("status").textContent).toBe("Plan added.");

    fireEvent.click(within(screen.getByText("Medical cover").closest("li")!).getByRole("button", { name: "Put somebody on" }));
    const e = within(screen.getByRole("dialog", { name: "Put somebody on Medical cover" }));
    expect((e.getByLabelText("Who") as HTMLSelectElement).value).toBe("e2");
    fireEvent.click(e.getByRole("button", { name: "Put them on" }));
    await t.settle();
    expect(e.getByRole("alert").textContent).toBe("Otieno Ochieng is already on Medical cover.");
  });

  it("says when everybody is on a plan, and offers a first plan on an empty page", async () => {
    enrollments.push({ id: "n2", benefit_plan_id: "p1", employee_id: "e2", employee_name: "Otieno Ochieng", status: "active" });
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Put somebody on" }));
    expect(screen.getByText("Everybody is already on it.")).toBeTruthy();
    t.view.unmount();
    plans = [];
    await open();
    expect(screen.getByText("No benefit plans yet")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Add a plan" })).toBeTruthy();
  });
});
