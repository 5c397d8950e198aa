import { describe, expect, it } from "vitest";
import {
  addCandidateBody, bulkReport, bulkWhat, candidatesPath, cvMatchText, cvSizeError, headingText, noteBody, planMove, readOverview, roleFacts, roleOpenLine,
  sortCandidates, tabOfQuery, type CandidateRow, type RoleCard,
} from "./hiring-logic";
import { addQuestion, adBody, adPayReadable, canAddQuestion, columnsOf, newQuestion, roleLine, withKind, bulkRejectText } from "./roles/[id]/role-logic";
import { addTag, cvKind, flaggedText, headerLine, hireBody, stepReached, telLink, type CandidateDetail } from "./candidates/[id]/candidate-logic";

const role = (r: Partial<RoleCard>): RoleCard => ({
  id: "r1", title: "Shop assistant", status: "open", location: "Kireka", employment_type: "full_time", openings_count: 1, stage_counts: {}, applicants: 0, new_applicants: 0,
  views: 0, days_open: 12, currency: "UGX", salary_min_minor: null, salary_max_minor: null, is_public: true, url: null, careers_enabled: true, ...r,
});
const row = (r: Partial<CandidateRow> & { id: string }): CandidateRow => ({
  full_name: r.id, phone: null, email: null, knockout: [], other_applications: 0, tags: [], role_title: null, stage: "applied", score: null, has_cv: false, rating: null,
  source: "walk_in", applied_at: "2026-03-01T00:00:00Z", ...r,
});

describe("the CV", () => {
  it.each([
    [4_999_999, null],
    [5_000_000, null],
    [5_000_001, "That file is larger than 5 MB"],
  ])("%i bytes → %s", (bytes, error) => expect(cvSizeError(bytes)).toBe(error));

  it("is shown by kind", () => {
    expect([cvKind("cv.PDF"), cvKind("cv.txt"), cvKind("cv.docx"), cvKind(null)]).toEqual(["pdf", "text", "other", "other"]);
  });
});

describe("the hiring page's words", () => {
  it("heads with open roles, candidates and the pool, or the quiet line", () => {
    const o = readOverview({ roles: [role({}), role({ id: "r2", status: "on_hold" })], candidate_count: 7, pool_count: 1 });
    expect(headingText(o)).toBe("1 open role · 7 candidates · 1 in the talent pool");
    expect(headingText(readOverview({}))).toBe("Roles, candidates and offers.");
  });

  it("words a role card", () => {
    expect(roleFacts(role({ openings_count: 2 }))).toBe("Kireka · Full time · 2 places");
    expect(roleOpenLine(role({ salary_min_minor: 350_000, salary_max_minor: 450_000, is_public: false }))).toBe("Open 12 days · UGX 350,000–UGX 450,000 · not on the careers page");
    expect(roleOpenLine(role({ days_open: 1 }))).toBe("Open 1 day");
    expect(roleLine({ applicants: 5, views: 148, days_open: 12, status: "open" })).toBe("5 applied · 148 page views · open 12 days");
  });

  it.each([
    ["candidates", "Candidates"],
    ["pool", "Talent pool"],
    [null, "Roles"],
    ["nonsense", "Roles"],
  ])("the tab key %s opens %s", (key, tab) => expect(tabOfQuery(key)).toBe(tab));
});

describe("adding a candidate", () => {
  it("sends nulls for what is empty and the referrer only for referrals", () => {
    const f = { fullName: " Agnes Birungi ", phone: "+256 700 111 222", email: " ", roleId: "", source: "walk_in", referredBy: "e1", payMinor: null, note: "", cv: null };
    expect(addCandidateBody(f)).toEqual({
      full_name: "Agnes Birungi", phone: "+256 700 111 222", email: null, job_opening_id: null, source: "walk_in", referred_by_employee_id: null, expected_pay_minor: null, note: null, cv: null,
    });
    expect(addCandidateBody({ ...f, source: "referral" }).referred_by_employee_id).toBe("e1");
  });
});

