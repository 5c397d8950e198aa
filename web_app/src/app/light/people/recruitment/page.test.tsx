// @vitest-environment jsdom
// The hiring page over the scripted server: heading, role cards, the careers
// switch, the tab entry key, the candidates and pool tables with a bulk move,
// and adding a candidate with a CV at and over the size limit.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import { raiseHandOff } from "@web/lib/page-frame/hand-off";

let overview: Record<string, unknown> = {};
const role = (id: string, title: string, extra: Record<string, unknown> = {}) => ({
  id, title, status: "open", location: "Kireka", employment_type: "full_time", openings_count: 2, stage_counts: { applied: 2, screening: 1, interview: 1, offer: 1, hired: 0 },
  applicants: 5, new_applicants: 2, views: 148, days_open: 12, currency: "UGX", salary_min_minor: 350_000, salary_max_minor: 450_000, is_public: true,
  url: `https://jobs.example/${id}`, careers_enabled: true, ...extra,
});
const cand = (id: string, full_name: string, extra: Record<string, unknown> = {}) => ({
  id, full_name, phone: "+256 772 118 340", email: null, knockout: [], other_applications: 0, tags: [], role_title: "Shop assistant", stage: "applied", score: null,
  has_cv: false, rating: null, source: "walk_in", applied_at: new Date().toISOString(), ...extra,
});

function serve(req: SeenRequest) {
  if (req.path === "/hr/hiring") return { status: 200, json: overview };
  if (req.path === "/businesses/current") return { status: 200, json: { id: "b1", name: "Shop", base_currency: "UGX" } };
  if (req.path.startsWith("/hr/hiring/candidates") && req.method === "GET") {
    const pool = req.path.includes("pool=true");
    return { status: 200, json: { items: pool ? [cand("c9", "Rose Nakimuli", { stage: "rejected" })] : [cand("c1", "Esther Nansubuga", { knockout: ["Can you work Saturdays?"], tags: ["local"] }), cand("c2", "Isaac Mukasa")], tags: ["local"] } };
  }
  if (req.path === "/hr/hiring/bulk") return { status: 200, json: { done: 1, failed: [{ id: "c2", reason: "Isaac is already on your staff." }] } };
  if (req.path === "/hr/hiring/candidates" && req.method === "POST") return { status: 201, json: { id: "c10" } };
  if (req.path === "/hr/careers") return { status: 200, json: { enabled: false } };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  overview = {
    roles: [role("r1", "Shop assistant"), role("r2", "Boda delivery rider", { is_public: false, openings_count: 1 })],
    past_roles: [role("r3", "Cashier", { status: "filled" })],
    candidate_count: 7,
    pool_count: 1,
    careers: { enabled: true, intro: null, auto_ack: true },
    options: { people: [{ id: "e2", name: "Moses Okello" }] },
  };
});

const open = (path = "/light/people/recruitment") => renderPage(() => import("./page"), { path, serve });

