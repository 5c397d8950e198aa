// @vitest-environment jsdom
// The time page over the scripted server: the week's timesheets (a week
// approved with its overtime, one reopened, one turned down with a reason, a
// premium-only week approvable and an empty one not), the days of a person,
// absence patterns, the rules saved as numbers, a kiosk set up with its link
// shown once, a kiosk switched off, a PIN set, and a write refused offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { addDays, formatMoneyMinor } from "@web/lib/page-helpers";
import { renderPage } from "@web/lib/page-kit/test-support";
import { siteOrigin } from "@ui/start/web-session";
import { mondayOf, timesheetsPath } from "./time-logic";

const monday = mondayOf(new Date());
let rows: Array<Record<string, unknown>> = [];
let patterns: Array<Record<string, unknown>> = [];

const sheetRow = (id: string, name: string, x: Record<string, unknown> = {}) => ({
  employee_id: id, employee_name: name, days_present: 5, regular_minutes: 2400, overtime_minutes: 90, premium_minutes: 0, late_count: 1, late_minutes: 25,
  overtime_amount_minor: 12_980, currency: "UGX", saved: null, lines: [], ...x,
});

function serve(req: SeenRequest) {
  if (req.path.startsWith("/hr/timesheets?week=")) {
    const week = req.path.slice(-10);
    return { status: 200, json: { week_start: week, week_end: addDays(week, 6), currency: "UGX", rows, totals: { overtime_minutes: 90, premium_minutes: 480, late_count: 1, overtime_amount_minor: 12_980 } } };
  }
  const act = /^\/hr\/timesheets\/([^/]+)\/([^/]+)\/(approve|reopen|reject)$/.exec(req.path);
  if (act) {
    const r = rows.find((x) => x.employee_id === act[1])!;
    r.saved = act[3] === "reopen" ? null : { status: act[3] === "approve" ? "approved" : "rejected" };
    return { status: 200, json: { status: act[3] } };
  }
  if (req.path === "/hr/absence-patterns") return { status: 200, json: { rows: patterns } };
  if (req.path === "/hr/time-rules") {
    if (req.method === "PUT") return { status: 200, json: { rules: req.body, country_name: "Uganda" } };
    return { status: 200, json: { rules: { hours_per_day: 8, weekly_hours: 48, overtime_basis: "day", overtime_rate: 1.5, premium_rate: 2, grace_minutes: 10, selfie: "optional" }, country_name: "Uganda" } };
  }
  if (req.path === "/hr/kiosks" && req.method === "GET") {
    return { status: 200, json: { kiosks: [{ id: "k1", name: "Main gate", revoked_at: null, last_seen_at: null }, { id: "k2", name: "Old tablet", revoked_at: "2026-03-01T10:00:00Z", last_seen_at: null }], staff_with_pin: 1 } };
  }
  if (req.path === "/hr/kiosks" && req.method === "POST") return { status: 201, json: { id: "k3", name: "Back door", path: "/kiosk/s3cr3t-link" } };
  if (req.path === "/hr/kiosks/k1/revoke") return { status: 200, json: { id: "k1" } };
  if (req.path === "/hr/directory") {
    return { status: 200, json: { employees: [{ employee_id: "e1", employee_name: "Sarah Nakato", employee_code: "KD001", is_active: true }, { employee_id: "e2", employee_name: "Moses Okello", employee_code: null, is_active: true }, { employee_id: "e9", employee_name: "Kato Kizza", employee_code: "KD009", is_active: false }] } };
  }
  if (req.path === "/hr/employees/e1/kiosk-pin") return { status: 200, json: { has_pin: true } };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  rows = [
    sheetRow("e1", "Sarah Nakato", {
      lines: [{ date: monday, holiday: null, rest_day: false, check_in_at: `${monday}T08:25:00`, check_out_at: `${monday}T18:30:00`, status: "late", minutes: 545, overtime_minutes: 65, late_minutes: 25, shift: "Morning" }],
    }),
    sheetRow("e2", "Moses Okello", { saved: { status: "approved" } }),
    sheetRow("e3", "Joan Atim", { regular_minutes: 0, overtime_minutes: 0, premium_minutes: 480, overtime_amount_minor: 9_600 }),
    sheetRow("e4", "Brian Wasswa", { days_present: 0, regular_minutes: 0, overtime_minutes: 0, late_count: 0, overtime_amount_minor: 0 }),
  ];
  patterns = [{ employee_id: "e2", employee_name: "Moses Okello", spells: 3, days: 4, monday_friday_days: 2, score: 36 }];
});

