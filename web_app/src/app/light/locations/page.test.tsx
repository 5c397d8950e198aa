// @vitest-environment jsdom
// The locations page over the scripted server: the overview, creating, the
// editor with and without posted entries, removal by plan, categories and a
// failed load.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { MoneyRail, Overview, RemovalPlan, TxCategory } from "./locations-logic";

const health = { status_label: "Active", transaction_count: 12, total_in_minor: 90_000, total_out_minor: 40_000, last_activity_at: "2026-12-16T09:00:00Z", days_since_activity: 1, top_category_code: "cost_of_sales" };
const rail = (over: Partial<MoneyRail>): MoneyRail => ({
  id: "cash", label: "Cash drawer", type: "cash", provider_name: null, currency: "UGX", balance_minor: 50_000, balance_in_base_minor: 50_000, is_active: true, health, ...over,
});
const OVERVIEW: Overview = {
  currency: "UGX",
  locations: [
    rail({}),
    rail({ id: "momo", label: "MTN Mobile Money", type: "mobile_money", provider_name: "MTN", balance_minor: 320_000, balance_in_base_minor: 320_000 }),
    rail({ id: "new", label: "Spare float", health: { ...health, status_label: "New", transaction_count: 0, last_activity_at: null, days_since_activity: null, top_category_code: null }, balance_minor: 0, balance_in_base_minor: 0 }),
  ],
};
const PLAN: RemovalPlan = {
  needs_transfer: true, balance_minor: 320_000, location: { currency: "UGX" }, outcome: "archive", history_count: 12, history: { pos_sale: 10, manual: 2 },
  blockers: [], can_proceed: true,
  targets: [{ id: "usd", label: "Dollar account", currency: "USD", same_currency: false }, { id: "bank", label: "Stanbic", currency: "UGX", same_currency: true }],
};
const CATEGORIES: TxCategory[] = [
  { id: "sales", code: "sales", name: "Sales", direction: "income", is_active: true },
  { id: "rent", code: "rent", name: "Rent", direction: "expense", is_active: true },
  { id: "misc", code: "misc", name: "Misc", direction: "both", is_active: false },
];

function server(opts: { load?: Reply; plan?: RemovalPlan; fail?: Record<string, Reply> } = {}) {
  const sent: SeenRequest[] = [];
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.path === "/locations/overview") return opts.load ?? { status: 200, json: OVERVIEW };
    if (req.path.endsWith("/deletion-plan")) return { status: 200, json: opts.plan ?? PLAN };
    if (req.method === "GET" && req.path.startsWith("/businesses/current/categories")) return { status: 200, json: CATEGORIES };
    if (req.method === "GET") return undefined;
    sent.push(req);
    const refused = opts.fail?.[`${req.method} ${req.path}`];
    if (refused) return refused;
    return { status: req.method === "POST" ? 201 : 200, json: { id: "made", ...(req.body as object) } };
  };
  return { serve, sent };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/locations", serve: s.serve });
const button = (name: string | RegExp) => screen.getByRole("button", { name });

