// @vitest-environment jsdom
// Joining and leaving over the scripted server: the heading, the built-in
// notice, people with their steps (a tick and a refused tick), the empty
// sections, writing a checklist, and giving one to somebody.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

let answer: Record<string, unknown> = {};
let refuse = false;

function serve(req: SeenRequest) {
  if (req.path === "/hr/onboarding") return { status: 200, json: answer };
  if (req.method !== "GET") return refuse ? { status: 422, json: { detail: "Write a leaving checklist first." } } : { status: 200, json: {} };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  refuse = false;
  answer = {
    summary: { joining_count: 1, leaving_count: 1, using_defaults: true },
    joining: [{
      employee_id: "e6", employee_name: "Brian Wasswa", role_title: "Shop assistant", hire_date: "2026-01-29T00:00:00Z", confirmation_status: "probation", offboarding_started_at: null,
      done_count: 1, total_count: 2, steps: [{ id: "s1", title: "Sign the contract", status: "completed", due_at: null }, { id: "s2", title: "Issue a uniform", status: "pending", due_at: "2026-03-12T09:00:00Z" }],
    }],
    leaving: [{ employee_id: "e7", employee_name: "Amina Auma", role_title: null, hire_date: null, confirmation_status: "confirmed", offboarding_started_at: "2026-03-01T00:00:00Z", done_count: 0, total_count: 0, steps: [] }],
    templates: [],
    job_roles: [{ id: "r1", title: "Cashier" }],
    employees: [{ id: "e6", name: "Brian Wasswa" }, { id: "e2", name: "Moses Okello" }],
  };
});

const open = () => renderPage(() => import("./page"), { path: "/light/people/onboarding", serve });
const section = (name: string) => within(screen.getByRole("region", { name }));

describe("Joining and leaving", () => {
  it("shows who is settling in and leaving with their steps, and ticks one", async () => {
    const t = await open();
    expect(screen.getByText("1 settling in · 1 on the way out")).toBeTruthy();
    expect(screen.getByText(/new hires get the built-in one/)).toBeTruthy();
    const brian = within(section("Settling in").getByRole("listitem", { name: "Brian Wasswa" }));
    expect(brian.getByText("Shop assistant · started Jan 29, 2026 · on probation")).toBeTruthy();
    expect(brian.getByText("1/2")).toBeTruthy();
    expect(brian.getByText("by Mar 12, 2026")).toBeTruthy();
    const amina = within(section("On the way out").getByRole("listitem", { name: "Amina Auma" }));
    expect(amina.getByText("No role set · leaving since Mar 1, 2026")).toBeTruthy();
    expect(amina.getByText("No steps yet.")).toBeTruthy();
    expect(screen.getByText("None written. New hires get the built-in list until you write one.")).toBeTruthy();
    fireEvent.click(brian.getByRole("checkbox", { name: /Issue a uniform/ }));
    await t.settle();
    expect(t.asked("/hr/checklist-items/s2")[0]!.body).toEqual({ status: "completed" });
    refuse = true;
    fireEvent.click(brian.getByRole("checkbox", { name: /Sign the contract/ }));
    await t.settle();
    expect(t.asked("/hr/checklist-items/s1")[0]!.body).toEqual({ status: "pending" });
    expect(screen.getByRole("alert").textContent).toBe("Write a leaving checklist first.");
  });

  it("says when nobody is joining or leaving", async () => {
    answer = { ...answer, summary: { joining_count: 0, leaving_count: 0, using_defaults: false }, joining: [], leaving: [], employees: [] };
    await open();
    expect(screen.getByText("Getting somebody started, and getting them out properly.")).toBeTruthy();
    expect(section("Settling in").getByText("Nobody is joining")).toBeTruthy();
    expect(section("On the way out").getByText("Nobody is leaving")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Give somebody a checklist" })).toBeNull();
    expect(screen.queryByText(/built-in one/)).toBeNull();
  });

  it("writes a checklist for one role with steps reordered by the arrows", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Write your own" }));
    const dialog = within(screen.getByRole("dialog", { name: "New checklist" }));
    fireEvent.change(dialog.getByPlaceholderText("New shop assistant"), { target: { value: "Till staff" } });
    fireEvent.change(dialog.getByLabelText("Who gets it"), { target: { value: "r1" } });
    fireEvent.change(dialog.getByRole("textbox", { name: "Step 1" }), { target: { value: "Uniform" } });
    fireEvent.click(dialog.getByRole("button", { name: "Add another step" }));
    fireEvent.change(dialog.getByRole("textbox", { name: "Step 2" }), { target: { value: "Till training" } });
    fireEvent.change(dialog.getByRole("textbox", { name: "Days after starting, step 2" }), { target: { value: "1234" } });
    fireEvent.click(dialog.getByRole("button", { name: "Move step 2 up" }));
    fireEvent.click(dialog.getByRole("button", { name: "Save it" }));
    await t.settle();
    expect(t.asked("/hr/checklist-templates")[0]!.body).toEqual({
      template_id: null, name: "Till staff", applies_to: "onboarding", job_role_id: "r1",
      items: [{ title: "Till training", due_days_after_start: 123 }, { title: "Uniform", due_days_after_start: null }],
    });
    expect(screen.getByText("Checklist saved. Everybody hired from now on gets it.")).toBeTruthy();
  });

  it("gives a leaving checklist to somebody already on the books", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Give somebody a checklist" }));
    const dialog = within(screen.getByRole("dialog", { name: "Give somebody a checklist" }));
    fireEvent.change(dialog.getByLabelText("Who"), { target: { value: "e2" } });
    fireEvent.change(dialog.getByLabelText("Which one"), { target: { value: "offboarding" } });
    fireEvent.click(dialog.getByRole("button", { name: "Give it to them" }));
    await t.settle();
    expect(t.asked("/hr/employees/e2/apply-checklist")[0]!.body).toEqual({ applies_to: "offboarding" });
    expect(screen.getByText("Checklist given.")).toBeTruthy();
  });
});
