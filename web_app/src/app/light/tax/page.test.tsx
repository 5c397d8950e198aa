// @vitest-environment jsdom
// The tax page over the scripted server: the period's figures, the checks,
// the return's three steps, the two lists, the export, failures and offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { TaxWorkspace } from "./tax-types";

const DAY = 86_400_000;

function workspace(p: Partial<TaxWorkspace> = {}): TaxWorkspace {
  return {
    currency: "UGX", range_label: "Last 30 days", transaction_count: 42, filing_due_at: new Date(Date.now() - DAY - 60_000).toISOString(),
    profile: { sales_tax_name: "VAT", sales_tax_rate: 18, withholding_enabled: true, withholding_rate: 6, filing_frequency: "monthly" },
    summary: { output_tax_minor: 180_000, input_tax_minor: 54_000, net_vat_minor: 126_000, withholding_minor: 18_000, estimated_total_due_minor: 144_000 },
    filing_lines: [
      { key: "output_tax", label: "VAT on sales", detail: "30 sales entries", amount_minor: 180_000 },
      { key: "input_tax", label: "VAT you can claim back", detail: "12 purchases", amount_minor: -54_000 },
    ],
    compliance_checks: [
      { key: "uncovered_categories", label: "Categories with no tax treatment", detail: "Their entries are left out", status: "attention", count: 2, amount_minor: 65_000, uncovered_category_codes: ["operating_expense", "transport"] },
      { key: "no_rate", label: "Foreign-currency entries without a rate", detail: "They cannot be counted", status: "attention", count: 1, amount_minor: null, uncovered_category_codes: [] },
      { key: "needs_review", label: "Entries waiting for review", detail: "Confirm them", status: "ok", count: 0, amount_minor: 0, uncovered_category_codes: [] },
    ],
    current_filing: null,
    category_breakdown: [{ category_code: "sales", direction: "income", treatment: "standard", effective_rate: 18, tax_minor: 180_000 }],
    filings_history: [{ id: "f0", range_label: "July – September 2026", status: "filed", filing_reference: "URA-VAT-4471", currency: "UGX", summary: { estimated_total_due_minor: 412_300 } }],
    ...p,
  };
}

function server(start: TaxWorkspace = workspace()) {
  let w = start;
  let refuse: Reply | null = null;
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.path.startsWith("/tax/workspace?range_key=")) {
      const key = req.path.split("=")[1];
      return { status: 200, json: key === "30d" ? w : { ...w, range_label: `range ${key}` } };
    }
    if (refuse) return refuse;
    if (req.path === "/tax/filings/prepare") {
      w = { ...w, current_filing: { id: "taxf-1", status: "prepared", filing_reference: null } };
      return { status: 201, json: {} };
    }
    if (req.path === "/tax/filings/taxf-1/file") {
      const body = req.body as { filing_reference: string | null };
      w = { ...w, current_filing: { id: "taxf-1", status: "filed", filing_reference: body.filing_reference } };
      return { status: 200, json: {} };
    }
    if (req.path === "/tax/filings/taxf-1/reopen") {
      w = { ...w, current_filing: { id: "taxf-1", status: "reopened", filing_reference: null } };
      return { status: 200, json: {} };
    }
    return undefined;
  };
  return { serve, refuse: (r: Reply | null) => void (refuse = r) };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/tax", serve: s.serve });
const section = (name: string) => screen.getByRole("region", { name });

