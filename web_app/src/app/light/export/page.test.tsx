// @vitest-environment jsdom
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const jobs = [
  { id: "j3", export_type: "invoices_csv", status: "failed", filename: "invoices-2026-03-02.csv", created_at: "2026-03-02T09:00:00Z", row_count: null, filters: {} },
  { id: "j2", export_type: "transactions_csv", status: "completed", filename: "transactions-2026-03-03.csv", created_at: "2026-03-03T08:00:00Z", row_count: 1200, filters: { transaction_type: "income", money_location_id: "cash" } },
  { id: "j1", export_type: "customers_csv", status: "completed", filename: "customers.csv", created_at: "2026-02-20T08:00:00Z", row_count: 4, filters: { include_inactive: true } },
];
const schedules = [{ id: "s1", label: "Monday summary", export_type: "weekly_summary_txt", cadence: "weekly", delivery_channel: "email", recipient_email: null, next_run_at: "2026-03-09T06:00:00Z", is_active: true }];
const locations = [{ id: "cash", label: "Cash drawer", type: "cash", currency: "UGX" }];

function serve(over: Record<string, (req: SeenRequest) => Reply> = {}) {
  return (req: SeenRequest): Reply | undefined => {
    const key = `${req.method} ${req.path}`;
    if (over[key]) return over[key]!(req);
    if (key === "GET /exports/jobs") return { status: 200, json: jobs };
    if (key === "GET /exports/schedules") return { status: 200, json: schedules };
    if (key === "GET /businesses/balances") return { status: 200, json: { locations } };
    if (key === "POST /exports/jobs") return { status: 201, json: { ...jobs[1], id: "j4" } };
    if (key === "POST /exports/schedules") return { status: 201, json: schedules[0] };
    if (key === "POST /share-links") return { status: 201, json: { url: "https://share.example/w/abc" } };
    return undefined;
  };
}

const open = (path = "/light/export", s = serve()) => renderPage(() => import("./page"), { path, serve: s });
const historyRows = () => [...document.querySelectorAll(".vek-ex-jobs li")] as HTMLElement[];

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it("shows the figures, the history with its filters and the schedules; a file not completed cannot be downloaded", async () => {
  vi.useFakeTimers({ toFake: ["Date"], now: new Date("2026-03-03T12:00:00Z") });
  await open();
  const figures = [...document.querySelectorAll(".vek-ex-figure")].map((f) => f.textContent);
  expect(figures).toEqual(["Files prepared3", "Completed2", "Today1", "Rows exported1,204"]);
  expect(screen.getByText("3 files prepared")).toBeTruthy();
  const [failed, income] = historyRows();
  expect(within(failed!).getByText("failed")).toBeTruthy();
  expect((within(failed!).getByRole("button", { name: "Download" }) as HTMLButtonElement).disabled).toBe(true);
  expect(within(income!).getByText("Ready")).toBeTruthy();
  expect(within(income!).getByText("Direction: Money in, Account: Cash drawer")).toBeTruthy();
  expect((within(income!).getByRole("button", { name: "Download" }) as HTMLButtonElement).disabled).toBe(false);
  expect(screen.getByText("Monday summary")).toBeTruthy();
  expect(screen.getByText("→ owner email")).toBeTruthy();
}, 30_000);

it("prepares a customers file with every filter sent and only the type's own fields shown", async () => {
  const t = await open();
  expect(screen.getByText("Review status")).toBeTruthy();
  fireEvent.click(screen.getByRole("radio", { name: /Customers/ }));
  expect(screen.queryByText("Review status")).toBeNull();
  expect(screen.getByText("Include inactive records")).toBeTruthy();
  fireEvent.click(screen.getByRole("button", { name: "Download customers" }));
  await t.settle();
  expect(t.asked("/exports/jobs").filter((r) => r.method === "POST")[0]!.body).toEqual({
    export_type: "customers_csv", range_key: "30d", review_status: null, transaction_type: null, money_location_id: null,
    supplier_name: null, date_from: null, date_to: null, include_inactive: false, limit: 250,
  });
  expect(t.asked("/exports/jobs").filter((r) => r.method === "GET").length).toBeGreaterThanOrEqual(2);
  fireEvent.click(screen.getByRole("button", { name: "Reset" }));
  expect(screen.getByRole("button", { name: "Download transactions" })).toBeTruthy();
}, 30_000);

it("shows a refused or offline job in the dismissable error line", async () => {
  await open("/light/export", serve({ "POST /exports/jobs": () => ({ status: 500, json: {} }) }));
  fireEvent.click(screen.getByRole("button", { name: "Download transactions" }));
  expect(await screen.findByText("Unable to prepare this export.")).toBeTruthy();
  fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
  expect(screen.queryByText("Unable to prepare this export.")).toBeNull();
}, 30_000);

it("a refusal with a reason still reads the page's own sentence", async () => {
  await open("/light/export", serve({ "POST /exports/jobs": () => ({ status: 422, json: { detail: "job_type invalid" } }) }));
  fireEvent.click(screen.getByRole("button", { name: "Download transactions" }));
  expect(await screen.findByText("Unable to prepare this export.")).toBeTruthy();
  expect(screen.queryByText("job_type invalid")).toBeNull();
}, 30_000);

