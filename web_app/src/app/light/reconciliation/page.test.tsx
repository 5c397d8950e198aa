// @vitest-environment jsdom
// The reconciliation page over a scripted server: the accounts, logging a
// statement, and a session ticked to zero and finished.
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { ReconLocation, Session, Workspace } from "./reconciliation-types";

const load = () => import("./page");

const location = (id: string, label: string, over: Partial<ReconLocation> = {}): ReconLocation => ({
  money_location_id: id, money_location_label: label, money_location_type: "bank", currency: "UGX", live_balance_minor: 450_000,
  latest_statement_balance_minor: null, latest_status: "not_started", latest_difference_minor: null, reconciliation_count: 0, last_reconciled_at: null, ...over,
});

let workspace: Workspace;
let session: Session;
let inProgress: string | null;
let fail: Record<string, Reply>;

function figures(s: Session): Session {
  const amounts = new Map(s.transactions.map((t) => [t.id, t.type === "income" ? t.amount_minor : -t.amount_minor]));
  const cleared = s.beginning_balance_minor + s.checked_transaction_ids.reduce((sum, id) => sum + (amounts.get(id) ?? 0), 0);
  return { ...s, cleared_balance_minor: cleared, difference_minor: s.ending_balance_minor - cleared, checked_count: s.checked_transaction_ids.length };
}

function serve(req: SeenRequest): Reply | undefined {
  const key = `${req.method} ${req.path}`;
  if (fail[key]) return fail[key];
  const body = (req.body ?? {}) as Record<string, unknown>;
  if (key === "GET /reconciliation/workspace") return { status: 200, json: workspace };
  if (key === "POST /reconciliation/records") return { status: 201, json: { id: "rec-9" } };
  if (key === "GET /reconciliation/sessions") return { status: 200, json: [{ id: "old", money_location_label: "MTN Mobile Money", statement_date: "2026-12-04T23:59:59", currency: "UGX", ending_balance_minor: 153_000, status: "completed" }] };
  if (req.path.startsWith("/reconciliation/sessions/defaults")) {
    return { status: 200, json: { currency: "UGX", beginning_balance_minor: 153_000, beginning_balance_source: "previous_statement", in_progress_session_id: inProgress } };
  }
  if (key === "POST /reconciliation/sessions") {
    session = figures({ ...session, statement_date: body.statement_date as string, beginning_balance_minor: body.beginning_balance_minor as number, ending_balance_minor: body.ending_balance_minor as number, checked_transaction_ids: [] });
    return { status: 201, json: session };
  }
  if (key === `GET /reconciliation/sessions/${session.id}`) return { status: 200, json: session };
  if (key === `PATCH /reconciliation/sessions/${session.id}/check`) {
    const rest = session.checked_transaction_ids.filter((x) => x !== body.transaction_id);
    session = figures({ ...session, checked_transaction_ids: body.checked ? [...rest, body.transaction_id as string] : rest });
    return { status: 200, json: session };
  }
  if (key === `PATCH /reconciliation/sessions/${session.id}/figures`) {
    session = figures({ ...session, ending_balance_minor: body.ending_balance_minor as number });
    return { status: 200, json: session };
  }
  if (key === `POST /reconciliation/sessions/${session.id}/complete`) return { status: 200, json: { ...session, status: "completed" } };
  if (key === `POST /reconciliation/sessions/${session.id}/cancel`) return { status: 200, json: { ...session, status: "cancelled" } };
  return undefined;
}