describe("locations page", () => {
  it("shows the figures, the kind chips with counts and the table; a kind with none says so", async () => {
    await open(server());
    expect(screen.getByText("All accounts, in UGX")).toBeTruthy();
    expect(button(/^Cash box/).textContent).toBe("Cash box 2");
    const row = screen.getByText("MTN Mobile Money").closest("tr") as HTMLElement;
    expect(within(row).getByText("Mobile wallet · MTN · UGX")).toBeTruthy();
    expect(within(row).getByText("1d ago")).toBeTruthy();
    expect(within(row).getByText("Cost Of Sales")).toBeTruthy();
    expect(within(screen.getByText("Spare float").closest("tr") as HTMLElement).getByText("Never")).toBeTruthy();
    fireEvent.click(button("Card / terminal"));
    expect(screen.getByText("None of this kind")).toBeTruthy();
  });

  it("creates a location in USD at zero when the currency is left empty", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(button("Add location"));
    const form = screen.getByRole("region", { name: "New location" });
    fireEvent.click(within(form).getByRole("button", { name: /Card \/ terminal/ }));
    fireEvent.change(within(form).getByLabelText("Location name *"), { target: { value: "Card machine" } });
    expect(within(form).getByText("Balance starts at zero — transactions will update it automatically.")).toBeTruthy();
    fireEvent.click(within(form).getByRole("button", { name: "Create location" }));
    await p.settle();
    expect(s.sent[0]).toMatchObject({ method: "POST", path: "/locations", body: { label: "Card machine", type: "card", provider_name: null, currency: "USD", starting_balance_minor: 0 } });
    expect(screen.queryByRole("region", { name: "New location" })).toBeNull();
  });

  it("a location with posted entries keeps its kind and opening balance; saving sends the names and closes", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(button("Edit Cash drawer"));
    const editor = screen.getByRole("region", { name: "Edit Cash drawer" });
    expect(within(editor).queryByRole("group", { name: "Kind of location" })).toBeNull();
    expect(within(editor).getByText(/^Cash box — fixed now that 12 transactions have been posted here\./)).toBeTruthy();
    expect(within(editor).queryByText("Adjust starting balance")).toBeNull();
    fireEvent.change(within(editor).getByLabelText("Name"), { target: { value: "" } });
    fireEvent.click(within(editor).getByRole("button", { name: "Save changes" }));
    await p.settle();
    expect(s.sent[0]).toMatchObject({ method: "PATCH", path: "/locations/cash", body: { label: "Cash drawer", provider_name: null } });
    expect(screen.queryByRole("region", { name: "Edit Cash drawer" })).toBeNull();
  });

  it("a location with nothing posted may change its kind and correct its opening balance", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(screen.getByText("Spare float"));
    const editor = screen.getByRole("region", { name: "Edit Spare float" });
    fireEvent.change(within(editor).getByLabelText("Adjust starting balance"), { target: { value: "2500" } });
    fireEvent.click(within(editor).getByRole("button", { name: "Update balance" }));
    await p.settle();
    expect(s.sent[0]).toMatchObject({ method: "PATCH", path: "/locations/new", body: { balance_minor: 2_500 } });
    expect(screen.getByText("Starting balance updated to UGX 2,500.")).toBeTruthy();
    fireEvent.click(within(editor).getByRole("button", { name: /Bank account/ }));
    fireEvent.click(within(editor).getByRole("button", { name: "Save changes" }));
    await p.settle();
    expect(s.sent[1]).toMatchObject({ body: { type: "bank" } });
  });

  it("offline, a correction of the opening balance is refused: nothing waits and no balance is claimed (KES)", async () => {
    const s = server({ load: { status: 200, json: { ...OVERVIEW, currency: "KES", locations: OVERVIEW.locations.map((l) => ({ ...l, currency: "KES" })) } } });
    const p = await open(s);
    fireEvent.click(screen.getByText("Spare float"));
    const editor = screen.getByRole("region", { name: "Edit Spare float" });
    p.page.online.value = false;
    fireEvent.change(within(editor).getByLabelText("Adjust starting balance"), { target: { value: "2500" } });
    fireEvent.click(within(editor).getByRole("button", { name: "Update balance" }));
    await p.settle();
    expect(within(editor).getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(screen.queryByText(/Starting balance updated/)).toBeNull();
    const { readOfflineSyncQueue } = await import("@ui/api");
    expect(readOfflineSyncQueue()).toEqual([]);
  });

  it("in KES the opening balance shows in shillings, reads grouping commas, and text that is not an amount is refused", async () => {
    const fresh = { ...health, status_label: "New", transaction_count: 0, last_activity_at: null, days_since_activity: null, top_category_code: null };
    const kes = { ...OVERVIEW, currency: "KES", locations: [rail({ id: "float", label: "Till float", currency: "KES", health: fresh, balance_minor: 250_050, balance_in_base_minor: 250_050 })] };
    const s = server({ load: { status: 200, json: kes } });
    const p = await open(s);
    fireEvent.click(screen.getByText("Till float"));
    const editor = screen.getByRole("region", { name: "Edit Till float" });
    const field = within(editor).getByLabelText("Adjust starting balance") as HTMLInputElement;
    expect(field.value).toBe("2500.50");
    fireEvent.change(field, { target: { value: "2,50" } });
    fireEvent.click(within(editor).getByRole("button", { name: "Update balance" }));
    await p.settle();
    expect(within(editor).getByRole("alert").textContent).toBe("Type the amount in figures, like 1,500,000 or 1500.50.");
    expect(s.sent).toHaveLength(0);
    fireEvent.change(field, { target: { value: "12,500.50" } });
    fireEvent.click(within(editor).getByRole("button", { name: "Update balance" }));
    await p.settle();
    expect(s.sent[0]).toMatchObject({ method: "PATCH", path: "/locations/float", body: { balance_minor: 1_250_050 } });
    expect(screen.getByText("Starting balance updated to KES 12,500.50.")).toBeTruthy();
  });

  it("removal moves the money to the same-currency target after the tick", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(button("Edit MTN Mobile Money"));
    fireEvent.click(button("Remove this location"));
    await p.settle();
    const dialog = screen.getByRole("dialog");
    expect((within(dialog).getByRole("radio", { name: "Stanbic · UGX" }) as HTMLInputElement).checked).toBe(true);
    expect(within(dialog).getByText("Dollar account · USD (different currency)")).toBeTruthy();
    expect(within(dialog).getByText("pos sale: 10")).toBeTruthy();
    const go = within(dialog).getByRole("button", { name: "Move the money and archive" }) as HTMLButtonElement;
    expect(go.disabled).toBe(true);
    fireEvent.click(within(dialog).getByRole("checkbox"));
    fireEvent.click(go);
    await p.settle();
    expect(s.sent[0]).toMatchObject({ method: "POST", path: "/locations/momo/remove", body: { transfer_to_location_id: "bank" } });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("a plan that needs a transfer but has no targets leaves the button disabled", async () => {
    const p = await open(server({ plan: { ...PLAN, targets: [] } }));
    fireEvent.click(button("Edit MTN Mobile Money"));
    fireEvent.click(button("Remove this location"));
    await p.settle();
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("There is no other active location to move it to.")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("checkbox"));
    expect((within(dialog).getByRole("button", { name: "Move the money and archive" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("categories: both lists, a new one with its code, and a refused switch leaves the list", async () => {
    const s = server({ fail: { "PATCH /businesses/current/categories/rent": { status: 500, json: { detail: "no" } } } });
    const p = await open(s);
    fireEvent.click(screen.getByRole("tab", { name: "Categories" }));
    await p.settle();
    const income = screen.getByRole("region", { name: "Income categories" });
    expect(within(income).getByText("1 active")).toBeTruthy();
    expect(within(income).getByText("Misc")).toBeTruthy();
    fireEvent.click(within(screen.getByRole("region", { name: "Expense categories" })).getByRole("button", { name: "+ Add" }));
    const form = screen.getByRole("form", { name: "New category" });
    fireEvent.change(within(form).getByLabelText("Name *"), { target: { value: "Rent & utilities" } });
    fireEvent.change(within(form).getByLabelText("Code (optional)"), { target: { value: "Rent & Power" } });
    expect((within(form).getByLabelText("Code (optional)") as HTMLInputElement).value).toBe("rent___power");
    fireEvent.click(within(form).getByRole("button", { name: "Create category" }));
    await p.settle();
    expect(s.sent[0]).toMatchObject({ method: "POST", body: { name: "Rent & utilities", direction: "expense", code: "rent___power" } });
    fireEvent.click(within(screen.getByRole("region", { name: "Expense categories" })).getAllByRole("button", { name: "Disable" })[0]!);
    await p.settle();
    expect(within(screen.getByRole("region", { name: "Expense categories" })).getAllByRole("button", { name: "Disable" }).length).toBeGreaterThan(0);
  });

  it("a failed load shows the empty state, not an error", async () => {
    await open(server({ load: { status: 500, json: { detail: "down" } } }));
    expect(screen.getByText("No locations yet")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
