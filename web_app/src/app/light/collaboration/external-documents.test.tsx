// @vitest-environment jsdom
// The external links and documents tabs over a scripted server: a thread
// created, its evidence and messages, guest text kept as text, closing; the
// accountant's requests with files and replies, and the business's own
// documents shared, stored and removed.
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { ExternalThreadRow } from "./external-logic";

const load = () => import("./page");
const OFFLINE = "You are offline. This needs a connection — try again when you are back online.";
const NASTY = '<img src=x onerror="alert(1)">';

let threads: ExternalThreadRow[];
let fail: Record<string, Reply>;

const thread = (over: Partial<ExternalThreadRow> = {}): ExternalThreadRow => ({
  id: "ext-1", title: "Balance with Kampala Wholesalers", thread_type: "supplier_issue", status: "open", external_participant_name: "Grace Nakato",
  external_participant_role: "supplier", guest_token: "g-tok", message_count: 1, evidence_count: 1,
  messages: [{ id: "m1", sender_name: "Grace Nakato", sender_type: "guest", body: NASTY, created_at: "2026-12-15T08:00:00Z" }],
  evidence: [{ id: "e1", label: "Statement March", description: "As received" }],
  ...over,
});

const DOCS = [
  { id: "d1", title: "Shop lease", file_name: "lease.pdf", mime_type: "application/pdf", size_bytes: 2048, folder: "Contracts", note: null, created_at: new Date().toISOString(), source: "upload", uploaded_by_side: "business", shared_with_practice: false },
  { id: "d2", title: "VAT working", file_name: "vat.xlsx", mime_type: null, size_bytes: 4096, folder: null, note: null, created_at: new Date().toISOString(), source: "practice", uploaded_by_side: "practice", shared_with_practice: true },
];
const REQUESTS = [
  { id: "r1", title: "March bank statement", detail: "As a PDF or CSV.", status: "open", practice_name: "Okello & Co.", due_date: "2026-03-01", overdue: true },
  { id: "r0", title: "February bank statement", detail: null, status: "fulfilled", practice_name: null, due_date: null, overdue: false },
];

beforeEach(() => {
  fail = {};
  threads = [thread()];
  Object.defineProperty(navigator, "clipboard", { value: { writeText: vi.fn(async () => undefined) }, configurable: true });
});
afterEach(() => {
  vi.unstubAllGlobals();
});

function serve(req: SeenRequest): Reply | undefined {
  const key = `${req.method} ${req.path}`;
  if (fail[key]) return fail[key];
  if (key === "GET /collaborators/workspace") return { status: 200, json: { summary: null, queue_groups: [], collaborator_workloads: [], recent_comments: [], recently_resolved_tasks: [] } };
  if (key === "GET /external-threads") return { status: 200, json: threads };
  if (key === "POST /external-threads") return { status: 201, json: thread({ id: "ext-2", title: "INV-0042 query", guest_token: "new-tok", messages: [], evidence: [] }) };
  if (key === "GET /external-threads/ext-1" || key === "GET /external-threads/ext-2") return { status: 200, json: threads.find((t) => req.path.endsWith(t.id)) ?? thread({ id: "ext-2", title: "INV-0042 query", messages: [], evidence: [] }) };
  if (req.method === "POST" && req.path.startsWith("/external-threads/")) return { status: 201, json: {} };
  if (key === "GET /practice/my-document-requests") return { status: 200, json: REQUESTS };
  if (key === "GET /practice/document-requests/r1/files") return { status: 200, json: [] };
  if (key === "GET /practice/document-requests/r0/files") return { status: 200, json: [{ id: "f0", file_name: "feb.csv", mime_type: "text/csv", size_bytes: 2048, uploaded_by_side: "business" }] };
  if (key === "GET /practice/document-requests/r1/messages") return { status: 200, json: [{ id: "x1", author_name: "Okello & Co.", author_side: "practice", body: NASTY }] };
  if (req.path.endsWith("/messages")) return req.method === "GET" ? { status: 200, json: [] } : { status: 201, json: {} };
  if (req.path.startsWith("/businesses/b1/documents")) return { status: 200, json: { documents: req.path.includes("folder=") ? DOCS.slice(0, 1) : DOCS } };
  if (key === "POST /documents/d1/share") return { status: 200, json: { ...DOCS[0], shared_with_practice: true } };
  if (key === "DELETE /documents/d1") return { status: 204 };
  return undefined;
}

const open = (path: string) => renderPage(load, { path, serve });

function directFetch(answer: (url: string) => Response) {
  const seen: Array<{ url: string; init: RequestInit }> = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    seen.push({ url, init });
    return answer(url);
  });
  return seen;
}