describe("the tax page", () => {
  it("shows the period's figures, what is owed, and the checks that are not ok", async () => {
    await open(server());
    expect(screen.getByRole("heading", { name: "Tax" })).toBeTruthy();
    expect(screen.getByText("VAT on 42 entries · Last 30 days · 1 days late")).toBeTruthy();
    const figures = [...document.querySelectorAll(".vek-tx-figures > div")].map((d) => d.textContent);
    expect(figures).toEqual(["VAT chargedUGX 180,000", "VAT you paidUGX 54,000", "Net VATUGX 126,000", "WithheldUGX 18,000"]);
    const owe = section("What you owe");
    expect(within(owe).getByText("UGX 144,000")).toBeTruthy();
    expect(within(owe).getByText("VAT at 18%, withholding at 6%, filed monthly.")).toBeTruthy();
    expect(within(owe).getAllByRole("listitem").map((li) => li.textContent)).toEqual([
      "VAT on sales 30 sales entriesUGX 180,000",
      "VAT you can claim back 12 purchases-UGX 54,000",
    ]);
    const checks = within(section("Before you file")).getAllByRole("listitem");
    expect(checks.map((li) => li.textContent)).toEqual([
      "Categories with no tax treatmentTheir entries are left out (2) · UGX 65,000Set how Operating Expense, Transport is taxed",
      "Foreign-currency entries without a rateThey cannot be counted (1)",
    ]);
    expect(within(checks[0]!).getByRole("link").getAttribute("href")).toBe("/light/settings/categories");
    expect(within(section("This period's return")).getByText("Not prepared yet. Preparing freezes these figures so what you file and what you keep agree.")).toBeTruthy();
  }, 30_000);

  it("opens the two lists behind their toggles, and says when they are empty", async () => {
    const s = server();
    await open(s);
    fireEvent.click(screen.getByRole("button", { name: "Where it comes from" }));
    expect(within(section("Where it comes from")).getByText("Sales · Standard at 18%")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Hide where it comes from" }));
    expect(screen.queryByText("Sales · Standard at 18%")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "What you have filed" }));
    expect(within(section("What you have filed")).getByRole("listitem").textContent).toBe("July – September 2026 · filed · URA-VAT-4471UGX 412,300");
  });

  it("an empty period: no checks, nothing taxable, nothing filed", async () => {
    const empty = workspace({ transaction_count: 0, compliance_checks: [], category_breakdown: [], filings_history: [], filing_lines: [] });
    await open(server(empty));
    expect(screen.queryByRole("region", { name: "Before you file" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Where it comes from" }));
    fireEvent.click(screen.getByRole("button", { name: "What you have filed" }));
    expect(screen.getByText("Nothing taxable in this period.")).toBeTruthy();
    expect(screen.getByText("You have not filed through VEK yet.")).toBeTruthy();
  });

  it.each([
    ["an empty answer", {} as TaxWorkspace],
    ["a workspace missing its figures and lists", workspace({ summary: undefined, filing_lines: [{ key: "x", label: "VAT on sales", detail: "" }], category_breakdown: undefined, filings_history: [{ id: "f1", range_label: "Q3" }] } as unknown as Partial<TaxWorkspace>)],
  ])("draws the page from %s, a dash for each missing figure", async (_name, w) => {
    await open(server(w));
    const figures = [...document.querySelectorAll(".vek-tx-figures dd")].map((d) => d.textContent);
    expect(figures).toEqual(["—", "—", "—", "—"]);
    fireEvent.click(screen.getByRole("button", { name: "Where it comes from" }));
    fireEvent.click(screen.getByRole("button", { name: "What you have filed" }));
    expect(screen.getByText("Nothing taxable in this period.")).toBeTruthy();
  });

  it("changes the period", async () => {
    const p = await open(server());
    fireEvent.change(screen.getByLabelText("Period"), { target: { value: "ytd" } });
    await p.settle();
    expect(p.asked("/tax/workspace?range_key=ytd")).toHaveLength(1);
    expect(screen.getByText(/^VAT on 42 entries · range ytd · /)).toBeTruthy();
    expect([...(screen.getByLabelText("Period") as HTMLSelectElement).options].map((o) => o.text)).toEqual(["30 days", "90 days", "This year", "All"]);
  });

  it("prepares the return, records it as filed through the dialog, and reopens it", async () => {
    const p = await open(server());
    const ret = () => section("This period's return");
    fireEvent.click(within(ret()).getByRole("button", { name: "Prepare it" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Prepared. The figures are frozen for this period.");
    expect(within(ret()).getByText("Prepared · Prepared")).toBeTruthy();

    fireEvent.click(within(ret()).getByRole("button", { name: "Mark as filed" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("This records that you filed it. It does not send anything to the revenue authority.")).toBeTruthy();
    fireEvent.change(within(dialog).getByLabelText("Their reference (optional)"), { target: { value: "  URA-77 " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "It is filed" }));
    await p.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("Recorded as filed.");
    expect(within(ret()).getByText("Filed · URA-77")).toBeTruthy();

    fireEvent.click(within(ret()).getByRole("button", { name: "Reopen" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Reopened. Nothing you already filed has changed.");
    expect(p.page.server.writes().map((r) => [r.path, r.body])).toEqual([
      ["/tax/filings/prepare", { range_key: "30d", note: null }],
      ["/tax/filings/taxf-1/file", { filing_reference: "URA-77", note: null }],
      ["/tax/filings/taxf-1/reopen", { note: null }],
    ]);
  });

  it("a refusal keeps the dialog open; with or without a reason it says it did not work", async () => {
    const s = server(workspace({ current_filing: { id: "taxf-1", status: "prepared", filing_reference: null } }));
    const p = await open(s);
    s.refuse({ status: 409, json: { detail: "This return is already filed." } });
    fireEvent.click(screen.getByRole("button", { name: "Mark as filed" }));
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "It is filed" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("That did not work.");
    expect(screen.getByRole("dialog")).toBeTruthy();
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Cancel" }));
    s.refuse({ status: 500, json: {} });
    fireEvent.click(screen.getByRole("button", { name: "Mark as filed" }));
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "It is filed" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("That did not work.");
  });

  it("exports the period's filing CSV with the bearer header, or says it could not be built", async () => {
    const p = await open(server());
    const blobs: Blob[] = [];
    Object.assign(URL, { createObjectURL: (b: Blob) => (blobs.push(b), "blob:x"), revokeObjectURL: () => {} });
    const names: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    const fetchMock = vi.fn(async () => new Response("line,label\n", { status: 200 }));
    vi.stubGlobal("fetch", fetchMock);
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    await p.settle();
    expect(fetchMock).toHaveBeenCalledWith("/v1/tax/filing-export?range_key=30d", { headers: { Authorization: "Bearer tok" } });
    expect(names).toEqual(["tax-filing-30d.csv"]);
    expect(await blobs[0]!.text()).toBe("line,label\n");
    fetchMock.mockImplementation(async () => new Response("", { status: 500 }));
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("The export could not be built.");
    vi.unstubAllGlobals();
  });

  it("offline: the kept figures show and preparing is refused with the connection text", async () => {
    const p = await open(server());
    const api = await import("@ui/api");
    p.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "Prepare it" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
    expect(screen.getByText("UGX 144,000")).toBeTruthy();
  });
});