describe("moves and the board", () => {
  it.each([
    ["screening", "screening", { kind: "none" }],
    ["applied", "rejected", { kind: "reject" }],
    ["offer", "hired", { kind: "hint", text: "Hire Esther from their page — an offer they sign, or Hire, puts them on the payroll." }],
    ["applied", "interview", { kind: "move", body: { stage: "interview" } }],
  ] as const)("%s → %s", (from, to, plan) => expect(planMove(from, to, "Esther")).toEqual(plan));

  it("puts each candidate in their stage's column, the turned-down ones in none", () => {
    const cols = columnsOf([row({ id: "a" }), row({ id: "b", stage: "offer" }), row({ id: "c", stage: "rejected" })]);
    expect(cols.map((c) => [c.stage, c.rows.map((r) => r.id)])).toEqual([["applied", ["a"]], ["screening", []], ["interview", []], ["offer", ["b"]], ["hired", []]]);
  });
});

describe("the candidates table", () => {
  it("asks with the filters chosen", () => {
    expect(candidatesPath({ q: " esther ", roleId: "r1", stage: "", source: "careers", tag: "", pool: true })).toBe("/hr/hiring/candidates?q=esther&role_id=r1&source=careers&pool=true");
    expect(candidatesPath({ q: "", roleId: "", stage: "", source: "", tag: "", pool: false })).toBe("/hr/hiring/candidates");
  });

  it("sorts by CV match with no score last, by stars and by name", () => {
    const rows = [row({ id: "b", score: null, rating: 5 }), row({ id: "a", score: 40, rating: null }), row({ id: "C", score: 81, rating: 3 })];
    expect(sortCandidates(rows, "Best CV match").map((r) => r.id)).toEqual(["C", "a", "b"]);
    expect(sortCandidates(rows, "Most stars").map((r) => r.id)).toEqual(["b", "C", "a"]);
    expect(sortCandidates(rows, "Name").map((r) => r.id)).toEqual(["a", "b", "C"]);
    expect(sortCandidates(rows, "Newest first").map((r) => r.id)).toEqual(["b", "a", "C"]);
    expect([cvMatchText(rows[0]!), cvMatchText({ ...rows[0]!, has_cv: true }), cvMatchText(rows[1]!)]).toEqual(["no CV", "not read", "40"]);
  });

  it("reports a bulk action with what was refused", () => {
    const twoRefused = { done: 3, failed: [{ id: "x", reason: "Patience is already on your staff." }, { id: "y", reason: "Not found." }] };
    expect(bulkReport(bulkWhat.move("interview"), twoRefused)).toBe("Moved to Interview — 3 done, 2 not (Patience is already on your staff.).");
    expect(bulkReport(bulkWhat.pool(true), { done: 2, failed: [] })).toBe("Kept in the talent pool — 2 done.");
    expect(bulkReport(bulkWhat.tag("night"), { done: 1, failed: [] })).toBe("Tagged “night” — 1 done.");
  });
});

describe("notes", () => {
  it("keeps the first 160 characters as the title and the whole text as the detail when longer", () => {
    const long = "a".repeat(150) + "b".repeat(50);
    expect(noteBody(long)).toEqual({ event_type: "note", title: "a".repeat(150) + "b".repeat(10), detail: long });
    expect(noteBody("x".repeat(160))).toEqual({ event_type: "note", title: "x".repeat(160), detail: null });
    expect(noteBody(" a ")).toBeNull();
  });
});

