// @vitest-environment jsdom
// A candidate's page over the scripted server: the header, steps, flags and
// other applications, stars and tags, the CV shown as text, a long note split
// at 160 characters, and hiring them onto the staff; a hired candidate links
// to their file.
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

let answer: Record<string, unknown> = {};
let panel: Record<string, unknown> = {};
const candidate = (extra: Record<string, unknown> = {}) => ({
  id: "c5", full_name: "Patience Nabirye", phone: "+256 776 212 045", email: "patience.n@yahoo.com", knockout: ["Can you work Saturdays?"], tags: ["local"],
  role_title: "Shop assistant", job_opening_id: "r1", opening_title: "Shop assistant", stage: "interview", score: 81, has_cv: true, rating: 4, source: "referral",
  referred_by: "Moses Okello", expected_pay_minor: 430_000, currency: "UGX", in_pool: false, rejected_reason: null,
  answers: [{ question: "Can you work Saturdays?", answer: "No" }], cover_note: "I worked two years at a supermarket.", cv_file_name: "patience.txt",
  whatsapp_url: "https://wa.me/256776212045", employee_id: null, note: null, applied_at: new Date(Date.now() - 3 * 86_400_000).toISOString(), ...extra,
});

function serve(req: SeenRequest) {
  if (req.path === "/hr/hiring/candidates/c5" && req.method === "GET") return { status: 200, json: answer };
  if (req.path === "/hr/hiring/candidates" && req.method === "GET") return { status: 200, json: { items: [], tags: ["local", "night"] } };
  if (req.path === "/hr/candidates/c5/hire") return { status: 201, json: { employee_id: "emp-0042" } };
  if (req.path === "/hr/candidates/c5/hiring") return { status: 200, json: panel };
  if (req.path === "/hr/hiring/templates") return { status: 200, json: { templates: [{ key: "interview", label: "Interview invitation", subject: "Interview for {role}", body: "Hello {first_name}, come on {interview_time}." }, { key: "rejected", label: "Not this time", subject: "Your application", body: "Hello {first_name}, not this time." }], placeholders: [], auto_ack: false } };
  if (req.method !== "GET") return { status: 200, json: {} };
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  panel = {
    candidate: { opening_title: "Shop assistant", currency: "UGX", employee_id: null, has_cv: true, cover_note: null, answers: [], cv_file_name: "patience.txt" },
    screen: null, interviews: [], decision: { cards: 0, lean: null, averages: {} }, scorecards: [],
    checks: [{ key: "references", label: "References", status: "to_do" }, { key: "id", label: "ID seen", status: "to_do" }], offers: [],
  };
  answer = {
    candidate: candidate(),
    other_applications: [{ id: "c8", role_title: null, stage: "applied" }],
    roles: [{ id: "r1", title: "Shop assistant" }],
    activity: [{ id: "a1", title: "Applied", detail: null, at: new Date().toISOString() }],
  };
  // the CV is fetched straight from the API with the bearer header
  vi.stubGlobal("fetch", vi.fn(async () => new Response("Patience Nabirye\nCashier, 2 years", { status: 200, headers: { "Content-Type": "text/plain" } })));
});

afterEach(() => vi.unstubAllGlobals());

const open = () => renderPage(() => import("./page"), { path: "/light/people/recruitment/candidates/c5", serve });

