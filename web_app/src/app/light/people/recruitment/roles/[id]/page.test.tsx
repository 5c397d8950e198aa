// @vitest-environment jsdom
// A role's page over the scripted server: the heading, the board and its
// moves (the hire hint on Hired, the reject dialog), the careers switch, the
// job ad of a new role (a pay with grouping commas is not taken) with at most
// ten questions.
import { createEvent, fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const cand = (id: string, full_name: string, stage: string, extra: Record<string, unknown> = {}) => ({
  id, full_name, phone: null, email: null, knockout: [], other_applications: 0, tags: [], role_title: "Shop assistant", stage, score: 72, has_cv: true, rating: 4,
  source: "careers", applied_at: new Date().toISOString(), ...extra,
});
let role: Record<string, unknown> = {};
let draftAnswer: { status: number; json: unknown } = { status: 200, json: {} };

function serve(req: SeenRequest) {
  if (req.path === "/hr/roles/r1" && req.method === "GET") return { status: 200, json: role };
  if (req.path === "/businesses/current") return { status: 200, json: { id: "b1", base_currency: "UGX" } };
  if (req.path === "/hr/directory")
    return {
      status: 200,
      json: {
        departments: [{ id: "d1", name: "Shop floor", is_active: true }],
        branches: [{ id: "br1", name: "Kireka" }, { id: "br2", name: "Ntinda" }],
        employees: [{ employee_id: "e1", employee_name: "Sarah Nakato", is_active: true }, { employee_id: "e9", employee_name: "Gone Person", is_active: false }],
      },
    };
  if (req.path === "/hr/roles/draft") return draftAnswer;
  if (req.path === "/hr/roles/r1/share") return { status: 200, json: { url: "https://jobs.example/r1", title: "Shop assistant — Shop", text: "We are hiring: Shop assistant. Apply here: https://jobs.example/r1", whatsapp: "https://wa.me/?text=x", facebook: "", linkedin: "", x: "", email: "" } };
  if (req.path.startsWith("/hr/hiring/insights")) return { status: 200, json: { funnel: [{ stage: "applied", count: 4 }, { stage: "screening", count: 3 }], rejected: 1, flagged: 1, sources: [], stage_days: [{ stage: "applied", days: 2.5 }], weeks: [] } };
  if (req.path === "/hr/roles" && req.method === "POST") return { status: 201, json: { id: "r9" } };
  if (req.method !== "GET") return { status: 200, json: {} };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  draftAnswer = {
    status: 200,
    json: { description: "Ride for us.", responsibilities: "Deliver orders", requirements: "A riding permit", benefits: "Fuel paid", questions: [{ text: "Do you have a riding permit?", kind: "yes_no", options: [], knockout: "No", required: true }] },
  };
  role = {
    id: "r1", title: "Shop assistant", status: "open", location: "Kireka", employment_type: "full_time", openings_count: 2, views: 148, days_open: 12, applicants: 4,
    currency: "UGX", salary_min_minor: 350_000, salary_max_minor: null, show_salary: true, is_public: true, url: "https://jobs.example/r1", careers_enabled: true,
    department_id: null, description: null, responsibilities: null, requirements: null, benefits: null, closes_on: null, questions: [],
    candidates: [cand("c1", "Esther Nansubuga", "applied", { knockout: ["Saturdays?"] }), cand("c2", "Henry Lubega", "interview"), cand("c5", "Patience Nabirye", "offer"), cand("c7", "Rose", "rejected")],
    options: { departments: [] },
  };
});

const open = (id = "r1") => renderPage(() => import("./page"), { path: `/light/people/recruitment/roles/${id}`, serve });
const column = (name: string) => within(screen.getByRole("region", { name }));