beforeEach(() => {
  workspace = {
    summary: { attention_count: 1, total_locations: 3, reconciled_count: 1, not_started_count: 1 },
    locations: [
      location("loc-cash", "Cash drawer", { money_location_type: "cash", live_balance_minor: 50_000 }),
      location("loc-momo", "MTN Mobile Money", { money_location_type: "mobile_money", live_balance_minor: 320_000, latest_status: "reconciled", latest_difference_minor: 0, latest_statement_balance_minor: 153_000, reconciliation_count: 1, last_reconciled_at: new Date(Date.now() - 12 * 86_400_000).toISOString() }),
      location("loc-bank", "Stanbic Bank", { live_balance_minor: 2_450_000, latest_status: "out_of_balance", latest_difference_minor: -2_500, latest_statement_balance_minor: 2_447_500, reconciliation_count: 1 }),
    ],
    recent_records: [{ id: "r1", money_location_label: "Stanbic Bank", created_at: new Date(Date.now() - 3 * 86_400_000).toISOString(), difference_minor: -2_500, currency: "UGX" }],
  };
  session = {
    id: "rcs-1", money_location_label: "MTN Mobile Money", statement_date: "", currency: "UGX", beginning_balance_minor: 0, ending_balance_minor: 0,
    cleared_balance_minor: 0, difference_minor: 0, checked_count: 0, checked_transaction_ids: [],
    transactions: [
      { id: "t-in", type: "income", counterparty_name: "Okello Catering", note: "Soda crates", category_code: "other_income", occurred_at: "2026-12-15T08:00:00Z", currency: "UGX", amount_minor: 135_000 },
      { id: "t-pay", type: "income", counterparty_name: null, note: null, category_code: "invoice_payment", occurred_at: "2026-12-13T08:00:00Z", currency: "UGX", amount_minor: 32_000 },
      { id: "t-out", type: "expense", counterparty_name: null, note: "Till roll", category_code: "supplies", occurred_at: "2026-12-14T08:00:00Z", currency: "UGX", amount_minor: 2_000 },
    ],
  };
  inProgress = null;
  fail = {};
});
afterEach(() => vi.restoreAllMocks());

const open = () => renderPage(load, { path: "/light/reconciliation", serve });

describe("the accounts", () => {
  it("lists the account that is out first, with its status, balance and statement", async () => {
    await open();
    expect(screen.getByText("1 of 3 need looking at.")).toBeTruthy();
    const rows = within(screen.getByRole("list", { name: "Accounts" })).getAllByRole("listitem");
    expect(rows.map((r) => r.querySelector("strong")?.textContent)).toEqual(["Stanbic Bank", "Cash drawer", "MTN Mobile Money"]);
    expect(within(rows[0]!).getByText("Out by UGX 2,500")).toBeTruthy();
    expect(within(rows[0]!).getByText("statement UGX 2,447,500")).toBeTruthy();
    expect(within(rows[1]!).getByText("Never checked")).toBeTruthy();
    expect(within(rows[1]!).getByText("your books")).toBeTruthy();
    expect(within(rows[1]!).getByText("Cash")).toBeTruthy();
    expect(within(rows[2]!).getByText("Agrees with the statement · last checked 12 days ago")).toBeTruthy();
    expect(within(rows[2]!).getByText("Mobile Money")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "What has been checked" }));
    expect(screen.getByText("Stanbic Bank · 3 days ago")).toBeTruthy();
    expect(screen.getByText("out by UGX 2,500")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Hide what has been checked" }));
    expect(screen.queryByText("Stanbic Bank · 3 days ago")).toBeNull();
  });

  it.each([
    ["no accounts", () => void (workspace = { summary: { attention_count: 0, total_locations: 0, reconciled_count: 0, not_started_count: 0 }, locations: [], recent_records: [] }), ["No accounts yet", "Reconciling compares an account against its statement. Add a till, a bank account or a mobile money line first."]],
    ["nothing checked", () => void (workspace = { ...workspace, recent_records: [] }), ["Nothing has been checked yet."]],
    ["an empty answer", () => void (workspace = {} as Workspace), ["No accounts yet", "Does what the bank says match what your books say."]],
    [
      "no summary, and an account missing its balance",
      () => void (workspace = { locations: [{ ...workspace.locations[0]!, live_balance_minor: undefined as unknown as number }] } as Workspace),
      ["Does what the bank says match what your books say.", "Nothing has been checked yet."],
    ],
  ])("shows %s", async (_, arrange, texts) => {
    arrange();
    await open();
    if (screen.queryByRole("button", { name: "What has been checked" })) fireEvent.click(screen.getByRole("button", { name: "What has been checked" }));
    for (const t of texts) expect(screen.getByText(t)).toBeTruthy();
  });

  it("shows the load-error banner for your accounts and loads again", async () => {
    fail["GET /reconciliation/workspace"] = { status: 400, json: { detail: "The accounts could not be read." } };
    const p = await open();
    expect(screen.getByRole("alert").textContent).toContain("The accounts could not be read.");
    expect(screen.getByText("Does what the bank says match what your books say.")).toBeTruthy();
    delete fail["GET /reconciliation/workspace"];
    fireEvent.click(screen.getByRole("button", { name: "Try loading your accounts again" }));
    await p.settle();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText("1 of 3 need looking at.")).toBeTruthy();
  });
});

