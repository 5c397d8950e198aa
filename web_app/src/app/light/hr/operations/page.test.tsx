// @vitest-environment jsdom
// The console's operations view over the scripted server: the leave queue and
// its threads, the self-service preview, location coverage, shift planning,
// and benefits and reviews.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import { consoleWorkspace } from "../console-a-fixture";

let comments: unknown[] = [];
let failThread = false;
let failSelf = false;
const amina = { display_name: "Amina Nakato", email: "amina@shop.ug" };

function serve(req: SeenRequest) {
  if (req.path === "/hr/workspace") return { status: 200, json: consoleWorkspace() };
  if (req.path === "/hr/access") return { status: 200, json: { items: [] } };
  if (req.path === "/hr/leave/lv1/thread") return failThread ? { status: 500, json: { detail: "down" } } : { status: 200, json: { comments } };
  if (req.path === "/hr/leave/lv1/thread/comments" && req.method === "POST") {
    const b = req.body as { body: string };
    comments = [...comments, { id: `c${comments.length + 1}`, author: amina, body: b.body, comment_type: "standard", created_at: "2026-03-10T09:00:00Z" }];
    return { status: 201, json: { comments } };
  }
  if (req.path === "/hr/employees/e2/self-service")
    return failSelf
      ? { status: 500, json: { detail: "down" } }
      : {
          status: 200,
          json: {
            employee: { id: "e2", full_name: "Moses Okello", role_title: null, department_name: "Shop floor" },
            leave_balances: [{ leave_type: "annual", available_days: 18, annual_days: 21 }],
            benefit_enrollments: [],
            performance_reviews: [{ id: "pr1", status: "completed" }],
            documents: [{ id: "d1" }, { id: "d2" }],
            checklist_items: [],
          },
        };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);
beforeEach(() => {
  comments = [];
  failThread = false;
  failSelf = false;
});

const open = () => renderPage(() => import("./page"), { path: "/light/hr/operations", serve });
const region = (name: string) => within(screen.getByRole("region", { name }));

describe("the leave queue", () => {
  it("opens a request's thread, posts a comment with Enter and closes it again", async () => {
    const t = await open();
    const queue = region("Leave queue");
    // only the waiting request is in the queue
    expect(queue.getAllByRole("listitem").map((li) => li.getAttribute("aria-label"))).toEqual(["Moses Okello · Annual leave"]);
    fireEvent.click(queue.getByRole("button", { name: "Discuss" }));
    expect(queue.getByText("Loading thread…")).toBeTruthy();
    await t.settle();
    expect(queue.getByText("No comments yet.")).toBeTruthy();
    const box = queue.getByPlaceholderText("Add a comment…");
    expect((queue.getByRole("button", { name: "Post" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(box, { target: { value: "  Who covers the till?  " } });
    fireEvent.submit(box.closest("form")!);
    await t.settle();
    expect(t.page.server.seen.filter((r) => r.method === "POST").map((r) => [r.path, r.body])).toEqual([["/hr/leave/lv1/thread/comments", { body: "Who covers the till?", comment_type: "standard" }]]);
    expect(queue.getByText("Who covers the till?")).toBeTruthy();
    expect(queue.getByText("Amina Nakato")).toBeTruthy();
    expect((box as HTMLInputElement).value).toBe("");
    fireEvent.click(queue.getByRole("button", { name: "Close thread" }));
    expect(queue.queryByText("Who covers the till?")).toBeNull();
    expect(queue.getByRole("button", { name: "Discuss" })).toBeTruthy();
  });

  it("says when the thread could not load, and refuses a comment offline", async () => {
    failThread = true;
    const t = await open();
    const queue = region("Leave queue");
    fireEvent.click(queue.getByRole("button", { name: "Discuss" }));
    await t.settle();
    expect(queue.getByRole("alert").textContent).toBe("Unable to load this thread.");
    t.page.online.value = false;
    fireEvent.change(queue.getByPlaceholderText("Add a comment…"), { target: { value: "Noted" } });
    fireEvent.click(queue.getByRole("button", { name: "Post" }));
    await t.settle();
    expect(queue.getAllByRole("alert").map((a) => a.textContent)).toContain("You are offline. This needs a connection — try again when you are back online.");
    expect(t.page.server.seen.filter((r) => r.method === "POST")).toEqual([]);
  });
});

describe("the self-service preview", () => {
  it("shows what the chosen person sees, and says when it could not load", async () => {
    const t = await open();
    const preview = region("Employee self-service preview");
    fireEvent.change(preview.getByLabelText("Preview employee"), { target: { value: "e2" } });
    await t.settle();
    expect(preview.getByText("Moses Okello", { selector: "strong" })).toBeTruthy();
    expect(preview.getByText("Team member · Shop floor")).toBeTruthy();
    expect(preview.getByText("Annual · 18 / 21 days")).toBeTruthy();
    expect(preview.getAllByRole("term").map((d) => `${d.textContent} ${d.nextElementSibling?.textContent}`)).toEqual(["Benefits 0", "Reviews 1", "Documents 2", "Checklist 0"]);
    t.view.unmount();

    failSelf = true;
    const again = await open();
    const p2 = region("Employee self-service preview");
    fireEvent.change(p2.getByLabelText("Preview employee"), { target: { value: "e2" } });
    await again.settle();
    expect(p2.getByRole("alert").textContent).toBe("Unable to load self-service preview.");
  });
});

describe("the schedule and planning blocks", () => {
  it("lists location coverage, the coming week, and benefits and reviews; Schedule shift opens its form", async () => {
    await open();
    expect(within(screen.getByRole("list", { name: "Location coverage" })).getAllByRole("listitem").map((li) => li.textContent)).toEqual([
      "Kampala Road12 shifts • 3 people • 1 pending leave",
      "Stores yard1 shift • 1 person • 0 pending leave",
    ]);
    const planning = region("Shift planning");
    const days = planning.getAllByRole("listitem").map((li) => li.lastChild?.textContent);
    expect(days).toHaveLength(7);
    expect(days.slice(0, 2)).toEqual(["No shifts planned", "2 shifts · 2 people"]);
    const benefits = region("Benefits and reviews");
    expect(benefits.getByText("Medical cover")).toBeTruthy();
    expect(benefits.getByText("1 enrolled")).toBeTruthy();
    expect(benefits.getByText("0 draft · 0 shared · 1 completed")).toBeTruthy();
    fireEvent.click(planning.getByRole("button", { name: "Schedule shift" }));
    expect(screen.getByRole("dialog", { name: "Schedule shift" })).toBeTruthy();
  });

  it("keeps the queue, planning and the preview to the department in scope", async () => {
    const t = await open();
    fireEvent.change(region("Employee self-service preview").getByLabelText("Preview employee"), { target: { value: "e2" } });
    await t.settle();
    expect(region("Employee self-service preview").getByText("Team member · Shop floor")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Department scope"), { target: { value: "d2" } });
    // Moses is not in Stores: his preview goes with him
    expect(region("Employee self-service preview").queryByText("Team member · Shop floor")).toBeNull();
    expect(region("Leave queue").getByText("No leave requests waiting.")).toBeTruthy();
    expect(region("Shift planning").getAllByRole("listitem")[1]!.lastChild?.textContent).toBe("1 shift · 1 person");
    expect(region("Benefits and reviews").getByText("No active benefit enrolments.")).toBeTruthy();
  });
});
