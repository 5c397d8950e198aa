// @vitest-environment jsdom
// The attendance page over the scripted server: the window, a correction
// accepted, taps that mark and clear a cell, a refusal that puts the cell
// back, a tap refused offline and the page with nobody on the books.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { addDays, localDay } from "@web/lib/page-helpers";
import { renderPage } from "@web/lib/page-kit/test-support";
import { cellLabel } from "./attendance-logic";

const today = localDay(new Date());
const yesterday = addDays(today, -1);
let employees: Array<{ employee_id: string; employee_name: string }> = [];
let records: Array<Record<string, unknown>> = [];
let refuse: string | null = null;

function serve(req: SeenRequest) {
  if (req.path.startsWith("/hr/attendance?") && req.method === "GET") {
    return {
      status: 200,
      json: {
        summary: { present_count: 6, absent_count: 1, waiting_count: 1 },
        corrections: [{ id: "c1", employee_name: "Moses Okello", requested_status: "present", reason: "Forgot to clock in", created_at: new Date().toISOString() }],
        employees,
        records,
      },
    };
  }
  if (req.path === "/hr/attendance-corrections/c1/approved") return { status: 200, json: { id: "c1", status: "approved" } };
  if (req.path === "/hr/attendance-records" && req.method === "POST") {
    if (refuse) return { status: 409, json: { detail: refuse } };
    const b = req.body as { employee_id: string; attendance_date: string; status: string };
    records = records.filter((r) => !(r.employee_id === b.employee_id && String(r.attendance_date).startsWith(b.attendance_date.slice(0, 10))));
    records.push({ id: `n-${records.length}`, employee_id: b.employee_id, attendance_date: `${b.attendance_date.slice(0, 10)}T00:00:00`, status: b.status });
    return { status: 201, json: records.at(-1) };
  }
  const one = /^\/hr\/attendance-records\/([^/]+)$/.exec(req.path);
  if (one && req.method === "DELETE") {
    if (refuse) return { status: 409, json: { detail: refuse } };
    records = records.filter((r) => r.id !== one[1]);
    return { status: 204 };
  }
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  refuse = null;
  employees = [
    { employee_id: "e1", employee_name: "Sarah Nakato" },
    { employee_id: "e2", employee_name: "Ruth Namubiru" },
  ];
  records = [
    { id: "r1", employee_id: "e1", attendance_date: `${yesterday}T00:00:00`, status: "absent" },
    { id: "r2", employee_id: "e2", attendance_date: `${yesterday}T00:00:00`, status: "late", check_in_place: "away", check_in_distance_m: 120.4, sent_later: false, has_check_in_photo: false },
  ];
});

const open = () => renderPage(() => import("./page"), { path: "/light/people/attendance", serve });
const cell = (name: string, day: string, status: Parameters<typeof cellLabel>[2]) => screen.getByRole("button", { name: cellLabel(name, day, status) }) as HTMLButtonElement;

describe("attendance", () => {
  it("shows 14 days, the summary and the flags, switches to 7 days, and accepts a correction", async () => {
    const t = await open();
    expect(screen.getByText("6 days present, 1 absent · 1 correction waiting")).toBeTruthy();
    expect(t.asked(/^\/hr\/attendance\?/)[0]!.path).toBe(`/hr/attendance?from_date=${addDays(today, -13)}T00:00:00Z`);
    expect(cell("Ruth Namubiru", yesterday, "late").textContent).toBe("L");
    expect(screen.getByRole("img", { name: "clocked in 120 m from the site" })).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "7 days" }));
    await t.settle();
    expect(t.asked(/^\/hr\/attendance\?/).at(-1)!.path).toBe(`/hr/attendance?from_date=${addDays(today, -6)}T00:00:00Z`);

    const c = screen.getByRole("region", { name: "Corrections waiting" });
    expect(within(c).getByText(/^Says it should be present · Forgot to clock in · /)).toBeTruthy();
    fireEvent.click(within(c).getByRole("button", { name: "Accept" }));
    await t.settle();
    expect(t.asked("/hr/attendance-corrections/c1/approved")[0]!.body).toEqual({ response_note: null });
    expect(screen.getByRole("status").textContent).toBe("Moses Okello's correction accepted.");
  });

  it("marks an empty cell present, then absent, then clears it with a delete", async () => {
    const t = await open();
    fireEvent.click(cell("Sarah Nakato", today, null));
    await t.settle();
    expect(t.asked("/hr/attendance-records")[0]!.body).toEqual({ employee_id: "e1", attendance_date: `${today}T08:00:00`, status: "present", note: null });
    fireEvent.click(cell("Sarah Nakato", today, "present"));
    await t.settle();
    expect(t.asked("/hr/attendance-records")[1]!.body).toMatchObject({ status: "absent" });
    const id = records.find((r) => r.employee_id === "e1" && String(r.attendance_date).startsWith(today))!.id;
    fireEvent.click(cell("Sarah Nakato", today, "absent"));
    await t.settle();
    expect(t.asked(`/hr/attendance-records/${id}`).map((r) => r.method)).toEqual(["DELETE"]);
    expect(cell("Sarah Nakato", today, null).textContent).toBe("");
  });

  it("puts a cell back as it was when the server refuses, and when offline", async () => {
    const t = await open();
    refuse = "Sarah is on leave that day.";
    fireEvent.click(cell("Sarah Nakato", yesterday, "absent"));
    await t.settle();
    expect(t.asked("/hr/attendance-records/r1").map((r) => r.method)).toEqual(["DELETE"]);
    expect(screen.getByRole("alert").textContent).toBe("Sarah is on leave that day.");
    expect(cell("Sarah Nakato", yesterday, "absent").disabled).toBe(false);

    refuse = null;
    t.page.online.value = false;
    fireEvent.click(cell("Ruth Namubiru", yesterday, "late"));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(cell("Ruth Namubiru", yesterday, "late").textContent).toBe("L");
    expect(t.page.server.seen.filter((r) => r.method === "POST")).toEqual([]);
  });

  it("shows the clock-in photo, fetched with the bearer header, until it is clicked", async () => {
    records.push({ id: "r3", employee_id: "e1", attendance_date: `${today}T00:00:00`, status: "present", has_check_in_photo: true });
    const t = await open();
    const seen: Array<[string, Record<string, string>]> = [];
    vi.stubGlobal("fetch", async (url: string, init: { headers: Record<string, string> }) => {
      seen.push([url, init.headers]);
      return new Response("png", { status: 200, headers: { "Content-Type": "image/png" } });
    });
    vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: () => "blob:photo", revokeObjectURL: () => {} }));
    const photo = within(cell("Sarah Nakato", today, "present").closest("td")!).getByRole("button", { name: "Clock-in photo" });
    fireEvent.click(photo);
    await t.settle();
    expect(seen).toEqual([["/v1/hr/attendance-records/r3/photo?which=in", { Authorization: "Bearer tok" }]]);
    const shown = within(screen.getByRole("dialog")).getByRole("img", { name: "Clock-in photo" });
    expect(shown.getAttribute("src")).toBe("blob:photo");
    fireEvent.click(shown);
    expect(screen.queryByRole("dialog")).toBeNull();
    vi.unstubAllGlobals();
  });

  it("says there is nobody to mark", async () => {
    employees = [];
    await open();
    expect(screen.getByText("Nobody to mark")).toBeTruthy();
    expect(screen.getByText("Attendance needs people. Put your staff in first.")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Open the people sheet" }).getAttribute("href")).toContain("/light/people/directory");
  });
});