describe("just log it", () => {
  it("reads a grouping comma, refuses text that is not an amount, sends the statement's balance and reloads", async () => {
    const p = await open();
    const bank = screen.getAllByRole("listitem").find((r) => r.textContent?.includes("Stanbic Bank"))!;
    fireEvent.click(within(bank).getByRole("button", { name: "Just log it" }));
    const dialog = screen.getByRole("dialog", { name: "Stanbic Bank" });
    expect(within(dialog).getByText("What does the statement say the balance is? Your books say UGX 2,450,000.")).toBeTruthy();
    const field = within(dialog).getByRole("textbox", { name: "Statement balance (UGX)" });
    expect(document.activeElement).toBe(field);
    expect(within(dialog).getByRole("button", { name: "Record it" }).hasAttribute("disabled")).toBe(true);
    fireEvent.change(field, { target: { value: "2,447,50" } });
    expect(within(dialog).getByText("Type the amount in figures, like 1,500,000 or 1500.50.")).toBeTruthy();
    expect(within(dialog).getByRole("button", { name: "Record it" }).hasAttribute("disabled")).toBe(true);
    fireEvent.change(field, { target: { value: "2,447,500" } });
    expect(within(dialog).getByText("That is a difference of UGX 2,500. Recording it does not change your books — it writes down what the statement said.")).toBeTruthy();
    fireEvent.change(within(dialog).getByLabelText("Note (optional)"), { target: { value: "Branch copy" } });
    const before = p.asked("/reconciliation/workspace").length;
    fireEvent.click(within(dialog).getByRole("button", { name: "Record it" }));
    await p.settle();
    const sent = p.asked("/reconciliation/records")[0]!;
    expect(sent.body).toEqual({
      money_location_id: "loc-bank", statement_ending_balance_minor: 2_447_500,
      statement_ended_at: `${new Date().toISOString().slice(0, 10)}T23:59:59`, note: "Branch copy",
    });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("Recorded what the statement said for Stanbic Bank.")).toBeTruthy();
    expect(p.asked("/reconciliation/workspace").length).toBeGreaterThan(before);
  });

  it("keeps the dialog with the server's refusal", async () => {
    fail["POST /reconciliation/records"] = { status: 422, json: { detail: "Money location not found." } };
    const p = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "Just log it" })[0]!);
    fireEvent.change(screen.getByRole("textbox", { name: "Statement balance (UGX)" }), { target: { value: "1" } });
    fireEvent.click(screen.getByRole("button", { name: "Record it" }));
    await p.settle();
    expect(within(screen.getByRole("dialog")).getByRole("alert").textContent).toBe("Money location not found.");
  });

  it("offline, the record waits on this computer and the account says so", async () => {
    const p = await open();
    p.page.online.value = false;
    const cash = screen.getAllByRole("listitem").find((r) => r.textContent?.includes("Cash drawer"))!;
    fireEvent.click(within(cash).getByRole("button", { name: "Just log it" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Statement balance (UGX)" }), { target: { value: "50000" } });
    fireEvent.click(screen.getByRole("button", { name: "Record it" }));
    await p.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(p.asked("/reconciliation/records")).toHaveLength(0);
    const again = screen.getAllByRole("listitem").find((r) => r.textContent?.includes("Cash drawer"))!;
    expect(within(again).getByText("Waiting on this computer")).toBeTruthy();
    expect(screen.getByRole("list", { name: "Accounts" })).toBeTruthy();
  });
});

describe("a reconcile session", () => {
  async function startMomo() {
    const p = await open();
    const momo = screen.getAllByRole("listitem").find((r) => r.textContent?.includes("MTN Mobile Money"))!;
    fireEvent.click(within(momo).getByRole("button", { name: "Reconcile" }));
    await p.settle();
    return p;
  }

  it("starts from the last statement, ticks to zero and finishes", async () => {
    const p = await startMomo();
    expect(screen.getByRole("heading", { name: "Reconciling MTN Mobile Money" })).toBeTruthy();
    expect((screen.getByRole("combobox", { name: "Account" }) as HTMLSelectElement).selectedOptions[0]!.textContent).toBe("MTN Mobile Money (UGX)");
    expect((screen.getByLabelText("Beginning balance (from your last reconciled statement)") as HTMLInputElement).value).toBe("153000");
    const past = screen.getByRole("region", { name: "Past reconciliations" });
    expect(within(past).getByText("Statement 2026-12-04")).toBeTruthy();
    expect(within(past).getByText("Completed")).toBeTruthy();
    const start = screen.getByRole("button", { name: "Start reconciling" });
    expect(start.hasAttribute("disabled")).toBe(true);
    fireEvent.change(screen.getByLabelText("Ending balance (from the bank statement)"), { target: { value: "320000" } });
    fireEvent.click(start);
    await p.settle();
    expect(p.asked("/reconciliation/sessions").find((r) => r.method === "POST")!.body).toMatchObject({
      money_location_id: "loc-momo", beginning_balance_minor: 153_000, ending_balance_minor: 320_000, service_charge_minor: 0, interest_earned_minor: 0,
    });

    expect(screen.getByRole("heading", { name: "Reconciling · MTN Mobile Money" })).toBeTruthy();
    expect(screen.getByText("Checks & payments (1)")).toBeTruthy();
    expect(screen.getByText("Deposits & other credits (2)")).toBeTruthy();
    expect(screen.getByText("Till roll")).toBeTruthy();
    expect(screen.getByText("Invoice Payment")).toBeTruthy();
    const finish = screen.getByRole("button", { name: "Finish reconcile" });
    expect(finish.hasAttribute("disabled")).toBe(true);
    expect(finish.getAttribute("title")).toBe("The difference must be 0 to finish");
    expect(screen.getByText("UGX 167,000")).toBeTruthy();

    fireEvent.click(screen.getByRole("checkbox", { name: /Okello Catering/ }));
    fireEvent.click(screen.getByRole("checkbox", { name: /Invoice Payment/ }));
    await p.settle();
    expect(screen.getByText(/· 2 checked$/)).toBeTruthy();
    expect(screen.getByText("Difference is zero — you can finish. Checked transactions get a permanent ✓ in the ledger.")).toBeTruthy();
    expect(finish.hasAttribute("disabled")).toBe(false);
    fireEvent.click(finish);
    await p.settle();
    expect(screen.getByText("Account reconciled")).toBeTruthy();
    expect(screen.getByText("Every matched transaction now carries a permanent reconciled checkmark in the ledger.")).toBeTruthy();
    expect(screen.getByText("MTN Mobile Money is reconciled.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Reconcile another account" }));
    expect(screen.getByRole("list", { name: "Accounts" })).toBeTruthy();
  });

  it("Finish waits while a tick is on its way: an untick sent just before is never finished over", async () => {
    const p = await startMomo();
    fireEvent.change(screen.getByLabelText("Ending balance (from the bank statement)"), { target: { value: "320000" } });
    fireEvent.click(screen.getByRole("button", { name: "Start reconciling" }));
    await p.settle();
    fireEvent.click(screen.getByRole("checkbox", { name: /Okello Catering/ }));
    fireEvent.click(screen.getByRole("checkbox", { name: /Invoice Payment/ }));
    await p.settle();
    const finish = screen.getByRole("button", { name: "Finish reconcile" });
    expect(finish.hasAttribute("disabled")).toBe(false);
    let release = () => {};
    const held = new Promise<void>((r) => (release = r));
    p.page.server.handler = ((inner) => (req: SeenRequest) => (req.path.endsWith("/check") ? held.then(() => inner(req)) : inner(req)))(p.page.server.handler);
    fireEvent.click(screen.getByRole("checkbox", { name: /Invoice Payment/ }));
    await p.settle();
    fireEvent.click(finish);
    await p.settle();
    expect(p.asked("/reconciliation/sessions/rcs-1/complete")).toEqual([]);
    release();
    await p.settle();
    expect(p.asked("/reconciliation/sessions/rcs-1/complete")).toEqual([]);
    expect(finish.hasAttribute("disabled")).toBe(true);
  });

  it("an untick shows at once and the server's session puts it right", async () => {
    const p = await startMomo();
    fireEvent.change(screen.getByLabelText("Ending balance (from the bank statement)"), { target: { value: "320000" } });
    fireEvent.click(screen.getByRole("button", { name: "Start reconciling" }));
    await p.settle();
    fireEvent.click(screen.getByRole("checkbox", { name: /Okello Catering/ }));
    await p.settle();
    expect(screen.getByText("UGX 288,000")).toBeTruthy();
    // the server keeps the tick (it was already on the statement): its answer wins
    const serveNow = p.page.server.handler;
    p.page.server.handler = (req) => (req.method === "PATCH" ? { status: 200, json: session } : serveNow(req));
    fireEvent.click(screen.getByRole("checkbox", { name: /Okello Catering/ }));
    expect((screen.getByRole("checkbox", { name: /Okello Catering/ }) as HTMLInputElement).checked).toBe(false);
    expect(screen.getByText(/· 0 checked$/)).toBeTruthy();
    await p.settle();
    expect((screen.getByRole("checkbox", { name: /Okello Catering/ }) as HTMLInputElement).checked).toBe(true);
    expect(screen.getByText(/· 1 checked$/)).toBeTruthy();
    p.page.server.handler = serveNow;
    // a failed tick goes back and says so
    fail["PATCH /reconciliation/sessions/rcs-1/check"] = { status: 409, json: { detail: "This reconcile session is no longer open." } };
    fireEvent.click(screen.getByRole("checkbox", { name: /Invoice Payment/ }));
    await p.settle();
    expect((screen.getByRole("checkbox", { name: /Invoice Payment/ }) as HTMLInputElement).checked).toBe(false);
    expect(screen.getByRole("alert").textContent).toBe("This reconcile session is no longer open.");
  });

  it("the ending balance is edited through the prompt; empty or cancelled changes nothing", async () => {
    const p = await startMomo();
    fireEvent.change(screen.getByLabelText("Ending balance (from the bank statement)"), { target: { value: "300000" } });
    fireEvent.click(screen.getByRole("button", { name: "Start reconciling" }));
    await p.settle();
    expect(screen.getByText(/^A non-zero difference means a transaction is missing from VEK/)).toBeTruthy();
    expect(screen.getByText("UGX 147,000")).toBeTruthy();
    const prompt = vi.spyOn(window, "prompt");
    for (const answer of [null, "  "]) {
      prompt.mockReturnValueOnce(answer);
      fireEvent.click(screen.getByRole("button", { name: "Edit ending balance" }));
      await p.settle();
    }
    expect(p.asked("/reconciliation/sessions/rcs-1/figures")).toHaveLength(0);
    prompt.mockReturnValueOnce("153000");
    fireEvent.click(screen.getByRole("button", { name: "Edit ending balance" }));
    await p.settle();
    expect(prompt).toHaveBeenLastCalledWith("Ending balance from the bank statement:", "300000");
    expect(p.asked("/reconciliation/sessions/rcs-1/figures")[0]!.body).toEqual({ ending_balance_minor: 153_000 });
    expect(screen.getByRole("button", { name: "Finish reconcile" }).hasAttribute("disabled")).toBe(false);
    expect(screen.getAllByText("UGX 0").length).toBeGreaterThan(0);
  });

  it("a session in progress is resumed, not started again, and can be cancelled", async () => {
    inProgress = "rcs-1";
    const p = await startMomo();
    expect(screen.getByText("A reconcile session for this account is already in progress.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Ending balance (from the bank statement)"), { target: { value: "1" } });
    expect(screen.getByRole("button", { name: "Start reconciling" }).hasAttribute("disabled")).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Resume session" }));
    await p.settle();
    expect(screen.getByRole("heading", { name: "Reconciling · MTN Mobile Money" })).toBeTruthy();
    inProgress = null;
    fireEvent.click(screen.getByRole("button", { name: "Cancel session" }));
    await p.settle();
    expect(p.asked("/reconciliation/sessions/rcs-1/cancel")).toHaveLength(1);
    expect(screen.getByRole("button", { name: "Start reconciling" })).toBeTruthy();
  });

  it("offline, another account's kept defaults never prefill this one", async () => {
    const p = await startMomo();
    expect((screen.getByLabelText("Beginning balance (from your last reconciled statement)") as HTMLInputElement).value).toBe("153000");
    fireEvent.click(screen.getByRole("button", { name: "Back to accounts" }));
    p.page.online.value = false;
    const cash = screen.getAllByRole("listitem").find((r) => r.textContent?.includes("Cash drawer"))!;
    fireEvent.click(within(cash).getByRole("button", { name: "Reconcile" }));
    await p.settle();
    expect(screen.getByRole("heading", { name: "Reconciling Cash drawer" })).toBeTruthy();
    expect((screen.getByLabelText("Beginning balance") as HTMLInputElement).value).toBe("");
    expect(screen.queryByText("A reconcile session for this account is already in progress.")).toBeNull();
  });

  it("offline, a session is refused with the connection text and nothing waits", async () => {
    const p = await startMomo();
    p.page.online.value = false;
    fireEvent.change(screen.getByLabelText("Ending balance (from the bank statement)"), { target: { value: "320000" } });
    fireEvent.click(screen.getByRole("button", { name: "Start reconciling" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    const { readOfflineSyncQueue } = await import("@ui/api");
    expect(readOfflineSyncQueue()).toHaveLength(0);
  });
});
