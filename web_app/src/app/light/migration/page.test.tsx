// @vitest-environment jsdom
// Moving from QuickBooks over the scripted server: the preview of a chosen
// file, placing an account and re-checking, importing, undoing, the failures
// and the offline refusal that never shows a deferred import as done.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage, type PageUnderTest } from "@web/lib/page-kit/test-support";
import type { MappingRow, Preview } from "./migration-logic";

// The first test loads the page's modules afresh; a loaded machine takes a while.
vi.setConfig({ testTimeout: 20_000 });

const FILE = '"Account","Debit","Credit"\n"Stanbic Bank",1500000,\n"Accounts Receivable (A/R)",250000,\n"Sales",,1750000\n"TOTAL",1750000,1750000\n';

const row = (source_name: string, cls: MappingRow["suggested_class"], debit: number, credit: number): MappingRow => ({
  source_name, suggested_class: cls, needs_class: cls === null, suggested_code: cls ? `${cls}_x` : "", debit_minor: debit, credit_minor: credit,
});

const blocked = (): Preview => ({
  can_proceed: false, source_total_debit_minor: 1_750_000, source_total_credit_minor: 1_750_000, resulting_total_debit_minor: 1_500_000,
  resulting_total_credit_minor: 1_750_000, blockers: ["1 account needs a category before anything is imported."], account_count: 3,
  unplaced_accounts: ["Accounts Receivable (A/R)"],
  mapping: [row("Stanbic Bank", "asset", 1_500_000, 0), row("Accounts Receivable (A/R)", null, 250_000, 0), row("Sales", "income", 0, 1_750_000)],
});

let failPreview: false | "first" | "recheck" = false;
let firstPreview: unknown = null;

function serve(req: SeenRequest) {
  const body = req.body as { mapping?: MappingRow[] } | null;
  if (req.path === "/migration/quickbooks/preview") {
    if (failPreview === "first" || (failPreview === "recheck" && body?.mapping)) return { status: 422, json: { detail: "No Debit and Credit columns." } };
    if (!body?.mapping) return { status: 200, json: firstPreview ?? blocked() };
    // the re-check's answer carries the server's own rows, which the page does not copy over its own
    return { status: 200, json: { ...blocked(), can_proceed: true, blockers: [], unplaced_accounts: [], resulting_total_debit_minor: 1_750_000, mapping: [] } };
  }
  if (req.path === "/migration/quickbooks/execute") return { status: 200, json: { journal_id: "mig-1", accounts_created: 3, lines_posted: 3, total_debit_minor: 1_750_000, total_credit_minor: 1_750_000 } };
  if (req.path === "/migration/quickbooks/rollback") return { status: 204 };
  return undefined;
}

async function open(): Promise<PageUnderTest> {
  failPreview = false;
  firstPreview = null;
  return renderPage(() => import("./page"), { path: "/light/migration", serve });
}

async function choose(t: PageUnderTest, text = FILE) {
  const input = t.view.container.querySelector('input[type="file"]') as HTMLInputElement;
  const file = new File([text], "tb-march.csv", { type: "text/csv" });
  await act(async () => void fireEvent.change(input, { target: { files: [file] } }));
  await t.settle();
}

const importButton = () => screen.getByRole("button", { name: "Import these balances" }) as HTMLButtonElement;