describe("the job ad", () => {
  it("adds required yes/no questions until ten", () => {
    let qs = Array.from({ length: 9 }, newQuestion);
    expect(canAddQuestion(qs)).toBe(true);
    qs = addQuestion(qs);
    expect(qs).toHaveLength(10);
    expect(qs[9]).toEqual({ text: "", kind: "yes_no", options: [], knockout: null, required: true });
    expect(canAddQuestion(qs)).toBe(false);
    expect(addQuestion(qs)).toHaveLength(10);
  });

  it("clears the knockout when the kind changes", () => {
    expect(withKind({ ...newQuestion(), knockout: "No" }, "choice").knockout).toBeNull();
  });

  it("reads the pay typed, one place when the number is not one, and opens a new role", () => {
    const form = {
      title: " Night guard ", location: "", employmentType: "full_time", description: "", responsibilities: "", requirements: "", benefits: "", openings: "",
      payFrom: "300000", payTo: "350000", showSalary: true, departmentId: "", branchId: "br2", hiringManagerId: "", closesOn: "", isPublic: true, questions: [newQuestion(), { ...newQuestion(), text: " Saturdays? " }],
    };
    const body = adBody(form, "UGX", true);
    expect([body.title, body.openings_count, body.salary_max_minor, body.status, body.questions.map((q) => q.text)]).toEqual(["Night guard", 1, 350_000, "open", ["Saturdays?"]]);
    expect("status" in adBody(form, "UGX", false)).toBe(false);
    expect([body.branch_id, body.hiring_manager_employee_id]).toEqual(["br2", null]);
    expect([adPayReadable(form, "UGX"), adPayReadable({ payFrom: "300,00", payTo: "" }, "UGX"), adPayReadable({ payFrom: "300,000", payTo: "" }, "UGX")]).toEqual([true, false, true]);
  });
});

describe("the candidate page", () => {
  const c = {
    source: "referral", referred_by: "Moses Okello", expected_pay_minor: 400_000, currency: "UGX",
  } as CandidateDetail;

  it("words the header, the flags and the steps", () => {
    expect(headerLine(c, "3 days ago")).toBe("Referral (referred by Moses Okello) · applied 3 days ago · wants UGX 400,000");
    expect(flaggedText(["Can you work Saturdays?"])).toBe("⚑ Check this answer: Can you work Saturdays?. Flagged for you to judge — not rejected.");
    expect(flaggedText(["A?", "B?"])).toBe("⚑ Check these answers: A? · B?. Flagged for you to judge — not rejected.");
    expect(flaggedText([])).toBeNull();
    expect([stepReached("interview", "screening"), stepReached("interview", "offer"), stepReached("hired", "offer"), stepReached("rejected", "applied")]).toEqual([true, false, true, false]);
    expect(telLink("+256 (772) 118-340")).toBe("tel:+256772118340");
  });

  it("hires with the pay, currency and start at eight", () => {
    expect(hireBody(430_000, "UGX", "2026-03-16")).toEqual({ default_amount_minor: 430_000, currency: "UGX", hire_date: "2026-03-16T08:00:00", payment_cadence: "monthly", apply_template: true });
  });

  it("adds tags trimmed and lower-cased, never twice", () => {
    expect(addTag(["local"], " Night ")).toEqual(["local", "night"]);
    expect(addTag(["local"], "LOCAL")).toEqual(["local"]);
    expect(addTag(["local"], " ")).toEqual(["local"]);
  });
});

describe("Not this time for several", () => {
  const people = [{ id: "c1", full_name: "Esther" }, { id: "c2", full_name: "Isaac" }, { id: "c3", full_name: "Rose" }];
  it.each([
    [{ done: 3, failed: [] }, "Esther, Isaac, Rose: not this time.", false],
    [{ done: 1, failed: [{ id: "c2", reason: "Already hired." }, { id: "c3", reason: "Gone." }] }, "Esther: not this time. 2 not (Already hired.)", false],
    [{ done: 0, failed: people.map((p) => ({ id: p.id, reason: "" })) }, "3 not (That did not save.)", true],
    [null, "Esther, Isaac, Rose: not this time.", false],
  ])("%j", (answer, text, allFailed) => {
    expect(bulkRejectText(people, answer)).toEqual({ text, allFailed });
  });
});
