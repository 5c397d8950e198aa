// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const documents = [
  { id: "d1", title: "Shop lease", file_name: "lease.pdf", mime_type: "application/pdf", size_bytes: 3_500_000, folder: "Contracts", note: null, created_at: "2026-03-01T10:00:00Z", source: "upload", uploaded_by_side: "business", shared_with_practice: false },
  { id: "d2", title: "Trading licence", file_name: "licence.pdf", mime_type: "application/pdf", size_bytes: 2_048, folder: "Licences", note: null, created_at: "2026-02-20T10:00:00Z", source: "upload", uploaded_by_side: "business", shared_with_practice: true },
  { id: "d3", title: "VAT working", file_name: "vat.pdf", mime_type: "application/pdf", size_bytes: 900, folder: "Tax", note: null, created_at: "2026-03-02T10:00:00Z", source: "practice", uploaded_by_side: "practice", shared_with_practice: true },
  { id: "d4", title: "February statement", file_name: "feb.csv", mime_type: "text/csv", size_bytes: 90, folder: "Requested", note: null, created_at: "2026-02-25T10:00:00Z", source: "request", uploaded_by_side: "business", shared_with_practice: true },
];
const requests = [
  { id: "q1", title: "March bank statement", detail: "As a PDF", status: "open", practice_name: "Okello & Co.", due_date: "2026-03-01", overdue: true },
  { id: "q2", title: "Old one", detail: null, status: "fulfilled", practice_name: null, due_date: null, overdue: false },
];

function serve(over: Record<string, (req: SeenRequest) => Reply> = {}) {
  return (req: SeenRequest): Reply | undefined => {
    const key = `${req.method} ${req.path}`;
    if (over[key]) return over[key]!(req);
    if (key === "GET /businesses/b1/documents") return { status: 200, json: { documents } };
    if (key === "GET /practice/my-document-requests") return { status: 200, json: requests };
    if (req.method === "POST" && /^\/documents\/[^/]+\/share$/.test(req.path)) return { status: 200, json: {} };
    if (req.method === "PATCH" || req.method === "DELETE") return { status: 200, json: {} };
    return undefined;
  };
}

const open = (s = serve()) => renderPage(() => import("./page"), { path: "/light/documents", serve: s });
const card = (title: string) => screen.getByText(title).closest("li") as HTMLElement;

// The workspace's menu host, so "···" opens its menu here as in the app.
async function withMenus() {
  const menus = await import("@ui/shared/menus");
  render(<menus.MenuProvider />);
}

// Direct requests (uploads, files) answered here, each seen in order.
function directFetch(answer: (url: string, init: RequestInit) => Response) {
  const seen: Array<{ url: string; init: RequestInit }> = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    seen.push({ url, init });
    return answer(url, init);
  });
  return seen;
}