it("refuses a job offline: it is never kept for later", async () => {
  const t = await open("/light/export", serve({ "POST /exports/jobs": () => "network-error" }));
  fireEvent.click(screen.getByRole("button", { name: "Download transactions" }));
  expect(await screen.findByText(/You are offline\. This needs a connection/)).toBeTruthy();
  expect(t.page.server.writes().length).toBe(1);
}, 30_000);

it("saves a schedule without a label as the type's schedule, by e-mail when chosen", async () => {
  const t = await open();
  fireEvent.click(screen.getByRole("button", { name: "Schedule recurring delivery" }));
  const dialog = screen.getByRole("dialog");
  expect(within(dialog).getByPlaceholderText("Transactions schedule")).toBeTruthy();
  fireEvent.change(within(dialog).getByDisplayValue("In-app notification"), { target: { value: "email" } });
  fireEvent.change(within(dialog).getByPlaceholderText("Recipient email address"), { target: { value: "books@okello.ug" } });
  fireEvent.click(within(dialog).getByRole("button", { name: "Save weekly schedule" }));
  await t.settle();
  expect(t.asked("/exports/schedules").find((r) => r.method === "POST")!.body).toMatchObject({
    label: "Transactions schedule", cadence: "weekly", delivery_channel: "email", recipient_email: "books@okello.ug", export_type: "transactions_csv", range_key: "30d",
  });
  expect(screen.queryByRole("dialog")).toBeNull();
}, 30_000);

it("runs, pauses and reports a schedule that could not be run", async () => {
  const t = await open("/light/export", serve({
    "POST /exports/schedules/s1/run": () => ({ status: 500, json: {} }),
    "POST /exports/schedules/s1/toggle?is_active=false": () => ({ status: 200, json: { ...schedules[0], is_active: false } }),
  }));
  fireEvent.click(screen.getByRole("button", { name: "Pause" }));
  await t.settle();
  expect(t.asked("/exports/schedules/s1/toggle?is_active=false")).toHaveLength(1);
  fireEvent.click(screen.getByRole("button", { name: "Run" }));
  expect(await screen.findByText("Unable to run this schedule now.")).toBeTruthy();
}, 30_000);

it("downloads a prepared file under its name with the bearer header, and says when the server refuses", async () => {
  const t = await open();
  const seen: Array<[string, Record<string, string>]> = [];
  let ok = true;
  vi.stubGlobal("fetch", async (url: string, init: { headers: Record<string, string> }) => {
    seen.push([url, init.headers]);
    return new Response(ok ? "a,b\n" : "{}", { status: ok ? 200 : 500 });
  });
  const saved: string[] = [];
  vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: () => "blob:x", revokeObjectURL: () => {} }));
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    saved.push(this.download);
  });
  fireEvent.click(within(historyRows()[1]!).getByRole("button", { name: "Download" }));
  await t.settle();
  expect(seen[0]).toEqual(["/v1/exports/jobs/j2/download", { Authorization: "Bearer tok" }]);
  expect(saved).toEqual(["transactions-2026-03-03.csv"]);
  ok = false;
  fireEvent.click(within(historyRows()[1]!).getByRole("button", { name: "Download" }));
  expect(await screen.findByText("Unable to download this file right now.")).toBeTruthy();
}, 30_000);

it("makes a read-only weekly link for the chosen hours", async () => {
  const t = await open();
  fireEvent.change(screen.getByDisplayValue("24h"), { target: { value: "48" } });
  fireEvent.click(screen.getByRole("button", { name: "Create share link" }));
  await t.settle();
  expect(t.asked("/share-links")[0]!.body).toEqual({ scope: "weekly_summary", expires_in_hours: 48 });
  expect(screen.getByText("✓ Link ready — expires in 48h")).toBeTruthy();
  expect(screen.getByText("https://share.example/w/abc")).toBeTruthy();
}, 30_000);

it("says so when nothing was prepared or scheduled yet", async () => {
  await open("/light/export", serve({ "GET /exports/jobs": () => ({ status: 200, json: [] }), "GET /exports/schedules": () => ({ status: 200, json: [] }) }));
  expect(screen.getByText("No files yet")).toBeTruthy();
  expect(screen.getByText("Select a type above and click Download to prepare your first export.")).toBeTruthy();
  expect(screen.getByText("No recurring plans yet.")).toBeTruthy();
  expect(screen.getByText("Recent prepared files")).toBeTruthy();
}, 30_000);

it("shows the load error for your exports and leaves no placeholder rows behind", async () => {
  await open("/light/export", serve({ "GET /exports/jobs": () => ({ status: 503, json: { detail: "Exports are resting." } }) }));
  expect(screen.getByText("Exports are resting.")).toBeTruthy();
  expect(screen.getByRole("button", { name: "Try loading your exports again" })).toBeTruthy();
  expect(document.querySelectorAll(".vek-ex-placeholder")).toHaveLength(0);
}, 30_000);
