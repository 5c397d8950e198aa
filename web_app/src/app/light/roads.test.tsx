// @vitest-environment jsdom
// The pages against the real demo server on the loopback address: the roads a
// shop owner takes through home, invoices, receipts and the import wizard.
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { accountSource, configureApiEnv, drainOfflineQueue, readOfflineSyncQueue, setWebToken } from "@ui/api";
import { freshPage } from "@ui/api/test-support";
import { provideAccountSource } from "@ui/shared/auth-session";
import HomePage from "./page";
import InvoicesPage from "./invoices/page";
import ReceiptsPage from "./receipts/page";

// The demo server as scripts/build compiles it; loaded by address so the type
// check does not depend on the build.
interface DemoServer {
  url: string;
  credentials: { email: string; password: string };
  state: {
    invoices: Array<{ id: string; invoice_number: string; customer_name: string; lines: Array<{ name: string; line_total_minor: number; line_kind: string }>; payments: Array<{ amount_minor: number }> }>;
    receipts: Array<{ customer_name: string | null; total_minor: number }>;
  };
  close(): Promise<void>;
}
declare const process: { cwd(): string };
// Vitest runs in desktop/ui.
const DEMO_SERVER = `${process.cwd().replace(/\/desktop\/ui\/?$/, "")}/tools/demo-server/src/index.ts`;
let server: DemoServer;
let online = true;
const written: string[] = [];
const downloads: Array<{ name: string; blob: Blob }> = [];

beforeAll(async () => {
  const demo = (await import(/* @vite-ignore */ DEMO_SERVER)) as { startDemoServer(o: unknown): Promise<DemoServer> };
  server = await demo.startDemoServer({ seed: { now: () => new Date("2026-12-16T09:00:00Z") } });
});
afterAll(async () => {
  await server.close();
});

beforeEach(async () => {
  freshPage();
  online = true;
  configureApiEnv({
    fetch: (input, init) => (online ? globalThis.fetch(input, init) : Promise.reject(new TypeError("Failed to fetch"))),
    now: () => Date.now(),
    browserOnline: () => online,
    randomUUID: () => crypto.randomUUID(),
  });
  globalThis.__VEK_API_BASE__ = server.url;
  provideAccountSource(accountSource);
  const login = await fetch(`${server.url}/auth/login-email`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ device_name: "roads", email: server.credentials.email, password: server.credentials.password }),
  });
  const token = ((await login.json()) as { access_token: string }).access_token;
  await fetch(`${server.url}/businesses/active`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify({ business_id: "biz-kampala-duka" }),
  });
  setWebToken(token);
  written.length = 0;
  downloads.length = 0;
  // The print window and downloads, as the desktop's shims would receive them.
  window.open = ((_url?: string | URL, _target?: string, features?: string) => {
    if (!features) return { location: { href: "" }, close() {} } as unknown as Window;
    return {
      document: { open() {}, write: (html: string) => written.push(html), close() {} },
      addEventListener() {},
      print() {},
    } as unknown as Window;
  }) as typeof window.open;
  let blobs = 0;
  const made = new Map<string, Blob>();
  URL.createObjectURL = (b: Blob | MediaSource) => {
    const url = `blob:road-${++blobs}`;
    made.set(url, b as Blob);
    return url;
  };
  URL.revokeObjectURL = () => {};
  HTMLAnchorElement.prototype.click = function (this: HTMLAnchorElement) {
    const blob = made.get(this.href);
    if (blob) downloads.push({ name: this.download, blob });
  };
});
afterEach(() => {
  window.history.replaceState(null, "", "/");
});

const at = (path: string) => window.history.replaceState(null, "", path);
const type = (el: HTMLElement, value: string) => fireEvent.change(el, { target: { value } });