function sized(name: string, bytes: number, type = "application/pdf"): File {
  const f = new File(["x"], name, { type });
  Object.defineProperty(f, "size", { value: bytes });
  return f;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it("shows the counts, views, folders but the requests' own, and the open requests", async () => {
  await open();
  expect(screen.getByText("4 files · 1 private · 1 shared · drop files anywhere · U to upload · / to search")).toBeTruthy();
  const side = screen.getByRole("navigation");
  expect([...side.querySelectorAll("button")].map((b) => b.textContent)).toEqual([
    "All documents 4", "Private 1", "Shared with accountant 1", "From your accountant 1", "Replies to requests 1", "Contracts 1", "Licences 1", "Tax 1",
  ]);
  expect(screen.getByText("Your accountant is waiting on 1 document")).toBeTruthy();
  expect(screen.getByText("Asked by Okello & Co. · due 1 Mar 2026 (overdue)")).toBeTruthy();
  expect(within(card("Shop lease")).getByText(/^3\.3 MB · \d+ days ago$/)).toBeTruthy();
  expect(within(card("Trading licence")).getByText(/^2 KB · /)).toBeTruthy();
  fireEvent.click(within(side).getByText("Licences"));
  expect(screen.queryByText("Shop lease")).toBeNull();
  expect(screen.getByRole("searchbox", { name: "Search licences" })).toBeTruthy();
}, 30_000);

it("gives a file the accountant added no share, rename, move or remove", async () => {
  await open();
  await withMenus();
  expect(within(card("VAT working")).queryByRole("button", { name: "Share" })).toBeNull();
  fireEvent.click(within(card("VAT working")).getByRole("button", { name: "More for VAT working" }));
  const items = screen.getAllByRole("menuitem").map((m) => m.textContent);
  expect(items).toEqual(["Download"]);
  fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
  fireEvent.click(within(card("Shop lease")).getByRole("button", { name: "More for Shop lease" }));
  expect(screen.getAllByRole("menuitem").map((m) => m.textContent)).toEqual(["Download", "Rename", "Move to folder", "Remove"]);
}, 30_000);

it("files a batch one by one and refuses the 21 MB one before sending", async () => {
  const t = await open();
  const seen = directFetch(() => new Response(JSON.stringify({ id: "new" }), { status: 201 }));
  const files = [sized("one.pdf", 1024 * 1024), sized("big.pdf", 21 * 1024 * 1024), sized("small.txt", 2048, "text/plain")];
  fireEvent.change(screen.getByLabelText("Choose files to upload"), { target: { files } });
  await t.settle();
  expect(seen.map((s) => [s.url, s.init.method, (s.init.body as FormData).get("file") && ((s.init.body as FormData).get("file") as File).name])).toEqual([
    ["/v1/businesses/b1/documents?share=false", "POST", "one.pdf"],
    ["/v1/businesses/b1/documents?share=false", "POST", "small.txt"],
  ]);
  expect(seen[0]!.init.headers).toEqual({ Authorization: "Bearer tok" });
  const rows = [...document.querySelectorAll(".vek-doc-progress li")].map((li) => li.textContent);
  expect(rows).toEqual(["one.pdf Filed", "big.pdf Not filed — over the 20 MB limit", "small.txt Filed"]);
  expect(screen.getByText("Uploading 3 of 3")).toBeTruthy();
  expect(screen.getByText("2 files filed. They are private until you share them.")).toBeTruthy();
  expect(t.asked("/businesses/b1/documents").length).toBeGreaterThanOrEqual(2);
}, 30_000);

it("reads a refused upload's reason, files into the chosen folder, and sends a request's reply from its card", async () => {
  const t = await open();
  const seen = directFetch((url) =>
    url.includes("Contracts") ? new Response(JSON.stringify({ detail: "The file is empty." }), { status: 422 }) : new Response("{}", { status: 201 }),
  );
  fireEvent.click(within(screen.getByRole("navigation")).getByText("Contracts"));
  fireEvent.change(screen.getByLabelText("Choose files to upload"), { target: { files: [sized("empty.pdf", 10)] } });
  await t.settle();
  expect(seen[0]!.url).toBe("/v1/businesses/b1/documents?share=false&folder=Contracts");
  expect(screen.getByText("Not filed — The file is empty.")).toBeTruthy();

  fireEvent.change(screen.getByLabelText("Send file: March bank statement"), { target: { files: [sized("march.pdf", 10)] } });
  await t.settle();
  expect(seen[1]!.url).toBe("/v1/practice/document-requests/q1/files");
  expect(screen.getByText("1 file sent to your accountant.")).toBeTruthy();
}, 30_000);

it("shares, moves out of a folder, renames and removes with their notices", async () => {
  const t = await open();
  fireEvent.click(within(card("Shop lease")).getByRole("button", { name: "Share" }));
  await t.settle();
  expect(t.asked("/documents/d1/share")[0]!.body).toEqual({ shared: true });
  expect(screen.getByText("Shop lease is shared with your accountant.")).toBeTruthy();

  await withMenus();
  fireEvent.click(within(card("Shop lease")).getByRole("button", { name: "More for Shop lease" }));
  fireEvent.click(screen.getByRole("menuitem", { name: "Move to folder" }));
  const move = screen.getByRole("dialog");
  expect(within(move).getByText("Leave it empty to take the file out of any folder.")).toBeTruthy();
  fireEvent.change(within(move).getByPlaceholderText("Folder — pick one or type a new name"), { target: { value: "" } });
  fireEvent.click(within(move).getByRole("button", { name: "Move" }));
  await t.settle();
  expect(t.asked("/documents/d1").find((r) => r.method === "PATCH")!.body).toEqual({ folder: "" });
  expect(screen.getByText("Taken out of its folder.")).toBeTruthy();

  fireEvent.click(within(card("Shop lease")).getByRole("button", { name: "More for Shop lease" }));
  fireEvent.click(screen.getByRole("menuitem", { name: "Rename" }));
  const rename = screen.getByRole("dialog");
  const field = within(rename).getByPlaceholderText("Name");
  fireEvent.change(field, { target: { value: "   " } });
  expect((within(rename).getByRole("button", { name: "Rename" }) as HTMLButtonElement).disabled).toBe(true);
  fireEvent.change(field, { target: { value: "Lease 2026" } });
  fireEvent.click(within(rename).getByRole("button", { name: "Rename" }));
  await t.settle();
  expect(screen.getByText("Renamed to Lease 2026.")).toBeTruthy();

  fireEvent.click(within(card("Trading licence")).getByRole("button", { name: "More for Trading licence" }));
  fireEvent.click(screen.getByRole("menuitem", { name: "Remove" }));
  const confirm = screen.getByRole("dialog");
  expect(within(confirm).getByText("Remove Trading licence?")).toBeTruthy();
  expect(within(confirm).getByText("It is shared — your accountant will lose access too. This cannot be undone.")).toBeTruthy();
  fireEvent.click(within(confirm).getByRole("button", { name: "Remove it" }));
  await t.settle();
  expect(t.asked("/documents/d2").some((r) => r.method === "DELETE")).toBe(true);
  expect(screen.getByText("Trading licence removed.")).toBeTruthy();
}, 30_000);

it("shows a refused change in the error line with Dismiss", async () => {
  const t = await open(serve({ "POST /documents/d1/share": () => ({ status: 500, json: {} }) }));
  fireEvent.click(within(card("Shop lease")).getByRole("button", { name: "Share" }));
  await t.settle();
  expect(screen.getByText("Could not change sharing")).toBeTruthy();
  fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
  expect(screen.queryByText("Could not change sharing")).toBeNull();
}, 30_000);

it("opens the picker with U, the search with /, and neither while a preview is open", async () => {
  await open();
  directFetch(() => new Response("%PDF-1.4", { status: 200 }));
  vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: () => "blob:x", revokeObjectURL: () => {} }));
  const picked = vi.spyOn(screen.getByLabelText("Choose files to upload") as HTMLInputElement, "click").mockImplementation(() => {});
  fireEvent.keyDown(document.body, { key: "U" });
  expect(picked).toHaveBeenCalledTimes(1);
  fireEvent.keyDown(document.body, { key: "/" });
  expect(document.activeElement).toBe(screen.getByRole("searchbox"));
  (document.activeElement as HTMLElement).blur();

  fireEvent.click(within(card("Shop lease")).getByRole("button", { name: "Shop lease" }));
  expect(screen.getByRole("dialog", { name: "Shop lease" })).toBeTruthy();
  fireEvent.keyDown(document.body, { key: "u" });
  fireEvent.keyDown(document.body, { key: "/" });
  expect(picked).toHaveBeenCalledTimes(1);
  expect(document.activeElement).not.toBe(screen.getByRole("searchbox"));
  await act(async () => {});
}, 30_000);

