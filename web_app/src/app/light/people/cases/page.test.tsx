// @vitest-environment jsdom
// The discipline page over the scripted server: the open list and its
// filters, recording a warning (who is needed) and an incident (nobody is),
// closing with an outcome, reopening, and the empty list.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { CaseRecord } from "./cases-logic";

let cases: CaseRecord[] = [];
const KINDS = [
  { value: "verbal_warning", label: "Verbal warning" },
  { value: "incident", label: "Incident" },
  { value: "commendation", label: "Commendation" },
];

function serve(req: SeenRequest) {
  if (req.path.startsWith("/hr/cases") && !req.path.startsWith("/hr/cases/") && req.method === "GET") {
    const status = new URLSearchParams(req.path.split("?")[1] ?? "").get("status");
    return { status: 200, json: { open_count: cases.filter((c) => c.status === "open").length, kinds: KINDS, cases: cases.filter((c) => !status || c.status === status) } };
  }
  if (req.path === "/hr/cases" && req.method === "POST") {
    const b = req.body as { kind: string; title: string };
    cases.push({ id: `n${cases.length}`, kind: b.kind, kind_label: null, title: b.title, occurred_on: "2026-03-18T12:00:00Z", employee_id: null, employee_name: null, site_name: "Main gate", details: null, outcome: null, status: "open" });
    return { status: 201, json: cases.at(-1) };
  }
  const one = /^\/hr\/cases\/([^/]+)$/.exec(req.path);
  if (one && req.method === "PATCH") {
    const c = cases.find((x) => x.id === one[1])!;
    Object.assign(c, req.body);
    return { status: 200, json: c };
  }
  if (req.path === "/hr/directory") return { status: 200, json: { employees: [{ employee_id: "e1", employee_name: "Moses Okello", employee_code: "G-02", is_active: true }] } };
  if (req.path === "/hr/sites") return { status: 200, json: { sites: [{ id: "s1", name: "Main gate" }] } };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  cases = [
    { id: "c1", kind: "verbal_warning", kind_label: "Verbal warning", title: "Late for the night shift", occurred_on: "2026-03-12T12:00:00Z", employee_id: "e1", employee_name: "Moses Okello", site_name: null, details: "Arrived 40 minutes late.", outcome: null, status: "open" },
    { id: "c2", kind: "commendation", kind_label: "Commendation", title: "Ran the café alone", occurred_on: "2026-02-01T12:00:00Z", employee_id: "e2", employee_name: "Sarah Nakato", site_name: null, details: null, outcome: "Thanked at the staff meeting.", status: "closed" },
  ];
});

const open = () => renderPage(() => import("./page"), { path: "/light/people/cases", serve });
const item = (title: string) => screen.getByText(title).closest("li")!;

describe("discipline and incidents", () => {
  it("lists the open records first, then the closed ones with their outcome, and reopens one", async () => {
    const t = await open();
    expect(screen.getByText("1 open")).toBeTruthy();
    expect(t.asked(/^\/hr\/cases\?/).map((r) => r.path)).toEqual(["/hr/cases?status=open"]);
    expect(item("Late for the night shift").textContent).toContain("Arrived 40 minutes late.");
    expect(screen.queryByText("Ran the café alone")).toBeNull();
    fireEvent.click(screen.getByRole("tab", { name: "Closed" }));
    await t.settle();
    const closed = within(item("Ran the café alone"));
    expect(closed.getByText("Outcome: Thanked at the staff meeting.")).toBeTruthy();
    expect(closed.getByRole("link", { name: "Sarah Nakato" })).toBeTruthy();
    fireEvent.click(closed.getByRole("button", { name: "Reopen" }));
    await t.settle();
    expect(t.asked("/hr/cases/c2")[0]?.body).toEqual({ status: "open" });
    expect(screen.getByRole("status").textContent).toBe("Reopened.");
  });

  it("needs a person for a warning but not for an incident", async () => {
    const t = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "New record" })[0]!);
    await t.settle();
    const d = within(screen.getByRole("dialog", { name: "New record" }));
    fireEvent.change(d.getByLabelText("What happened, briefly"), { target: { value: "Gate left open at night" } });
    const save = d.getByRole("button", { name: "Record it" }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.change(d.getByLabelText("Kind"), { target: { value: "incident" } });
    expect(d.getByText("Who (if anybody)")).toBeTruthy();
    expect(save.disabled).toBe(false);
    fireEvent.change(d.getByLabelText("Site"), { target: { value: "s1" } });
    fireEvent.click(save);
    await t.settle();
    const sent = t.asked("/hr/cases").find((r) => r.method === "POST")?.body as Record<string, unknown>;
    expect(sent).toMatchObject({ kind: "incident", title: "Gate left open at night", employee_id: null, site_id: "s1", details: null });
    expect(String(sent.occurred_on)).toMatch(/^\d{4}-\d{2}-\d{2}T12:00:00Z$/);
    expect(screen.getByRole("status").textContent).toBe("Recorded.");
  });

  it("closes a record with its outcome, and shows the empty open list", async () => {
    const t = await open();
    fireEvent.click(within(item("Late for the night shift")).getByRole("button", { name: "Close with outcome" }));
    const d = within(screen.getByRole("dialog"));
    fireEvent.change(d.getByLabelText("Outcome"), { target: { value: "x" } });
    expect((d.getByRole("button", { name: "Close it" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(d.getByLabelText("Outcome"), { target: { value: "Written warning issued and signed." } });
    fireEvent.click(d.getByRole("button", { name: "Close it" }));
    await t.settle();
    expect(t.asked("/hr/cases/c1")[0]?.body).toEqual({ outcome: "Written warning issued and signed.", status: "closed" });
    expect(screen.getByRole("status").textContent).toBe("Closed.");
    expect(screen.getByText("Nothing open")).toBeTruthy();
    expect(screen.getByText("Warnings, suspensions, incidents on site, and commendations.")).toBeTruthy();
  });
});