const open = () => renderPage(() => import("./page"), { path: "/light/people/time", serve });
const rowOf = (name: string) => screen.getByRole("button", { name }).closest("tr")!;

describe("time", () => {
  it("shows the week's timesheets and approves, reopens and turns weeks down", async () => {
    const t = await open();
    expect(screen.getByText("Hours, overtime and lateness from attendance — approve a week and its overtime goes on the next pay run.")).toBeTruthy();
    expect(t.asked(/^\/hr\/timesheets\?/)[0]!.path).toBe(timesheetsPath(monday));
    expect(screen.getByText(monday)).toBeTruthy();
    const cells = within(rowOf("Sarah Nakato")).getAllByRole("cell").map((c) => c.textContent);
    expect(cells.slice(0, 6)).toEqual(["5", "40h", "1h 30m", "—", "1× (25m)", formatMoneyMinor(12_980, "UGX")]);
    expect((within(rowOf("Joan Atim")).getByRole("button", { name: "Approve" }) as HTMLButtonElement).disabled).toBe(false);
    expect((within(rowOf("Brian Wasswa")).getByRole("button", { name: "Approve" }) as HTMLButtonElement).disabled).toBe(true);

    fireEvent.click(screen.getByRole("button", { name: "Sarah Nakato" }));
    expect(screen.getByText("08:25–18:30")).toBeTruthy();
    expect(screen.getByText("Late 25m for Morning")).toBeTruthy();

    fireEvent.click(within(rowOf("Sarah Nakato")).getByRole("button", { name: "Approve" }));
    await t.settle();
    expect(t.asked(`/hr/timesheets/e1/${monday}/approve`)[0]!.body).toEqual({ note: null });
    expect(screen.getByRole("status").textContent).toBe(`Sarah Nakato's week approved — ${formatMoneyMinor(12_980, "UGX")} overtime goes on their next pay.`);
    expect(within(rowOf("Sarah Nakato")).getByText("Approved")).toBeTruthy();

    fireEvent.click(within(rowOf("Moses Okello")).getByRole("button", { name: "Reopen" }));
    await t.settle();
    expect(screen.getByRole("status").textContent).toBe("Moses Okello's week reopened; its overtime came off their pay.");

    fireEvent.click(within(rowOf("Joan Atim")).getByRole("button", { name: "Turn down" }));
    const d = within(screen.getByRole("dialog", { name: "Turn down Joan Atim's week?" }));
    expect(d.getByText("No overtime is paid for it. You can reopen it later.")).toBeTruthy();
    expect((d.getByLabelText("Why") as HTMLTextAreaElement).placeholder).toBe("Overtime was not agreed");
    fireEvent.change(d.getByLabelText("Why"), { target: { value: "Not agreed beforehand" } });
    fireEvent.click(d.getByRole("button", { name: "Turn it down" }));
    await t.settle();
    expect(t.asked(`/hr/timesheets/e3/${monday}/reject`)[0]!.body).toEqual({ note: "Not agreed beforehand" });
    expect(screen.getByRole("status").textContent).toBe("Joan Atim's week turned down.");
    expect(within(rowOf("Joan Atim")).getByText("Turned down")).toBeTruthy();
    expect(within(rowOf("Joan Atim")).queryByRole("button", { name: "Turn down" })).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Previous week" }));
    await t.settle();
    expect(t.asked(/^\/hr\/timesheets\?/).at(-1)!.path).toBe(timesheetsPath(addDays(monday, -7)));
  });

  it("says nobody is on the books, and refuses an approval offline", async () => {
    const t = await open();
    t.page.online.value = false;
    fireEvent.click(within(rowOf("Sarah Nakato")).getByRole("button", { name: "Approve" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.asked(/\/approve$/)).toEqual([]);
    rows = [];
    t.page.online.value = true;
    fireEvent.click(screen.getByRole("button", { name: "Next week" }));
    await t.settle();
    expect(screen.getByText("Nobody on the books yet.")).toBeTruthy();
  });

  it("lists absence patterns with a link to the person's time, or none", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: /Absence patterns/ }));
    await t.settle();
    expect(screen.getByText(/^The Bradford factor — spells × spells × days/)).toBeTruthy();
    expect(screen.getByRole("link", { name: "Moses Okello" }).getAttribute("href")).toBe("/light/people/e2?tab=time");
    expect(screen.getByText("3 spells, 4 days · 2 on a Monday or Friday")).toBeTruthy();
    expect(screen.getByText("36")).toBeTruthy();
    patterns = [];
    fireEvent.click(screen.getByRole("tab", { name: /Timesheets/ }));
    fireEvent.click(screen.getByRole("tab", { name: /Absence patterns/ }));
    await t.settle();
    expect(screen.getByText("No absences in the last year.")).toBeTruthy();
  });

  it("saves the rules as numbers once something changed", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: /Rules/ }));
    await t.settle();
    const save = screen.getByRole("button", { name: "Save rules" }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    expect(screen.getByText("The hourly rate is their pay ÷ (normal hours a week × 52 ÷ 12). Public holidays are Uganda's, from your working calendar on the Leave page.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Overtime pays (× normal rate)"), { target: { value: "1.75" } });
    fireEvent.change(screen.getByLabelText("Overtime counted"), { target: { value: "week" } });
    fireEvent.change(screen.getByLabelText("A photo at clock-in"), { target: { value: "required" } });
    fireEvent.click(save);
    await t.settle();
    expect(t.asked("/hr/time-rules").find((r) => r.method === "PUT")!.body).toEqual({ hours_per_day: 8, weekly_hours: 48, overtime_basis: "week", overtime_rate: 1.75, premium_rate: 2, grace_minutes: 10, selfie: "required" });
    expect(screen.getByRole("status").textContent).toBe("Time rules saved. Timesheets use them from now on.");
  });

  it("sets up a kiosk and shows its link once, switches one off, and sets a PIN", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: /Kiosks/ }));
    await t.settle();
    expect(within(screen.getByText("Main gate").closest("li")!).getByText("not opened yet")).toBeTruthy();
    expect(within(screen.getByText("Old tablet").closest("li")!).getByText("Switched off")).toBeTruthy();
    expect(screen.getByText("1 of 2 people have a PIN. A PIN is 4 to 6 digits; five wrong tries lock it for 15 minutes.")).toBeTruthy();

    fireEvent.change(screen.getByLabelText("Name, e.g. Main gate"), { target: { value: "Back door" } });
    expect((screen.getByLabelText("Take a photo at every clock-in") as HTMLInputElement).checked).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Set up a kiosk" }));
    await t.settle();
    expect(t.asked("/hr/kiosks").find((r) => r.method === "POST")!.body).toEqual({ name: "Back door", require_photo: true });
    // the site's origin, not the window's (vek://localhost on the desktop)
    expect(siteOrigin()).not.toBe(window.location.origin);
    expect(screen.getByText(`${siteOrigin()}/kiosk/s3cr3t-link`)).toBeTruthy();
    expect(screen.getByText("It is shown only now. Anyone with it can clock people in, so keep it on the device only.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Copy the link" })).toBeTruthy();
    // the link is kept nowhere but on the screen
    expect(JSON.stringify({ ...localStorage })).not.toContain("s3cr3t");

    fireEvent.click(within(screen.getByText("Main gate").closest("li")!).getByRole("button", { name: "Switch off" }));
    const d = within(screen.getByRole("dialog", { name: 'Switch off "Main gate"?' }));
    expect(d.getByText("The device stops working at once. Its clock-ins so far are kept.")).toBeTruthy();
    fireEvent.click(d.getByRole("button", { name: "Switch off" }));
    await t.settle();
    expect(t.asked("/hr/kiosks/k1/revoke")).toHaveLength(1);

    const who = screen.getByLabelText("Who") as HTMLSelectElement;
    expect([...who.options].map((o) => o.textContent)).toEqual(["Who…", "Sarah Nakato (KD001)", "Moses Okello"]);
    fireEvent.change(who, { target: { value: "e1" } });
    const pin = screen.getByLabelText("PIN") as HTMLInputElement;
    fireEvent.change(pin, { target: { value: "48a2" } });
    expect(pin.value).toBe("482");
    expect((screen.getByRole("button", { name: "Set PIN" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(pin, { target: { value: "4821" } });
    fireEvent.click(screen.getByRole("button", { name: "Set PIN" }));
    await t.settle();
    expect(t.asked("/hr/employees/e1/kiosk-pin")[0]!.body).toEqual({ pin: "4821" });
    expect(screen.getByRole("status").textContent).toBe("PIN set for Sarah Nakato. Tell them their staff number (KD001) and this PIN.");
    expect(pin.value).toBe("");
  });
});