it("says when nothing is filed, and shows the load error for your documents", async () => {
  await open(serve({ "GET /businesses/b1/documents": () => ({ status: 200, json: { documents: [] } }), "GET /practice/my-document-requests": () => ({ status: 500, json: {} }) }));
  expect(screen.getByText("Nothing filed yet")).toBeTruthy();
  expect(screen.queryByText(/Your accountant is waiting/)).toBeNull();
}, 30_000);

it("shows the load error banner when the list cannot be read", async () => {
  await open(serve({ "GET /businesses/b1/documents": () => ({ status: 500, json: { detail: "Storage is down." } }) }));
  expect(screen.getAllByText("Storage is down.").length).toBeGreaterThan(0);
  expect(screen.getByRole("button", { name: "Try loading your documents again" })).toBeTruthy();
}, 30_000);

it("keeps a share made offline for later and marks the file as waiting on this computer", async () => {
  const t = await open();
  t.page.online.value = false;
  fireEvent.click(within(card("Shop lease")).getByRole("button", { name: "Share" }));
  await t.settle();
  expect(within(card("Shop lease")).getByText("Waiting on this computer")).toBeTruthy();
  expect((within(card("Shop lease")).getByRole("button", { name: "Share" }) as HTMLButtonElement).disabled).toBe(true);
}, 30_000);

it("files dropped on the page go to the chosen folder, with the overlay saying where while dragging", async () => {
  const t = await open();
  const seen = directFetch(() => new Response("{}", { status: 201 }));
  fireEvent.click(within(screen.getByRole("navigation")).getByText("Licences"));
  const page = document.querySelector(".vek-doc-page")!;
  const files = [sized("permit.pdf", 4096)];
  fireEvent.dragOver(page, { dataTransfer: { types: ["Files"], files } });
  expect(document.querySelector(".vek-doc-drop")!.textContent).toBe("Drop to file in LicencesAny number of files, up to 20 MB each. They stay private until you share.");
  fireEvent.drop(page, { dataTransfer: { types: ["Files"], files } });
  await t.settle();
  expect(document.querySelector(".vek-doc-drop")).toBeNull();
  expect(seen.map((s) => s.url)).toEqual(["/v1/businesses/b1/documents?share=false&folder=Licences"]);
  expect(screen.getByText("1 file filed in Licences. They are private until you share them.")).toBeTruthy();
}, 30_000);