describe("Hiring", () => {
  it("heads with the counts and shows the role cards, the past roles behind a toggle, and the careers card", async () => {
    await open();
    expect(screen.getByText("2 open roles · 7 candidates · 1 in the talent pool")).toBeTruthy();
    const card = within(screen.getByRole("link", { name: "Shop assistant" }).closest("li")!);
    expect(card.getByText("Kireka · Full time · 2 places")).toBeTruthy();
    expect(card.getByText("Open 12 days · UGX 350,000–UGX 450,000")).toBeTruthy();
    expect(card.getByRole("link", { name: "WhatsApp" }).getAttribute("href")).toBe(`https://wa.me/?text=${encodeURIComponent("We are hiring: Shop assistant. Apply here: https://jobs.example/r1")}`);
    const rider = within(screen.getByRole("link", { name: "Boda delivery rider" }).closest("li")!);
    expect(rider.queryByRole("button", { name: "Copy link" })).toBeNull();
    expect(screen.queryByRole("link", { name: "Cashier" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Show filled and closed roles (1)" }));
    expect(screen.getByRole("link", { name: "Cashier" })).toBeTruthy();
    expect(within(screen.getByRole("region", { name: "Your careers page" })).getByText("Live")).toBeTruthy();
  });

  it("takes the careers page down, and says when no role is open", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Take the page down" }));
    await t.settle();
    expect(t.asked("/hr/careers")[0]!.body).toEqual({ enabled: false, intro: null });
    t.view.unmount();
    overview = { ...overview, roles: [], careers: { enabled: false, intro: null, auto_ack: false } };
    await open();
    expect(screen.getByText("No open roles")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Open a role" }).getAttribute("href")).toBe("/light/people/recruitment/roles/new");
    expect(screen.getByRole("button", { name: "Switch it on" })).toBeTruthy();
  });

  it("opens on the tab its entry key names, and clears the key", async () => {
    raiseHandOff("/light/people/recruitment?tab=pool");
    await open("/light/people/recruitment?tab=pool");
    expect(screen.getByRole("tab", { name: "Talent pool (1)" }).getAttribute("aria-selected")).toBe("true");
    expect(screen.getByText("Rose Nakimuli")).toBeTruthy();
    expect(window.location.search).toBe("");
  });

  it("lists candidates with their flags and tags, and reports a bulk move with what was refused", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Candidates" }));
    await t.settle();
    const esther = within(screen.getByRole("link", { name: "Esther Nansubuga" }).closest("tr")!);
    expect(esther.getByText("⚑ 1 answer to check").getAttribute("title")).toBe("Can you work Saturdays?");
    expect(esther.getByText("local")).toBeTruthy();
    expect(esther.getByText("no CV")).toBeTruthy();
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose all" }));
    expect(screen.getByText("2 chosen")).toBeTruthy();
    fireEvent.change(screen.getByRole("combobox", { name: "Move to…" }), { target: { value: "interview" } });
    await t.settle();
    expect(t.asked("/hr/hiring/bulk")[0]!.body).toEqual({ ids: ["c1", "c2"], action: "move", stage: "interview" });
    expect(screen.getByText("Moved to Interview — 1 done, 1 not (Isaac is already on your staff.).")).toBeTruthy();
  });

  it("adds a candidate: a CV over 5 MB is refused, one of exactly 5 MB is sent as a data URL", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Add candidate" }));
    const dialog = within(screen.getByRole("dialog"));
    expect((dialog.getByLabelText("For the role") as HTMLSelectElement).value).toBe("r1");
    fireEvent.change(dialog.getByLabelText("Name"), { target: { value: "Agnes Birungi" } });
    fireEvent.change(dialog.getByLabelText("Came from"), { target: { value: "referral" } });
    fireEvent.change(dialog.getByLabelText("Referred by"), { target: { value: "e2" } });
    const file = (bytes: number) => new File([new Uint8Array(bytes)], "agnes.pdf", { type: "application/pdf" });
    fireEvent.change(dialog.getByLabelText("CV (PDF or Word)"), { target: { files: [file(5_000_001)] } });
    await t.settle();
    expect(dialog.getByRole("alert").textContent).toBe("That file is larger than 5 MB");
    expect((dialog.getByRole("button", { name: "Add them" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(dialog.getByLabelText("CV (PDF or Word)"), { target: { files: [file(5_000_000)] } });
    await vi.waitFor(() => expect((dialog.getByRole("button", { name: "Add them" }) as HTMLButtonElement).disabled).toBe(false), { timeout: 10_000 });
    fireEvent.click(dialog.getByRole("button", { name: "Add them" }));
    await t.settle();
    const body = t.asked("/hr/hiring/candidates").find((r) => r.method === "POST")!.body as Record<string, unknown>;
    const cv = body.cv as { name: string; data_url: string };
    expect([body.full_name, body.job_opening_id, body.source, body.referred_by_employee_id, cv.name]).toEqual(["Agnes Birungi", "r1", "referral", "e2", "agnes.pdf"]);
    expect(cv.data_url.startsWith("data:application/pdf;base64,")).toBe(true);
    expect(window.location.pathname).toBe("/light/people/recruitment/candidates/c10");
  });
});