describe("the external links tab", () => {
  it("lists threads, copies a guest link, and keeps a guest's message as text", async () => {
    const p = await open("/light/collaboration?tab=external");
    const list = screen.getByRole("list", { name: "External threads for customers, suppliers & auditors" });
    expect(within(list).getByText("Guest: Grace Nakato (Supplier) · 1 message · 1 evidence item")).toBeTruthy();
    expect(within(list).getByText("Supplier balance / bill")).toBeTruthy();
    fireEvent.click(within(list).getByRole("button", { name: "Copy guest link" }));
    await p.settle();
    expect(navigator.clipboard.writeText).toHaveBeenCalledWith(expect.stringMatching(/\/external\/g-tok$/));
    expect(screen.getByRole("status").textContent).toContain("Copied guest portal link for Grace Nakato.");

    fireEvent.click(within(list).getByRole("button", { name: "Open thread" }));
    await p.settle();
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("With Grace Nakato (Supplier) · Status: Open")).toBeTruthy();
    expect(within(dialog).getByText(NASTY)).toBeTruthy();
    expect(dialog.querySelector("img")).toBeNull();
    expect(within(dialog).getByText("(Guest) ", { exact: false })).toBeTruthy();
  });

  it("checks the new-thread form, creates it and opens it; evidence, a message and closing are sent", async () => {
    const p = await open("/light/collaboration?tab=external");
    fireEvent.click(screen.getAllByRole("button", { name: "+ Create external thread" })[0]!);
    const form = screen.getByRole("dialog", { name: "Create an external collaboration thread" });
    fireEvent.click(within(form).getByRole("button", { name: "Create & get guest link" }));
    expect(within(form).getByRole("alert").textContent).toBe("Enter a title for this thread.");
    fireEvent.change(within(form).getByLabelText("Subject / title"), { target: { value: "INV-0042 query" } });
    fireEvent.click(within(form).getByRole("button", { name: "Create & get guest link" }));
    expect(within(form).getByRole("alert").textContent).toBe("Enter the external participant's name.");
    fireEvent.change(within(form).getByLabelText("Guest name"), { target: { value: "Juma" } });
    fireEvent.change(within(form).getByLabelText("Thread type"), { target: { value: "customer_issue" } });
    fireEvent.click(within(form).getByRole("button", { name: "Create & get guest link" }));
    await p.settle();
    expect(p.asked("/external-threads").find((r) => r.method === "POST")!.body).toEqual({
      title: "INV-0042 query", description: "", thread_type: "customer_issue", external_participant_name: "Juma", external_participant_email: "", external_participant_role: "customer", expires_in_days: 30,
    });
    expect(screen.getByText('Created external thread "INV-0042 query".')).toBeTruthy();

    const dialog = screen.getByRole("dialog", { name: "INV-0042 query" });
    fireEvent.change(within(dialog).getByLabelText("Evidence label (e.g. Invoice INV-0042)"), { target: { value: "Invoice INV-0042" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "+ Add evidence" }));
    await p.settle();
    expect(p.asked("/external-threads/ext-2/evidence")[0]!.body).toEqual({ label: "Invoice INV-0042", description: "", evidence_type: "note" });
    expect(within(dialog).getByRole("status").textContent).toBe("Evidence item added.");
    const box = within(dialog).getByLabelText("Write a message to the guest…");
    fireEvent.change(box, { target: { value: "Please confirm." } });
    fireEvent.keyDown(box, { key: "Enter" });
    await p.settle();
    expect(p.asked("/external-threads/ext-2/messages")[0]!.body).toEqual({ body: "Please confirm.", message_type: "comment" });
    fireEvent.click(within(dialog).getByRole("button", { name: "Close thread" }));
    await p.settle();
    expect(p.asked("/external-threads/ext-2/close")).toHaveLength(1);
    expect(within(dialog).getByRole("status").textContent).toBe("External thread closed.");
  });

  it("shows the empty state, and offline a message is refused and nothing waits", async () => {
    threads = [];
    const p = await open("/light/collaboration?tab=external");
    expect(screen.getByText("No external threads yet")).toBeTruthy();
    threads = [thread()];
    const q = await open("/light/collaboration?tab=external");
    fireEvent.click(screen.getByRole("button", { name: "Open thread" }));
    await q.settle();
    q.page.online.value = false;
    const dialog = screen.getByRole("dialog");
    fireEvent.change(within(dialog).getByLabelText("Write a message to the guest…"), { target: { value: "Hello" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Send" }));
    await q.settle();
    expect(within(dialog).getByRole("alert").textContent).toBe(OFFLINE);
    expect(q.asked("/external-threads/ext-1/messages")).toHaveLength(0);
    void p;
  });

  it("a failed list shows the server's reason with a retry, and no empty state", async () => {
    fail["GET /external-threads"] = { status: 500, json: { detail: "boom" } };
    await open("/light/collaboration?tab=external");
    expect(screen.getByText("boom")).toBeTruthy();
    expect(screen.getByText("Try again")).toBeTruthy();
    expect(screen.queryByText("No external threads yet")).toBeNull();
  });
});

describe("the documents tab", () => {
  it("opens from a path ending in /documents with the requests, their files and messages", async () => {
    await open("/light/collaboration/documents");
    expect(screen.getByRole("tab", { name: "Documents", selected: true })).toBeTruthy();
    const waiting = screen.getByRole("listitem", { name: "March bank statement" });
    expect(within(waiting).getByText(/asked by Okello & Co\. · due 1 Mar 2026 \(overdue\)$/)).toBeTruthy();
    expect(within(waiting).getByText("Waiting")).toBeTruthy();
    expect(within(waiting).getByRole("button", { name: "Drop the file here, or click to choose" })).toBeTruthy();
    expect(within(waiting).getByText(NASTY)).toBeTruthy();
    const answered = screen.getByRole("listitem", { name: "February bank statement" });
    expect(within(answered).getByText("Sent")).toBeTruthy();
    expect(within(answered).getByText("you sent · 2 KB")).toBeTruthy();
    expect(within(answered).getByRole("button", { name: "Add another file" })).toBeTruthy();
    expect(screen.getByText("1 of these is private — your accountant can’t see it until you share.")).toBeTruthy();
    expect(screen.getByText("sent to you")).toBeTruthy();
  });

  it("sends a request's file with the bearer header, reads a refusal's reason, and replies", async () => {
    const p = await open("/light/collaboration?tab=documents");
    const seen = directFetch(() => (seen.length > 1 ? new Response(JSON.stringify({ detail: "This request is no longer open." }), { status: 409 }) : new Response("{}", { status: 201 })));
    const file = new File(["a,b"], "march.csv", { type: "text/csv" });
    fireEvent.change(screen.getByLabelText("Drop the file here, or click to choose: March bank statement"), { target: { files: [file] } });
    await p.settle();
    expect([seen[0]!.url, seen[0]!.init.method, seen[0]!.init.headers]).toEqual(["/v1/practice/document-requests/r1/files", "POST", { Authorization: "Bearer tok" }]);
    expect(((seen[0]!.init.body as FormData).get("file") as File).name).toBe("march.csv");
    expect(screen.getByRole("status").textContent).toContain("march.csv sent to your accountant.");
    fireEvent.change(screen.getByLabelText("Drop the file here, or click to choose: March bank statement"), { target: { files: [file] } });
    await p.settle();
    expect(screen.getByRole("alert").textContent).toContain("This request is no longer open.");

    const reply = screen.getByLabelText("Reply… March bank statement");
    fireEvent.change(reply, { target: { value: "Sending tonight" } });
    fireEvent.keyDown(reply, { key: "Enter" });
    await p.settle();
    expect(p.asked("/practice/document-requests/r1/messages").find((r) => r.method === "POST")!.body).toEqual({ body: "Sending tonight" });
  });

  it("shares and removes an owned document, stores a new one private in a folder, and filters by folder", async () => {
    const p = await open("/light/collaboration?tab=documents");
    const mine = screen.getByRole("list", { name: "Your documents" });
    expect(within(mine).queryByRole("button", { name: "Remove VAT working" })).toBeNull();
    fireEvent.click(within(mine).getByRole("button", { name: "Share" }));
    await p.settle();
    expect(p.asked("/documents/d1/share")[0]!.body).toEqual({ shared: true });
    expect(screen.getByRole("status").textContent).toContain("Shop lease shared with your accountant.");
    fireEvent.click(within(mine).getByRole("button", { name: "Remove Shop lease" }));
    await p.settle();
    expect(p.asked("/documents/d1").some((r) => r.method === "DELETE")).toBe(true);

    const seen = directFetch(() => new Response("{}", { status: 201 }));
    fireEvent.change(screen.getByLabelText("Folder (optional)"), { target: { value: "Leases" } });
    fireEvent.change(screen.getByLabelText("Add a document"), { target: { files: [new File(["x"], "deed.pdf")] } });
    await p.settle();
    expect(seen[0]!.url).toBe("/v1/businesses/b1/documents?share=false&folder=Leases");
    expect(screen.getByRole("status").textContent).toContain("deed.pdf stored. Share it when you're ready.");

    fireEvent.change(screen.getByLabelText("Folder"), { target: { value: "Contracts" } });
    await p.settle();
    expect(p.asked(/^\/businesses\/b1\/documents\?folder=Contracts$/)).toHaveLength(1);
  });

  it("says so when the documents cannot be read", async () => {
    fail["GET /businesses/b1/documents"] = { status: 500, json: { detail: "boom" } };
    await open("/light/collaboration?tab=documents");
    expect(screen.getByText("Could not load your documents")).toBeTruthy();
  });
});