describe("A role", () => {
  it("heads with its figures and lays out the board", async () => {
    await open();
    expect(screen.getByText("4 applied · 148 page views · open 12 days")).toBeTruthy();
    expect(screen.getByRole("tab", { name: "Pipeline (4)" })).toBeTruthy();
    expect(column("Applied").getByText("⚑ check").getAttribute("title")).toBe("Saturdays?");
    expect(column("Shortlisted").getByText("Drop here")).toBeTruthy();
    expect(column("Hired").getByText("0")).toBeTruthy();
    expect(screen.queryByText("Rose")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Show not this time (1)" }));
    expect(screen.getByText("Rose")).toBeTruthy();
  });

  it("a role without its candidates lays out an empty board", async () => {
    role = { ...role, candidates: undefined };
    await open();
    expect(column("Applied").getByText("Drop here")).toBeTruthy();
  });

  it("moves by the menu, shows the hint when a card is dropped on Hired, and asks why on Not this time", async () => {
    const t = await open();
    fireEvent.change(screen.getByRole("combobox", { name: "Move Esther Nansubuga" }), { target: { value: "screening" } });
    await t.settle();
    expect(t.asked("/hr/hiring/candidates/c1/move")[0]!.body).toEqual({ stage: "screening" });
    expect(screen.getByText("Esther Nansubuga: Shortlisted.")).toBeTruthy();

    const card = screen.getByRole("link", { name: "Patience Nabirye" }).closest("li")!;
    const data = new Map<string, string>();
    const dataTransfer = { setData: (k: string, v: string) => data.set(k, v), getData: (k: string) => data.get(k) ?? "", effectAllowed: "" };
    fireEvent.dragStart(card, { dataTransfer });
    const hired = screen.getByRole("region", { name: "Hired" });
    const drop = createEvent.drop(hired, { dataTransfer });
    fireEvent(hired, drop);
    await t.settle();
    expect(screen.getByText("Hire Patience Nabirye from their page — an offer they sign, or Hire, puts them on the payroll.")).toBeTruthy();
    expect(t.asked("/hr/hiring/candidates/c5/move")).toHaveLength(0);

    fireEvent.change(screen.getByRole("combobox", { name: "Move Henry Lubega" }), { target: { value: "rejected" } });
    const dialog = within(screen.getByRole("dialog", { name: "Not this time — Henry Lubega" }));
    fireEvent.click(dialog.getByRole("button", { name: "Role filled" }));
    fireEvent.click(dialog.getByRole("button", { name: "Confirm" }));
    await t.settle();
    expect(t.asked("/hr/hiring/candidates/c2/move")[0]!.body).toEqual({ stage: "rejected", reason: "Role filled", message: null });
    expect(screen.getByText("Henry Lubega: not this time.")).toBeTruthy();
  });

  it("takes the role off the careers page and changes its status", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("checkbox", { name: "On the careers page" }));
    await t.settle();
    expect(t.asked("/hr/roles/r1").find((r) => r.method === "PATCH")!.body).toEqual({ is_public: false });
    expect(screen.getByText("Taken off the careers page.")).toBeTruthy();
    fireEvent.change(screen.getByRole("combobox", { name: "Status" }), { target: { value: "on_hold" } });
    await t.settle();
    expect(screen.getByText("Status saved.")).toBeTruthy();
  });

  it("writes a new role; the eleventh question cannot be added", async () => {
    const t = await open("new");
    expect(screen.getByRole("heading", { name: "A new role" })).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText("Marketing agent"), { target: { value: "Night guard" } });
    fireEvent.change(screen.getByRole("textbox", { name: "Pay from (UGX)" }), { target: { value: "300,00" } });
    expect((screen.getByRole("button", { name: "Open the role" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByRole("textbox", { name: "Pay from (UGX)" }), { target: { value: "300,000" } });
    for (let i = 0; i < 10; i++) fireEvent.click(screen.getByRole("button", { name: "Add a question" }));
    expect(screen.getAllByRole("textbox", { name: "Question" })).toHaveLength(10);
    expect(screen.queryByRole("button", { name: "Add a question" })).toBeNull();
    fireEvent.change(screen.getAllByRole("textbox", { name: "Question" })[0]!, { target: { value: "Do you have a riding permit?" } });
    fireEvent.change(screen.getAllByRole("combobox", { name: "Knockout" })[0]!, { target: { value: "No" } });
    fireEvent.click(screen.getByRole("button", { name: "Open the role" }));
    await t.settle();
    const body = t.asked("/hr/roles")[0]!.body as Record<string, unknown>;
    expect([body.title, body.status, body.salary_min_minor, body.openings_count, body.is_public]).toEqual(["Night guard", "open", 300_000, 1, true]);
    expect(body.questions).toEqual([{ text: "Do you have a riding permit?", kind: "yes_no", options: [], knockout: "No", required: true }]);
    expect(window.location.pathname).toBe("/light/people/recruitment/roles/r9");
  });

  it("shares the role's link, says what is missing when it is hidden, and reads the role's insights", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => new Response("<svg/>", { status: 200 })));
    URL.createObjectURL = vi.fn(() => "blob:qr");
    URL.revokeObjectURL = vi.fn();
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Share" }));
    await t.settle();
    expect((screen.getByRole("textbox", { name: "This role's link" }) as HTMLInputElement).value).toBe("https://jobs.example/r1");
    expect(screen.getByRole("button", { name: "Download QR" })).toBeTruthy();
    expect(String(vi.mocked(fetch).mock.calls[0]![0])).toMatch(/\/hr\/roles\/r1\/qr\.svg$/);
    fireEvent.click(screen.getByRole("tab", { name: "Insights" }));
    await t.settle();
    expect(t.asked("/hr/hiring/insights?role_id=r1")).toHaveLength(1);
    expect(screen.getByText("3 · 75%")).toBeTruthy();
    expect(screen.getByText("Applied: 2.5 days")).toBeTruthy();
    expect(screen.getByText("No applications yet.")).toBeTruthy();
    t.view.unmount();
    role = { ...role, is_public: false };
    await open();
    fireEvent.click(screen.getByRole("tab", { name: "Share" }));
    expect(screen.getByText("Tick “On the careers page” above first.")).toBeTruthy();
    vi.unstubAllGlobals();
  });

  it("prints the poster 400 ms after its page has loaded", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => new Response("<svg/>", { status: 200 })));
    URL.createObjectURL = vi.fn(() => "blob:qr");
    URL.revokeObjectURL = vi.fn();
    const written: string[] = [];
    let loaded: (() => void) | null = null;
    const posterWindow = {
      document: { open: vi.fn(), write: (html: string) => written.push(html), close: vi.fn() },
      addEventListener: (_: "load", fn: () => void) => (loaded = fn),
      print: vi.fn(),
      focus: vi.fn(),
      close: vi.fn(),
    };
    const opened = vi.spyOn(window, "open").mockReturnValue(posterWindow as unknown as Window);
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Share" }));
    await t.settle();
    fireEvent.click(screen.getByRole("button", { name: "Print a poster" }));
    expect(opened.mock.calls[0]![2]).toBe("width=800,height=1000");
    await vi.waitFor(() => expect(written.some((h) => h.includes("We are hiring"))).toBe(true));
    vi.useFakeTimers();
    try {
      loaded!();
      vi.advanceTimersByTime(399);
      expect(posterWindow.print).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(posterWindow.print).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
      opened.mockRestore();
      vi.unstubAllGlobals();
    }
  });

  it("lets Wendari write a new role's ad, and sends its branch and hiring manager", async () => {
    const t = await open("new");
    const write = screen.getByRole("button", { name: "Write it for me" }) as HTMLButtonElement;
    expect(write.disabled).toBe(true);
    fireEvent.change(screen.getByPlaceholderText("Marketing agent"), { target: { value: "Boda rider" } });
    fireEvent.change(screen.getByPlaceholderText("A few notes: what they will do, where, who they serve…"), { target: { value: "Deliveries around Ntinda" } });
    draftAnswer = { status: 503, json: { detail: "The writer is asleep." } };
    fireEvent.click(write);
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("Wendari could not write it.");
    draftAnswer = { status: 200, json: { description: "Ride for us.", responsibilities: "Deliver orders", requirements: "A riding permit", benefits: "Fuel paid", questions: [{ text: "Do you have a riding permit?", kind: "yes_no", options: [], knockout: "No", required: true }] } };
    fireEvent.click(write);
    expect(screen.getByRole("button", { name: "Writing…" })).toBeTruthy();
    await t.settle();
    expect(t.asked("/hr/roles/draft").map((r) => r.body)).toEqual([{ title: "Boda rider", notes: "Deliveries around Ntinda" }, { title: "Boda rider", notes: "Deliveries around Ntinda" }]);
    expect(screen.getByText("A first draft — read it and change anything before you publish.")).toBeTruthy();
    expect((screen.getByRole("textbox", { name: "What they need (one a line) — CVs are read against this" }) as HTMLTextAreaElement).value).toBe("A riding permit");
    expect((screen.getAllByRole("textbox", { name: "Question" })[0] as HTMLInputElement).value).toBe("Do you have a riding permit?");
    const manager = screen.getByRole("combobox", { name: "Hiring manager" }) as HTMLSelectElement;
    expect([...manager.options].map((o) => o.text)).toEqual(["—", "Sarah Nakato"]);
    fireEvent.change(screen.getByRole("combobox", { name: "Branch" }), { target: { value: "br2" } });
    fireEvent.change(manager, { target: { value: "e1" } });
    fireEvent.click(screen.getByRole("button", { name: "Open the role" }));
    await t.settle();
    const body = t.asked("/hr/roles")[0]!.body as Record<string, unknown>;
    expect([body.branch_id, body.hiring_manager_employee_id, body.benefits]).toEqual(["br2", "e1", "Fuel paid"]);
  });

  it("keeps the ad's own questions when the draft comes, and shows no Branch with one branch", async () => {
    role = { ...role, questions: [{ text: "Can you work Saturdays?", kind: "yes_no", options: [], knockout: null, required: true }], options: { departments: [], branches: [{ id: "br1", name: "Kireka" }], people: [] } };
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Job ad" }));
    expect(screen.queryByRole("combobox", { name: "Branch" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Write it for me" }));
    await t.settle();
    expect((screen.getByRole("textbox", { name: "About the role" }) as HTMLTextAreaElement).value).toBe("Ride for us.");
    expect(screen.getAllByRole("textbox", { name: "Question" }).map((q) => (q as HTMLInputElement).value)).toEqual(["Can you work Saturdays?"]);
  });
});
