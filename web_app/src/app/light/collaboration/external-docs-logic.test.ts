import { describe, expect, it } from "vitest";
import type { DocumentFile, DocumentRequest } from "@web/lib/page-kit/documents-logic";
import { siteOrigin } from "@ui/start/web-session";
import { initialTab } from "./collab-logic";
import { addDocumentPath, documentLine, documentState, documentsListPath, folderNames, privateLine, requestFileLine, requestMeta, splitRequests, uploadFailure } from "./docs-tab-logic";
import { EMPTY_FORM, formProblem, guestLine, guestLink, newThreadBody, participantRoleText, threadTypeText, type ExternalThreadRow } from "./external-logic";
import { copyGuestLink, guestLinkOf } from "./guest-link";

const thread = (over: Partial<ExternalThreadRow> = {}): ExternalThreadRow => ({
  id: "e1", title: "Balance", thread_type: "supplier_issue", status: "open", external_participant_name: "Grace", external_participant_role: "supplier", guest_token: "tok", ...over,
});

describe("external threads", () => {
  it.each([
    [{ message_count: 1, evidence_count: 1 }, "Guest: Grace (Supplier) · 1 message · 1 evidence item"],
    [{ message_count: 0, evidence_count: 3, external_participant_role: "auditor" }, "Guest: Grace (External Auditor) · 0 messages · 3 evidence items"],
    [{ messages: [{ id: "m", body: "x" }, { id: "n", body: "y" }], external_participant_role: "notary_public" }, "Guest: Grace (Notary Public) · 2 messages · 0 evidence items"],
  ])("%j reads %s", (over, text) => expect(guestLine(thread(over))).toBe(text));

  it.each([
    ["customer_issue", "Customer issue / invoice"],
    ["audit_evidence", "Audit evidence pack"],
    ["tax_query", "Tax Query"],
  ])("type %s reads %s", (k, text) => expect(threadTypeText(k)).toBe(text));

  it("names roles in words", () => expect(["customer", "external"].map(participantRoleText)).toEqual(["Customer", "External Partner"]));

  it.each([
    ["https://vek.example", "abc_-1", "https://vek.example/external/abc_-1"],
    ["https://vek.example/", "a/b?c", "https://vek.example/external/a%2Fb%3Fc"],
  ])("the guest link on %s for %s is %s", (origin, token, link) => expect(guestLink(origin, token)).toBe(link));

  it("gives no guest link for a thread read from the offline copy, which never keeps the token", async () => {
    expect(guestLinkOf({ guest_token: "abc" })).toBe(`${siteOrigin()}/external/abc`);
    expect(guestLinkOf({})).toBeNull();
    expect(await copyGuestLink({})).toBe(false);
  });

  it.each([
    [{ title: "ab", name: "Grace" }, "Enter a title for this thread."],
    [{ title: "  Balance  ", name: " G " }, "Enter the external participant's name."],
    [{ title: "Bal", name: "Gr" }, null],
  ])("form %j: %s", (over, problem) => expect(formProblem({ ...EMPTY_FORM, ...over })).toBe(problem));

  it("sends the form trimmed with a 30-day guest link and the defaults", () => {
    expect(newThreadBody({ ...EMPTY_FORM, title: " INV-0042 ", name: " Juma ", email: " j@x.test " })).toEqual({
      title: "INV-0042", description: "", thread_type: "general", external_participant_name: "Juma", external_participant_email: "j@x.test", external_participant_role: "customer", expires_in_days: 30,
    });
  });
});

const doc = (over: Partial<DocumentFile> = {}): DocumentFile => ({
  id: "d1", title: "Lease", file_name: "lease.pdf", mime_type: "application/pdf", size_bytes: 2048, folder: null, note: null,
  created_at: new Date(Date.now() - 3 * 86_400_000).toISOString(), source: "upload", uploaded_by_side: "business", shared_with_practice: false, ...over,
});
const req = (over: Partial<DocumentRequest> = {}): DocumentRequest => ({ id: "r1", title: "March statement", detail: null, status: "open", practice_name: null, due_date: null, overdue: false, ...over });

describe("the documents tab", () => {
  it.each([
    [req(), "Duka", "Duka"],
    [req({ practice_name: "Okello & Co.", due_date: "2026-03-31", overdue: true }), "Duka", "Duka · asked by Okello & Co. · due 31 Mar 2026 (overdue)"],
    [req({ due_date: "2026-04-02" }), null, "due 2 Apr 2026"],
  ])("request meta %#", (r, business, text) => expect(requestMeta(r, business)).toBe(text));

  it("splits the requests into waiting and answered", () => {
    const s = splitRequests([req({ id: "a" }), req({ id: "b", status: "submitted" }), req({ id: "c", status: "fulfilled" })]);
    expect([s.waiting.map((r) => r.id), s.answered.map((r) => r.id)]).toEqual([["a"], ["b", "c"]]);
  });

  it.each([
    [[], null],
    [[doc()], "1 of these is private — your accountant can’t see it until you share."],
    [[doc(), doc({ id: "2" }), doc({ id: "3", shared_with_practice: true }), doc({ id: "4", source: "request" }), doc({ id: "5", uploaded_by_side: "practice" })], "2 of these are private — your accountant can’t see them until you share."],
  ])("private line %#", (docs, text) => expect(privateLine(docs)).toBe(text));

  it.each([
    [doc(), { kind: "share", shared: false }],
    [doc({ shared_with_practice: true }), { kind: "share", shared: true }],
    [doc({ source: "request", shared_with_practice: true }), { kind: "label", text: "sent as a reply" }],
    [doc({ uploaded_by_side: "practice", source: "practice" }), { kind: "label", text: "sent to you" }],
  ])("document state %#", (d, state) => expect(documentState(d)).toEqual(state));

  it("describes a document and a request file", () => {
    expect(documentLine(doc({ folder: "Tax", uploaded_by_side: "practice" }))).toBe("Tax · 2 KB · from your accountant · 3 days ago");
    expect([requestFileLine({ id: "f", file_name: "a", size_bytes: 2048, uploaded_by_side: "practice" }), requestFileLine({ id: "g", file_name: "b", size_bytes: 2048 })]).toEqual([
      "from your accountant · 2 KB", "you sent · 2 KB",
    ]);
  });

  it("builds the list and upload paths, the folder only when given", () => {
    expect([documentsListPath("b 1", null), documentsListPath("b1", "Tax & VAT")]).toEqual(["/businesses/b%201/documents", "/businesses/b1/documents?folder=Tax%20%26%20VAT"]);
    expect([addDocumentPath("b1", "  "), addDocumentPath("b1", " Leases ")]).toEqual(["/businesses/b1/documents?share=false", "/businesses/b1/documents?share=false&folder=Leases"]);
    expect(folderNames([doc({ folder: "Tax" }), doc({ folder: "Leases" }), doc({ folder: "Tax" }), doc()])).toEqual(["Leases", "Tax"]);
  });

  it.each([
    [{ detail: "The file is empty.", offline: false }, "The file is empty."],
    [{ detail: null, offline: false }, "That file could not be stored."],
    [{ detail: null, offline: true }, "You are offline. This needs a connection — try again when you are back online."],
  ])("an upload refusal %j reads %s", (a, text) => expect(uploadFailure(a, "That file could not be stored.")).toBe(text));

  it.each([
    ["/light/collaboration/documents", "documents"],
    ["/light/collaboration/documents/", "documents"],
    ["/light/collaboration", "todo"],
    ["/light/documents-archive", "todo"],
  ])("%s opens on %s", (path, tab) => expect(initialTab(path)).toBe(tab));
});
