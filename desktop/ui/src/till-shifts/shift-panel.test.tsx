// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { freshPage, signIn, type Page } from "../api/test-support";
import { installFakeIpc, removeFakeIpc, type FakeIpcControl } from "../platform/fake-ipc";
import { SessionProvider } from "../shared/session";
import { signedInSession } from "../shared/test-session";
import { ShiftPanel } from "./shift-panel";
import type { ActiveShift, Workspace } from "./shift-flows";

const session = signedInSession();

const shift: ActiveShift = {
  id: "sh-7",
  currency: "UGX",
  location_label: "Front till",
  opened_at: "2026-01-05T06:00:00Z",
  opening_float_minor: 50000,
  running_expected_cash_minor: 182000,
  sales_count: 12,
  sales_total_minor: 140000,
  payouts_total_minor: 8000,
  drops_total_minor: 0,
  cash_movements: [{ kind: "payout", reason: "Boda", amount_minor: 8000, transaction_id: "t1" }],
};

const report = { kind: "z", printed_at: "2026-01-05T15:00:00Z", opened_at: "2026-01-05T06:00:00Z", closed_at: "2026-01-05T15:00:00Z", currency: "UGX" };

let page: Page;
let fake: FakeIpcControl;
let ws: Workspace;

beforeEach(() => {
  page = freshPage();
  signIn("tok");
  ws = { currency: "UGX", active_shift: null, recent_closed_shifts: [] };
  page.server.handler = (req) => {
    if (req.method === "GET" && req.path === "/pos/workspace") return { status: 200, json: ws };
    if (req.method === "POST" && req.path === "/pos/shifts/open") {
      ws = { ...ws, active_shift: shift };
      return { status: 200, json: shift };
    }
    if (req.method === "POST" && req.path === "/pos/shifts/sh-7/close") {
      ws = { ...ws, active_shift: null, recent_closed_shifts: [{ id: "sh-7", closed_at: "2026-01-05T15:00:00Z", location_label: "Front till", variance_minor: -2000 }] };
      return { status: 200, json: {} };
    }
    if (req.method === "GET" && req.path === "/pos/shifts/sh-7/report") return { status: 200, json: report };
    return { status: 404, json: { detail: "Not found" } };
  };
  fake = installFakeIpc({
    answers: {
      session,
      money_locations: [
        { id: "bank", type: "bank", label: "Stanbic", currency: "UGX", balance_minor: 0 },
        { id: "cash", type: "cash", label: "Cash drawer", currency: "UGX", balance_minor: 0 },
      ],
      device_setting_get: null,
      print_shift_report: null,
      outbox_enqueue: "dsk-1",
    },
  });
});

afterEach(() => {
  removeFakeIpc();
});

const flush = () =>
  act(async () => {
    for (let i = 0; i < 5; i++) await new Promise((r) => setTimeout(r, 0));
  });

async function show() {
  render(
    <SessionProvider>
      <ShiftPanel />
    </SessionProvider>,
  );
  await flush();
}

describe("shift panel", () => {
  it("opens a shift on the cash drawer with a blank float", async () => {
    await show();
    expect(screen.getByRole("heading", { name: "Open the drawer" })).toBeTruthy();
    expect(screen.getByRole("combobox", { name: "Drawer" })).toHaveProperty("value", "cash");
    const float = screen.getByRole("textbox", { name: "Opening float (UGX)" });
    fireEvent.change(float, { target: { value: "abc" } });
    expect(screen.getByRole("button", { name: "Open shift" })).toHaveProperty("disabled", true);
    fireEvent.change(float, { target: { value: "" } });
    fireEvent.click(screen.getByRole("button", { name: "Open shift" }));
    await flush();
    expect(page.server.writes().map((w) => [w.path, w.body])).toEqual([["/pos/shifts/open", { money_location_id: "cash", opening_float_minor: 0 }]]);
    expect(screen.getByText("Shift open. Sell away.")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Shift open · Front till" })).toBeTruthy();
    expect(screen.getByText("Paid out · Boda")).toBeTruthy();
    expect(screen.getByText("−8,000")).toBeTruthy();
  });

  it("queues a pay-out in the outbox and checks the fields first", async () => {
    ws.active_shift = shift;
    await show();
    fireEvent.click(screen.getByRole("button", { name: "Record" }));
    expect(screen.getByRole("alert").textContent).toBe("Say how much.");
    fireEvent.change(screen.getByRole("textbox", { name: "Amount (UGX)" }), { target: { value: "1,500" } });
    fireEvent.click(screen.getByRole("button", { name: "Record" }));
    expect(screen.getByRole("alert").textContent).toBe("Say what it was for.");
    const reason = screen.getByRole("textbox", { name: "Reason" });
    expect(reason.getAttribute("placeholder")).toBe("Boda to the supplier");
    fireEvent.change(reason, { target: { value: "Boda" } });
    fireEvent.submit(reason.closest("form")!);
    await flush();
    expect(fake.callsOf("outbox_enqueue")).toEqual([
      { kind: "cash_movement", path: "/pos/shifts/sh-7/cash-movements", payload: { kind: "payout", amount_minor: 1500, reason: "Boda" } },
    ]);
    expect(screen.getByText("Pay-out of UGX 1,500 recorded. It goes up with the next sync.")).toBeTruthy();
    expect(screen.getByRole("textbox", { name: "Amount (UGX)" })).toHaveProperty("value", "");
  });

  it("closes short with a reason and prints the Z report in the print window", async () => {
    ws.active_shift = shift;
    await show();
    const counted = screen.getByRole("textbox", { name: "Counted cash (UGX)" });
    fireEvent.change(counted, { target: { value: "180,000" } });
    expect(screen.getByText("Short by UGX 2,000")).toBeTruthy();
    fireEvent.change(screen.getByRole("combobox", { name: "Why didn't it match?" }), { target: { value: "wrong_change" } });
    fireEvent.click(screen.getByRole("button", { name: "Close and print Z" }));
    await flush();
    expect(page.server.writes().map((w) => [w.path, w.body])).toEqual([["/pos/shifts/sh-7/close", { counted_cash_minor: 180000, variance_reason: "wrong_change" }]]);
    const printed = fake.callsOf("print_shift_report")[0] as { report: Record<string, unknown>; target: unknown; paper: unknown };
    expect([printed.target, printed.paper, printed.report.kind]).toEqual([null, null, "z"]);
    expect(printed.report.printed_at).not.toBe(report.printed_at);
    expect(screen.getByText("Shift closed. z report opened in the print window (and saved to Shift Reports).")).toBeTruthy();
    expect(screen.getByText("-2,000")).toBeTruthy();
  });

  it("prints an X report on the configured printer", async () => {
    ws.active_shift = shift;
    fake.answer("device_setting_get", { target: { kind: "network", host: "127.0.0.1", port: 9100 }, paper: "mm80" });
    report.kind = "x";
    await show();
    fireEvent.click(screen.getByRole("button", { name: "Print X report" }));
    await flush();
    expect(screen.getByText("x report sent to the printer (and saved to Shift Reports).")).toBeTruthy();
    report.kind = "z";
  });

  it("says when the first load fails", async () => {
    page.server.handler = () => "network-error";
    await show();
    expect(screen.getByRole("alert").textContent).toMatch(/^The server can't be reached \(.+\)\. Shifts open and close online; pay-outs can still be recorded once a shift is open\.Try again$/);
  });
});
