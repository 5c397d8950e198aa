// @vitest-environment jsdom
// The people pages against the real demo server: adding somebody from HR home,
// a job ad drafted for you, turning down two candidates of whom one is already
// on the staff, recording the rest of a part-paid run as paid, and putting
// back the only entry of the recycle bin's last page.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { accountSource, configureApiEnv, setWebToken } from "@ui/api";
import { freshPage } from "@ui/api/test-support";
import { provideAccountSource } from "@ui/shared/auth-session";
import HrHomePage from "./hr/page";
import RolePage from "./people/recruitment/roles/[id]/page";
import HiringPage from "./people/recruitment/page";
import PayrollPage from "./payroll/page";
import RecycleBinPage from "./settings/recycle-bin/page";

interface DemoServer {
  url: string;
  credentials: { email: string; password: string };
  close(): Promise<void>;
}
declare const process: { cwd(): string };
// Vitest runs in desktop/ui.
const DEMO_SERVER = `${process.cwd().replace(/\/desktop\/ui\/?$/, "")}/tools/demo-server/src/index.ts`;
let server: DemoServer;
let token = "";

beforeAll(async () => {
  const demo = (await import(/* @vite-ignore */ DEMO_SERVER)) as { startDemoServer(o: unknown): Promise<DemoServer> };
  server = await demo.startDemoServer({ seed: { now: () => new Date("2026-12-16T09:00:00Z") } });
});
afterAll(async () => {
  await server.close();
});

async function call(method: string, path: string, body?: unknown): Promise<Record<string, unknown>> {
  const res = await fetch(`${server.url}${path}`, {
    method,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return (await res.json()) as Record<string, unknown>;
}

beforeEach(async () => {
  freshPage();
  configureApiEnv({ fetch: (input, init) => globalThis.fetch(input, init), now: () => Date.now(), browserOnline: () => true, randomUUID: () => crypto.randomUUID() });
  globalThis.__VEK_API_BASE__ = server.url;
  provideAccountSource(accountSource);
  const login = await fetch(`${server.url}/auth/login-email`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ device_name: "people-roads", email: server.credentials.email, password: server.credentials.password }),
  });
  token = ((await login.json()) as { access_token: string }).access_token;
  await call("POST", "/businesses/active", { business_id: "biz-kampala-duka" });
  setWebToken(token);
});

const at = (path: string) => window.history.replaceState(null, "", path);
const type = (el: HTMLElement, value: string) => fireEvent.change(el, { target: { value } });

describe("people roads", { timeout: 30_000 }, () => {
  it("adds an employee from HR home: the dialog, the notice, the person in the list", async () => {
    at("/light/hr");
    render(<HrHomePage />);
    fireEvent.click(await screen.findByRole("button", { name: "+ Add employee" }));
    const dialog = within(screen.getByRole("dialog", { name: "Add employee" }));
    type(dialog.getByLabelText("Full name *"), "Grace Achieng");
    type(dialog.getByLabelText("Base pay (UGX)"), "520000");
    fireEvent.click(dialog.getByRole("button", { name: "Save" }));
    expect(await screen.findByText("Employee added — payroll will pick them up automatically.")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "People" }));
    expect(await screen.findByRole("button", { name: /Grace Achieng/ })).toBeTruthy();
  });

  it("writes a job ad with Write it for me", async () => {
    at("/light/people/recruitment/roles/new");
    render(<RolePage />);
    type(await screen.findByPlaceholderText("Marketing agent"), "Boda rider");
    type(screen.getByPlaceholderText("A few notes: what they will do, where, who they serve…"), "Deliveries around Ntinda.");
    fireEvent.click(screen.getByRole("button", { name: "Write it for me" }));
    expect(await screen.findByText("A first draft — read it and change anything before you publish.")).toBeTruthy();
    expect((screen.getByRole("textbox", { name: "About the role" }) as HTMLTextAreaElement).value).toContain("Deliveries around Ntinda.");
  });

  it("turns down two candidates, one already on the staff: one named, one refused with the reason", async () => {
    await call("POST", "/hr/candidates/cand-kla-002/hire", { default_amount_minor: 400_000, hire_date: "2026-12-16" });
    at("/light/people/recruitment");
    render(<HiringPage />);
    fireEvent.click(await screen.findByRole("tab", { name: "Candidates" }));
    for (const name of ["Esther Nansubuga", "Isaac Mukasa"]) {
      const row = (await screen.findByRole("link", { name })).closest("tr")!;
      fireEvent.click(within(row).getByRole("checkbox"));
    }
    fireEvent.click(within(screen.getByRole("toolbar", { name: "2 chosen" })).getByRole("button", { name: "Not this time" }));
    const dialog = within(screen.getByRole("dialog"));
    fireEvent.click(dialog.getByRole("button", { name: "Role filled" }));
    fireEvent.click(dialog.getByLabelText(/Let them know/));
    fireEvent.click(dialog.getByRole("button", { name: "Confirm" }));
    expect(await screen.findByText("Esther Nansubuga: not this time. 1 not (Isaac Mukasa is already on your staff.)")).toBeTruthy();
  });

  it("records a part-paid run as paid for what is still unpaid", async () => {
    const run = await call("POST", "/payroll/runs", {
      label: "December casuals", period_start: "2026-12-01T00:00:00Z", period_end: "2026-12-31T00:00:00Z", scheduled_for: "2026-12-31T00:00:00Z",
      employee_ids: ["emp-kla-002", "emp-kla-003"],
    });
    const id = String(run.id);
    await call("POST", `/payroll/runs/${id}/approve`, {});
    const state = await call("POST", `/payroll/runs/${id}/payouts/prepare`, {});
    const payouts = state.payouts as Array<{ id: string; employee_id: string; amount_minor: number }>;
    const first = payouts.find((p) => p.employee_id === "emp-kla-002")!;
    const rest = payouts.filter((p) => p !== first).reduce((t, p) => t + p.amount_minor, 0);
    await call("POST", `/payroll/runs/${id}/payouts/confirm`, { payout_ids: [first.id], money_location_id: "loc-kla-bank" });
    at("/light/payroll");
    render(<PayrollPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Pay the rest (1)" }));
    fireEvent.click(await screen.findByRole("button", { name: "Record the whole run as paid" }));
    const total = `UGX ${rest.toLocaleString("en-US")} to 1 person. This records the money leaving your books.`;
    await waitFor(() => expect(screen.getByText(total)).toBeTruthy());
  });

  it("puts back the only entry of the bin's last page and shows the page before it", async () => {
    const start = (await call("GET", "/recycle-bin?page=1&per_page=30")) as { total: number };
    for (let i = start.total; i < 31; i++) {
      const made = await call("POST", "/invoices", { customer_name: `Walk-in ${i}`, currency: "UGX", status: "draft", lines: [{ name: "Nails", qty: 1, unit_price_minor: 5_000 }] });
      await fetch(`${server.url}/invoices/${String(made.id)}`, { method: "DELETE", headers: { Authorization: `Bearer ${token}` } });
    }
    at("/light/settings/recycle-bin");
    render(<RecycleBinPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Next" }));
    expect(await screen.findByText("Page 2 of 2")).toBeTruthy();
    const deleted = () => within(screen.getByRole("region", { name: "Deleted items" }));
    await waitFor(() => expect(deleted().getAllByRole("listitem")).toHaveLength(1));
    fireEvent.click(deleted().getByRole("button", { name: "Put back" }));
    await waitFor(() => expect(deleted().getAllByRole("listitem")).toHaveLength(30));
    expect(screen.queryByText("Nothing has been deleted.")).toBeNull();
  });
});
