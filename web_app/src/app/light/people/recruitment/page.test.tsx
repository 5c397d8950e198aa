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
const SHARE = {
  url: "https://jobs.example/b1", title: "Jobs at Kireka Shop", text: "We are hiring at Kireka Shop. Apply here: https://jobs.example/b1",
  whatsapp: "https://wa.me/?text=hi", facebook: "https://www.facebook.com/sharer/sharer.php?u=x", linkedin: "https://www.linkedin.com/sharing/share-offsite/?url=x", x: "javascript:alert(1)", email: "mailto:?subject=Jobs",
};
let templates: Record<string, unknown> = {};
const INSIGHTS = {
  funnel: [{ stage: "applied", count: 8 }, { stage: "screening", count: 4 }, { stage: "interview", count: 1 }, { stage: "offer", count: 0 }, { stage: "hired", count: 0 }],
  rejected: 2, flagged: 1, sources: [{ source: "careers", applied: 5, interviewed: 1, hired: 0 }], stage_days: [],
  weeks: [{ week: "2026-W09", count: 0 }, { week: "2026-W10", count: 3 }],
};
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
    const all = [cand("c1", "Esther Nansubuga", { knockout: ["Can you work Saturdays?"], tags: ["local"] }), cand("c2", "Isaac Mukasa", { stage: "interview" })];
    const stage = new URLSearchParams(req.path.split("?")[1] ?? "").get("stage");
    return { status: 200, json: { items: pool ? [cand("c9", "Rose Nakimuli", { stage: "rejected" })] : all.filter((c) => !stage || c.stage === stage), tags: ["local"] } };
  }
  if (req.path === "/hr/hiring/bulk") return { status: 200, json: { done: 1, failed: [{ id: "c2", reason: "Isaac is already on your staff." }] } };
  if (req.path === "/hr/hiring/candidates" && req.method === "POST") return { status: 201, json: { id: "c10" } };
  if (req.path === "/hr/careers") return { status: 200, json: { enabled: false } };
  if (req.path === "/hr/careers/share") return { status: 200, json: SHARE };
  if (req.path === "/hr/hiring/templates" && req.method === "GET") return { status: 200, json: templates };
  if (req.path === "/hr/hiring/templates") {
    // the saved words come back in the next answer, so the reload differs
    const sent = (req.body as { templates?: Array<Record<string, unknown>> }).templates ?? [];
    const list = (templates as { templates: Array<Record<string, unknown>> }).templates.map((x) => {
      const change = sent.find((c) => c.key === x.key);
      if (!change) return x;
      return change.reset ? { ...x, edited: false } : { ...x, ...change, edited: true };
    });
    templates = { ...(templates as object), templates: list } as typeof templates;
    return { status: 200, json: templates };
  }
  if (req.path === "/hr/hiring/insights") return { status: 200, json: INSIGHTS };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  templates = {
    templates: [
      { key: "received", label: "Application received", subject: "We received your application", body: "Hello {first_name}, thanks.", edited: false },
      { key: "rejected", label: "Not this time", subject: "Your application", body: "Hello {first_name}, not this time.", edited: true },
    ],
    placeholders: ["{first_name}", "{role}", "{business}", "{interview_time}", "{link}"],
    auto_ack: true,
  };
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

  it("a role card without its stage counts shows 0 interviews; a row that is not a role is left out", async () => {
    const { stage_counts: _gone, ...bare } = role("r1", "Shop assistant");
    overview = { ...overview, roles: [bare, null] };
    await open();
    const card = within(screen.getByRole("link", { name: "Shop assistant" }).closest("li")!);
    expect(card.getByText("Interview").nextSibling?.textContent).toBe("0");
    expect(screen.getByText("1 open role · 7 candidates · 1 in the talent pool")).toBeTruthy();
  });

  it("takes the careers page down, and says when no role is open", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "QR code, poster & settings" }));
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

  it("says Not this time for those moved and names the refused with the reason", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Candidates" }));
    await t.settle();
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose all" }));
    fireEvent.click(within(screen.getByRole("toolbar", { name: "2 chosen" })).getByRole("button", { name: "Not this time" }));
    const dialog = within(screen.getByRole("dialog"));
    fireEvent.click(dialog.getByRole("button", { name: "Role filled" }));
    fireEvent.click(dialog.getByRole("button", { name: "Confirm" }));
    await t.settle();
    expect(t.asked("/hr/hiring/bulk")[0]!.body).toMatchObject({ ids: ["c1", "c2"], action: "move", stage: "rejected", reason: "Role filled" });
    expect(screen.getByText("Esther Nansubuga: not this time. 1 not (Isaac is already on your staff.)")).toBeTruthy();
  });

  it("acts only on the chosen candidates the filter still shows", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Candidates" }));
    await t.settle();
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose all" }));
    fireEvent.change(screen.getByRole("combobox", { name: "Every stage" }), { target: { value: "interview" } });
    await t.settle();
    expect(screen.queryByRole("link", { name: "Esther Nansubuga" })).toBeNull();
    expect(screen.getByText("1 chosen")).toBeTruthy();
    fireEvent.change(screen.getByRole("combobox", { name: "Move to…" }), { target: { value: "offer" } });
    await t.settle();
    expect(t.asked("/hr/hiring/bulk")[0]!.body).toEqual({ ids: ["c2"], action: "move", stage: "offer" });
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

  it("shares the careers page: the link copied, the share links, and the QR with its download", async () => {
    const writes: string[] = [];
    vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText: async (t: string) => void writes.push(t) } });
    vi.stubGlobal("fetch", vi.fn(async () => new Response("<svg xmlns='http://www.w3.org/2000/svg'/>", { status: 200, headers: { "Content-Type": "image/svg+xml" } })));
    URL.createObjectURL = vi.fn(() => "blob:qr");
    URL.revokeObjectURL = vi.fn();
    const t = await open();
    const card = within(screen.getByRole("region", { name: "Your careers page" }));
    expect((card.getByRole("textbox", { name: "Your careers page" }) as HTMLInputElement).value).toBe("https://jobs.example/b1");
    expect(card.getByRole("link", { name: "WhatsApp" }).getAttribute("href")).toBe("https://wa.me/?text=hi");
    // a link of another scheme is not offered
    expect(card.queryByRole("link", { name: "X" })).toBeNull();
    expect(card.queryByRole("button", { name: "Download QR" })).toBeNull();
    fireEvent.click(card.getByRole("button", { name: "Copy" }));
    await t.settle();
    expect(writes).toEqual(["https://jobs.example/b1"]);
    expect(card.getByRole("button", { name: "Copied ✓" })).toBeTruthy();
    fireEvent.click(card.getByRole("button", { name: "QR code, poster & settings" }));
    await t.settle();
    expect(card.getByRole("img", { name: "QR code for Jobs at Kireka Shop" }).getAttribute("src")).toBe("blob:qr");
    expect(String(vi.mocked(fetch).mock.calls[0]![0])).toMatch(/\/hr\/careers\/qr\.svg$/);
    expect(card.getByRole("button", { name: "Download QR" })).toBeTruthy();
    vi.unstubAllGlobals();
  });

  it("edits the message templates: only what changed is sent, an edited one goes back, and each notice outlasts the reload", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Messages" }));
    await t.settle();
    expect(screen.getByText("Filled in for each person: {first_name} {role} {business} {interview_time} {link}")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Save" }).hasAttribute("disabled")).toBe(true);
    fireEvent.change(screen.getAllByLabelText("Subject")[0]!, { target: { value: "Thank you for applying" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(t.page.server.seen.filter((r) => r.method === "PUT").map((r) => r.body)).toEqual([{ templates: [{ key: "received", subject: "Thank you for applying", body: "Hello {first_name}, thanks." }] }]);
    expect(t.asked("/hr/hiring/templates").filter((r) => r.method === "GET").length).toBeGreaterThan(1);
    expect(screen.getByText("Templates saved.")).toBeTruthy();
    fireEvent.click(screen.getAllByRole("button", { name: "Back to the original" }).at(-1)!);
    await t.settle();
    expect(t.page.server.seen.filter((r) => r.method === "PUT").at(-1)!.body).toEqual({ templates: [{ key: "rejected", reset: true }] });
    expect(screen.getByText("Back to the original.")).toBeTruthy();
  });

  it("shows the funnel with each stage's share of the one before", async () => {
    const t = await open("/light/people/recruitment?tab=insights");
    fireEvent.click(screen.getByRole("tab", { name: "Insights" }));
    await t.settle();
    const funnel = within(screen.getByRole("region", { name: "The funnel" }));
    expect(funnel.getByText("4 · 50%")).toBeTruthy();
    expect(funnel.getByText("0 · 0%")).toBeTruthy();
    expect(funnel.getByText("2 not this time · 1 with answers to check")).toBeTruthy();
    expect(screen.getByText("Shows once people have moved between stages.")).toBeTruthy();
    expect(screen.getByTitle("2026-W10: 3")).toBeTruthy();
  });

  it("messages the chosen candidates and reports who could not be reached", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Candidates" }));
    await t.settle();
    fireEvent.click(screen.getByRole("checkbox", { name: "Choose all" }));
    fireEvent.click(screen.getByRole("button", { name: "Message" }));
    await t.settle();
    const dialog = within(screen.getByRole("dialog", { name: "Message Esther Nansubuga, Isaac Mukasa" }));
    // nobody gave an e-mail: WhatsApp it is
    expect((dialog.getByRole("option", { name: "Email (sent by VEK) — no email given" }) as HTMLOptionElement).disabled).toBe(true);
    fireEvent.change(dialog.getByLabelText("Template"), { target: { value: "received" } });
    expect((dialog.getByLabelText("Message") as HTMLTextAreaElement).value).toBe("Hello {first_name}, thanks.");
    fireEvent.click(dialog.getByRole("button", { name: "Open WhatsApp" }));
    await t.settle();
    expect(t.asked("/hr/hiring/bulk").at(-1)!.body).toEqual({ ids: ["c1", "c2"], action: "message", template: "received", channel: "whatsapp", subject: "", body: "Hello {first_name}, thanks." });
    expect(screen.getByText("Sent to 1. 1 could not be sent: Isaac is already on your staff.")).toBeTruthy();
  });
});