describe("roads", () => {
  it("home shows the shop's figures and the overdue invoice to chase", async () => {
    at("/light");
    render(<HomePage />);
    expect(await screen.findByText("UGX 2.8M", {}, { timeout: 4000 })).toBeTruthy();
    expect(screen.getByText(/^Ssekandi Hardware · UGX 120\.4K · \d+ days late$/)).toBeTruthy();
    expect(screen.getByRole("button", { name: "Remind on WhatsApp" })).toBeTruthy();
  });

  it("creates an invoice with a tax line, prints it escaped with a QR, downloads the CSV and records a payment", async () => {
    at("/light/invoices");
    const { unmount } = render(<InvoicesPage />);
    await screen.findByRole("tab", { name: /Overdue 1/ }, { timeout: 4000 });
    fireEvent.click(screen.getByRole("button", { name: "New invoice" }));
    type(await screen.findByPlaceholderText("Search, or type a new name"), "<script>x</script>");
    type(screen.getByLabelText("Item"), "Charcoal sack");
    type(screen.getByLabelText("Qty 1"), "2");
    type(screen.getByLabelText("Unit price 1"), "50000");
    fireEvent.change(screen.getByRole("combobox", { name: "Tax" }), { target: { value: "18" } });
    fireEvent.click(screen.getByRole("button", { name: "Save invoice" }));
    expect(await screen.findByText("INV-0006 created.", {}, { timeout: 4000 })).toBeTruthy();
    const inv = server.state.invoices.find((i) => i.invoice_number === "INV-0006")!;
    expect(inv.lines.map((l) => [l.name, l.line_total_minor, l.line_kind])).toEqual([
      ["Charcoal sack", 100_000, "goods"],
      ["Tax (18%)", 18_000, "tax"],
    ]);

    fireEvent.click(screen.getByRole("button", { name: "Export CSV" }));
    expect(downloads[0]?.name).toBe(`invoices-UGX-${new Date().toISOString().slice(0, 10)}.csv`);
    const csv = await downloads[0]!.blob.text();
    expect(csv.split("\n")[0]).toBe("Invoice,Customer,Issued,Due,Currency,Total,Paid,Balance,Status");
    expect(csv).toContain("INV-0006,<script>x</script>,");
    expect(csv).toContain(",UGX,118000,0,118000,sent");
    unmount();

    at(`/light/invoices?open=${inv.id}`);
    render(<InvoicesPage />);
    const panel = await screen.findByRole("complementary", { name: "Invoice INV-0006" }, { timeout: 4000 });
    fireEvent.click(within(panel).getByRole("button", { name: "Print" }));
    await waitFor(() => expect(written).toHaveLength(1));
    expect(written[0]).toContain("&lt;script&gt;x&lt;/script&gt;");
    expect(written[0]).not.toContain("<script>x</script>");
    expect(written[0]).toMatch(/<svg [^>]*viewBox/);

    fireEvent.click(within(panel).getByRole("button", { name: "Record payment" }));
    const recordIt = await screen.findByRole("button", { name: "Record it" });
    await waitFor(() => expect((recordIt as HTMLButtonElement).disabled).toBe(false));
    type(screen.getByLabelText(/How much/), "18000");
    fireEvent.click(recordIt);
    await waitFor(() => expect(inv.payments.map((p) => p.amount_minor)).toEqual([18_000]));
  });

  it("issues a receipt for a new payment", async () => {
    at("/light/receipts");
    render(<ReceiptsPage />);
    await screen.findByRole("tab", { name: /Invoices/ }, { timeout: 4000 });
    fireEvent.click(screen.getByRole("button", { name: "New receipt" }));
    await screen.findByRole("option", { name: "Cash drawer" }, { timeout: 4000 });
    type(screen.getByLabelText("What for 1"), "Tailoring");
    type(screen.getByLabelText("Qty 1"), "2");
    type(screen.getByLabelText("Price 1"), "15 000");
    type(screen.getByLabelText("Customer"), "Okello");
    const issue = await screen.findByRole("button", { name: "Record UGX 30,000 and issue" });
    fireEvent.click(issue);
    await waitFor(() => expect(server.state.receipts.some((r) => r.customer_name === "Okello" && r.total_minor === 30_000)).toBe(true));
    expect(await screen.findByRole("complementary", { name: /^Receipt KLA-R/ }, { timeout: 4000 })).toBeTruthy();
  });

  it("imports invoices through the wizard's four steps", async () => {
    at("/light/invoices");
    render(<InvoicesPage />);
    await screen.findByRole("tab", { name: /Overdue \d/ }, { timeout: 4000 });
    fireEvent.click(screen.getByRole("button", { name: "Import" }));
    const dialog = await screen.findByRole("dialog", { name: "Import customer invoices" });
    const csv = "Customer Name,Date,Due Date,Category,Total,Currency,Note\nBwaise Butchery,2026-12-01,2026-12-15,Sales,120000,UGX,Goats\n";
    const file = new File([csv], "old-invoices.csv", { type: "text/csv" });
    fireEvent.change(within(dialog).getByLabelText("File to import"), { target: { files: [file] } });
    await within(dialog).findByText("old-invoices.csv");
    fireEvent.click(within(dialog).getByRole("button", { name: "Upload & detect columns" }));
    await within(dialog).findByText("1 rows detected. We pre-filled the mapping below — adjust if needed.", {}, { timeout: 4000 });
    fireEvent.click(within(dialog).getByRole("button", { name: "Confirm mapping & review" }));
    await within(dialog).findByRole("button", { name: "Continue to import" }, { timeout: 4000 });
    // typed text stays as typed; the edit, never saved by hand, still reaches the import
    const total = within(dialog).getByRole("textbox", { name: /^Total 1$/ });
    fireEvent.change(total, { target: { value: "125000." } });
    expect((total as HTMLInputElement).value).toBe("125000.");
    fireEvent.click(within(dialog).getByRole("button", { name: "Continue to import" }));
    fireEvent.click(await within(dialog).findByRole("button", { name: "Import now" }, { timeout: 4000 }));
    expect(await within(dialog).findByText("Import complete — 1 recorded, 0 skipped, 0 errors.", {}, { timeout: 4000 })).toBeTruthy();
    expect(server.state.invoices.find((i) => i.customer_name === "Bwaise Butchery")?.lines[0]?.line_total_minor).toBe(125_000);
  });

  it("keeps an invoice made offline with a provisional number and sends it once when back online", async () => {
    at("/light/invoices");
    render(<InvoicesPage />);
    await screen.findByRole("tab", { name: /Overdue \d/ }, { timeout: 4000 });
    const before = server.state.invoices.length;
    online = false;
    fireEvent.click(screen.getByRole("button", { name: "New invoice" }));
    type(await screen.findByPlaceholderText(/Search, or type a new name|Loading…/), "Kalerwe Market Stall");
    type(screen.getByLabelText("Item"), "Rice 25kg");
    type(screen.getByLabelText("Unit price 1"), "95000");
    fireEvent.click(screen.getByRole("button", { name: "Save invoice" }));
    await waitFor(() => expect(screen.queryByRole("button", { name: "Save invoice" })).toBeNull());
    expect(server.state.invoices.length).toBe(before);
    expect(readOfflineSyncQueue()).toHaveLength(1);
    // The queued invoice shows at once with its provisional number.
    await waitFor(() => expect(document.body.textContent).toMatch(/DRAFT-\d+Kalerwe Market Stall/), { timeout: 4000 });

    online = true;
    await act(async () => {
      await drainOfflineQueue();
      await drainOfflineQueue();
    });
    const sent = server.state.invoices.filter((i) => i.customer_name === "Kalerwe Market Stall");
    expect(sent).toHaveLength(1);
    act(() => void window.dispatchEvent(new Event("vek:workspace-changed")));
    await waitFor(() => expect(document.body.textContent).toContain(`${sent[0]!.invoice_number}Kalerwe Market Stall`), { timeout: 4000 });
    expect(document.body.textContent).not.toMatch(/DRAFT-\d+Kalerwe/);
  });
});