describe("moving a trial balance across", () => {
  it("previews the file, places an account with its code, re-checks and keeps the edit, then imports and undoes", async () => {
    const t = await open();
    expect(screen.getByRole("heading", { name: "Move from QuickBooks" })).toBeTruthy();
    expect(screen.getByRole("link", { name: "Use the pilot checklist before importing" }).getAttribute("href")).toMatch(/\/guide\/practice#your-first-practice-and-pilot-client$/);
    await choose(t);
    const first = t.asked("/migration/quickbooks/preview")[0];
    expect(first?.body).toEqual({ content_b64: Buffer.from(FILE).toString("base64") });
    expect(screen.getByText("Not ready to import.")).toBeTruthy();
    expect(screen.getByText("• 1 account needs a category before anything is imported.")).toBeTruthy();
    expect(screen.getByText("3 from tb-march.csv · 1 need a category")).toBeTruthy();
    expect(screen.getAllByText("Debits UGX 1,750,000")).toHaveLength(1);
    expect(screen.getByText("Debits UGX 1,500,000")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("The date these balances are as at"), { target: { value: "2026-03-31" } });
    expect(importButton().disabled).toBe(true);

    await act(async () => void fireEvent.change(screen.getByRole("combobox", { name: "What kind: Accounts Receivable (A/R)" }), { target: { value: "asset" } }));
    await t.settle();
    const recheck = t.asked("/migration/quickbooks/preview")[1]?.body as { content_b64: string; mapping: MappingRow[] };
    expect(recheck.content_b64).toBe(first && (first.body as { content_b64: string }).content_b64);
    expect(recheck.mapping[1]).toEqual({ ...blocked().mapping[1], suggested_class: "asset", needs_class: false, suggested_code: "asset_accounts_receivable_a_r" });
    expect(screen.getByText("This ties to QuickBooks.")).toBeTruthy();
    expect((screen.getByRole("combobox", { name: "What kind: Accounts Receivable (A/R)" }) as HTMLSelectElement).value).toBe("asset");
    expect(screen.getAllByRole("row")).toHaveLength(4);

    await act(async () => void fireEvent.click(importButton()));
    await t.settle();
    expect(t.asked("/migration/quickbooks/execute")[0]?.body).toEqual({ content_b64: recheck.content_b64, mapping: recheck.mapping, as_of: "2026-03-31" });
    expect(screen.getByText("The books balance.")).toBeTruthy();
    expect(screen.getByText("3 accounts created, 3 opening balances posted. Debits UGX 1,750,000 and credits UGX 1,750,000 — identical to your QuickBooks trial balance.")).toBeTruthy();

    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Undo this migration" })));
    await t.settle();
    expect(t.asked("/migration/quickbooks/rollback")[0]?.body).toEqual({ journal_id: "mig-1" });
    expect(screen.getByText("Choose your Trial Balance export")).toBeTruthy();
  });

  it("a preview without its blockers, mapping or a total draws, not ready, with a dash for the total", async () => {
    const t = await open();
    firstPreview = { ...blocked(), can_proceed: undefined, blockers: undefined, mapping: undefined, unplaced_accounts: "x", resulting_total_debit_minor: undefined };
    await choose(t);
    expect(screen.getByText("Not ready to import.")).toBeTruthy();
    expect(screen.getByText("Debits —")).toBeTruthy();
    expect(screen.queryByText(/^• /)).toBeNull();
  });

  it("a preview that can proceed keeps Import disabled until a date; Start over sends nothing", async () => {
    const t = await open();
    await choose(t);
    await act(async () => void fireEvent.change(screen.getByRole("combobox", { name: "What kind: Accounts Receivable (A/R)" }), { target: { value: "asset" } }));
    await t.settle();
    expect(importButton().disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("The date these balances are as at"), { target: { value: "2026-03-31" } });
    expect(importButton().disabled).toBe(false);
    const before = t.page.server.seen.length;
    fireEvent.click(screen.getByRole("button", { name: "Start over" }));
    expect(screen.getByText("Choose your Trial Balance export")).toBeTruthy();
    expect(t.page.server.seen.length).toBe(before);
  });

  it.each([
    ["first", "Choose your Trial Balance export"],
    ["recheck", "Not ready to import."],
  ] as const)("a failed %s preview shows the server's words and %j", async (which, still) => {
    const t = await open();
    failPreview = which;
    await choose(t);
    if (which === "recheck") {
      await act(async () => void fireEvent.change(screen.getByRole("combobox", { name: "What kind: Accounts Receivable (A/R)" }), { target: { value: "asset" } }));
      await t.settle();
      expect((screen.getByRole("combobox", { name: "What kind: Accounts Receivable (A/R)" }) as HTMLSelectElement).value).toBe("asset");
    }
    expect(screen.getByRole("alert").textContent).toBe("No Debit and Credit columns.");
    expect(screen.getByText(still)).toBeTruthy();
  });

  it("offline, the import is refused and never kept for later: no books-balance panel", async () => {
    const t = await open();
    const api = await import("@ui/api");
    await choose(t);
    await act(async () => void fireEvent.change(screen.getByRole("combobox", { name: "What kind: Accounts Receivable (A/R)" }), { target: { value: "asset" } }));
    await t.settle();
    fireEvent.change(screen.getByLabelText("The date these balances are as at"), { target: { value: "2026-03-31" } });
    t.page.online.value = false;
    await act(async () => void fireEvent.click(importButton()));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toMatch(/needs a connection/);
    expect(screen.queryByText("The books balance.")).toBeNull();
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
    expect(within(screen.getByRole("region", { name: "Your accounts" })).getByText("This ties to QuickBooks.")).toBeTruthy();
  });
});