describe("A candidate", () => {
  it("shows where they came from, the steps, the flag, the other application and the CV as text", async () => {
    const t = await open();
    expect(screen.getByText("Referral (referred by Moses Okello) · applied 3 days ago · wants UGX 430,000")).toBeTruthy();
    expect(screen.getByRole("link", { name: "← Shop assistant" }).getAttribute("href")).toBe("/light/people/recruitment/roles/r1");
    expect(screen.getByRole("link", { name: "Call" }).getAttribute("href")).toBe("tel:+256776212045");
    expect(screen.getByRole("button", { name: "2. Shortlisted" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("button", { name: "4. Offer" }).getAttribute("aria-pressed")).toBe("false");
    expect(screen.getByText("⚑ Check this answer: Can you work Saturdays?. Flagged for you to judge — not rejected.")).toBeTruthy();
    expect(screen.getByRole("link", { name: "another role (Applied)" }).getAttribute("href")).toBe("/light/people/recruitment/candidates/c8");
    await vi.waitFor(() => expect(within(screen.getByRole("region", { name: "CV" })).getByText(/Cashier, 2 years/)).toBeTruthy());
    expect(String(vi.mocked(fetch).mock.calls[0]![0])).toMatch(/\/hr\/candidates\/c5\/cv$/);
    fireEvent.click(screen.getByRole("button", { name: "4. Offer" }));
    await t.settle();
    expect(t.asked("/hr/hiring/candidates/c5/move")[0]!.body).toEqual({ stage: "offer" });
    expect(screen.getByText("Offer.")).toBeTruthy();
  });

  // CVs come from the public careers page: a file served as HTML must not open as a page of the app.
  it.each([
    ["cv.docx", "application/octet-stream", false],
    ["cv.html", "application/octet-stream", false],
    ["cv.svg", "application/octet-stream", false],
    ["cv.pdf", "application/pdf", true],
    ["cv.png", "image/png", true],
    ["cv.txt", "text/plain", true],
  ])("gives %s the type %s from its name, whatever type the server sends", async (name, type, inline) => {
    answer = { ...answer, candidate: candidate({ cv_file_name: name }) };
    vi.stubGlobal("fetch", vi.fn(async () => new Response("<script>parent.stolen = 1</script>", { status: 200, headers: { "Content-Type": "text/html" } })));
    const made: Blob[] = [];
    const real = { create: URL.createObjectURL, revoke: URL.revokeObjectURL };
    Object.assign(URL, { createObjectURL: (b: Blob) => (made.push(b), "blob:cv"), revokeObjectURL: () => undefined });
    try {
      await open();
      const cv = within(screen.getByRole("region", { name: "CV" }));
      await vi.waitFor(() => expect(cv.getByRole("button", { name: "Download" })).toBeTruthy());
      expect(made.map((b) => b.type)).toEqual([type]);
      expect(cv.queryByRole("link", { name: "Open full size" }) !== null).toBe(inline);
    } finally {
      Object.assign(URL, { createObjectURL: real.create, revokeObjectURL: real.revoke });
    }
  });

  it("clears the stars by choosing the current value, adds a tag, and keeps them in the pool", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "4 of 5 stars" }));
    await t.settle();
    fireEvent.change(screen.getByRole("combobox", { name: "+ tag" }), { target: { value: " Night," } });
    await t.settle();
    fireEvent.click(screen.getByRole("checkbox", { name: "Talent pool" }));
    await t.settle();
    expect(t.asked("/hr/hiring/candidates/c5").filter((r) => r.method === "PATCH").map((r) => r.body)).toEqual([{ rating: null }, { tags: ["local", "night"] }, { in_pool: true }]);
    expect(screen.getByText("Kept in the talent pool.")).toBeTruthy();
  });

  it("stores a 200-character note with its first 160 characters as the title", async () => {
    const t = await open();
    const text = "r".repeat(120) + " referee said she is honest and always on time " + "s".repeat(33);
    expect(text).toHaveLength(200);
    fireEvent.change(screen.getByPlaceholderText("Add a note — a call, what a referee said…"), { target: { value: text } });
    fireEvent.click(screen.getByRole("button", { name: "Add" }));
    await t.settle();
    expect(t.asked("/hr/candidates/c5/events")[0]!.body).toEqual({ event_type: "note", title: text.slice(0, 160), detail: text });
  });

  it("hires them with their expected pay from today and opens their staff file", async () => {
    const t = await open();
    const hire = within(screen.getByRole("region", { name: "Hire Patience Nabirye now" }));
    expect((hire.getByRole("textbox", { name: "Pay a month (UGX)" }) as HTMLInputElement).value).toBe("430000");
    fireEvent.click(hire.getByRole("button", { name: "Put them on the staff" }));
    await t.settle();
    const today = new Date().toISOString().slice(0, 10);
    expect(t.asked("/hr/candidates/c5/hire")[0]!.body).toEqual({ default_amount_minor: 430_000, currency: "UGX", hire_date: `${today}T08:00:00`, payment_cadence: "monthly", apply_template: true });
    expect(window.location.pathname).toBe("/light/people/emp-0042");
  });

  it("once hired, links to their file and offers no steps or hiring", async () => {
    answer = { ...answer, candidate: candidate({ stage: "hired", employee_id: "emp-0042", has_cv: false }) };
    await open();
    expect(screen.getByRole("link", { name: "Their staff file" }).getAttribute("href")).toBe("/light/people/emp-0042");
    expect((screen.getByRole("button", { name: "1. Applied" }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByRole("region", { name: "Hire Patience Nabirye now" })).toBeNull();
    expect(screen.getByText("No CV. Ask them to send one, or attach it when you add them.")).toBeTruthy();
  });

  it("e-mails them from the message dialog, the template filling subject and message", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Message" }));
    await t.settle();
    const dialog = within(screen.getByRole("dialog", { name: "Message Patience Nabirye" }));
    expect((dialog.getByLabelText("Send by") as HTMLSelectElement).value).toBe("email");
    fireEvent.change(dialog.getByLabelText("Template"), { target: { value: "interview" } });
    fireEvent.click(dialog.getByRole("button", { name: "Send the email" }));
    await t.settle();
    expect(t.asked("/hr/hiring/candidates/c5/message")[0]!.body).toEqual({ template: "interview", channel: "email", subject: "Interview for {role}", body: "Hello {first_name}, come on {interview_time}." });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("Emailed.")).toBeTruthy();
  });

  it("lets them know when not taking them further: the rejection template by e-mail, or nothing when unticked", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Not this time" }));
    await t.settle();
    const dialog = within(screen.getByRole("dialog", { name: "Not this time — Patience Nabirye" }));
    expect((dialog.getByLabelText("Subject") as HTMLInputElement).value).toBe("Your application");
    fireEvent.click(dialog.getByRole("button", { name: "Role filled" }));
    fireEvent.click(dialog.getByRole("button", { name: "Confirm" }));
    await t.settle();
    expect(t.asked("/hr/hiring/candidates/c5/move")[0]!.body).toEqual({
      stage: "rejected", reason: "Role filled", message: { template: "rejected", channel: "email", subject: "Your application", body: "Hello {first_name}, not this time." },
    });
    expect(screen.getByText("Patience Nabirye: not this time.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Not this time" }));
    await t.settle();
    const again = within(screen.getByRole("dialog"));
    fireEvent.click(again.getByRole("checkbox", { name: "Let them know" }));
    fireEvent.change(again.getByLabelText("Or write the reason"), { target: { value: "Did not come" } });
    fireEvent.click(again.getByRole("button", { name: "Confirm" }));
    await t.settle();
    expect(t.asked("/hr/hiring/candidates/c5/move")[1]!.body).toEqual({ stage: "rejected", reason: "Did not come", message: null });
  });

  it("hires through the panel: the CV read, a check passed and an offer written from their expected pay", async () => {
    const t = await open();
    const hiring = within(screen.getByRole("region", { name: "Hiring" }));
    expect(hiring.getByText("Reads the CV and answers against what the role needs, and suggests questions to ask.")).toBeTruthy();
    expect(hiring.getByText("They read and sign it on their phone; signing puts them on your staff with their contract — nothing typed twice.")).toBeTruthy();
    fireEvent.click(hiring.getByRole("button", { name: "Read the CV" }));
    await t.settle();
    expect(t.asked("/hr/candidates/c5/screen")[0]!.body).toEqual({});
    fireEvent.change(hiring.getByLabelText("References"), { target: { value: "passed" } });
    await t.settle();
    expect(t.asked("/hr/candidates/c5/checks")[0]!.body).toEqual({ checks: [{ key: "references", status: "passed" }, { key: "id", status: "to_do" }] });
    fireEvent.click(hiring.getByRole("button", { name: "Make an offer" }));
    expect((hiring.getByLabelText("Job title") as HTMLInputElement).value).toBe("Shop assistant");
    fireEvent.click(hiring.getByRole("button", { name: "Write the offer" }));
    await t.settle();
    const today = new Date().toISOString().slice(0, 10);
    expect(t.asked("/hr/candidates/c5/offers")[0]!.body).toEqual({ title: "Shop assistant", pay_minor: 430_000, currency: "UGX", start_on: today, contract_type: "permanent", end_on: null, probation_months: 3, notice_days: 30, expires_on: null, extra: null });
    panel = { ...panel, offers: [{ id: "o1", title: "Shop assistant", currency: "UGX", pay_minor: 430_000, start_on: today, status: "declined", signature_name: null, responded_at: null, decline_reason: "Pay", body: "Letter", url: null }] };
    t.view.unmount();
    await open();
    expect(within(screen.getByRole("region", { name: "Hiring" })).getByText("Declined: Pay")).toBeTruthy();
  });
});
