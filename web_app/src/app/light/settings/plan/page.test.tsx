// @vitest-environment jsdom
// "Your plan" over the scripted server: the plan card, the parts in use and
// the list each toggle sends (every part off is the whole product again),
// what was paid, the offline refusal, and people who may only look.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const SUBSCRIPTION = {
  package_name: "Growth", status: "active", status_detail: null, currency: "USD", price_minor: 2900, local_currency: "UGX", local_price_minor: 107_000,
  billing_interval: "month", is_in_trial: false, days_until_trial_end: null, days_until_renewal: 12, enforcement_enabled: true,
  copilot_usage: { consumed_tokens: 182_400, included_tokens: 250_000, addon_tokens: 50_000, available_tokens: 117_600, overage_tokens: 0 },
  addons: [{ id: "a1", package_name: "Extra Wendari tokens", quantity: 1, currency: "UGX", price_minor: 18_500, billing_interval: "month" }],
};
const PAYMENTS = [
  { id: "p2", package_name: "Growth", months: 1, paid_at: "2026-11-29T10:00:00Z", provider: "airtel_money", amount_minor: 125_500, currency: "UGX", status: "completed" },
  { id: "p1", package_name: null, months: 3, paid_at: "2026-10-01T10:00:00Z", provider: "card", amount_minor: 321_000, currency: "UGX", status: "failed" },
];

function server(opts: { modules?: string[]; payments?: unknown[]; write?: (req: SeenRequest) => Reply | undefined } = {}) {
  let modules = opts.modules ?? ["business"];
  const sent: SeenRequest[] = [];
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET" && req.path === "/businesses/current") return { status: 200, json: { id: "b1", modules, subscription: SUBSCRIPTION } };
    if (req.method === "GET" && req.path === "/subscription/payments") return { status: 200, json: { items: opts.payments ?? PAYMENTS } };
    if (req.method !== "PATCH") return undefined;
    sent.push(req);
    const refused = opts.write?.(req);
    if (refused) return refused;
    modules = (req.body as { modules: string[] }).modules;
    return { status: 200, json: { modules } };
  };
  return { serve, sent };
}
const open = (s: ReturnType<typeof server>, role = "owner") => renderPage(() => import("./page"), { path: "/light/settings/plan", serve: s.serve, role });
const parts = () => screen.getByRole("region", { name: "What you use" });
const part = (name: string) => within(parts()).getByRole("switch", { name });

// The first render loads every module afresh, which is slow on a busy machine.
describe("your plan", { timeout: 30_000 }, () => {
  it("shows the plan, its price, renewal, the assistant's allowance and the add-ons", async () => {
    await open(server());
    expect(screen.getByRole("heading", { name: "Growth" })).toBeTruthy();
    expect(screen.getByText("Active")).toBeTruthy();
    expect(screen.getByText("UGX 107,000 / month")).toBeTruthy();
    expect(screen.getByText("Renews").nextElementSibling!.textContent).toBe("in 12 days");
    expect(screen.getByRole("meter", { name: "Wendari this month" }).getAttribute("aria-valuenow")).toBe("61");
    expect(screen.getByText("182,400 used · 117,600 left")).toBeTruthy();
    expect(screen.getByText("UGX 18,500 / month")).toBeTruthy();
    expect(screen.getByRole("link", { name: "Compare plans" }).getAttribute("href")).toBe("/pricing");
  });

  it("turns parts off and on, each toggle sending the list, and every part off sends the whole product", async () => {
    const s = server();
    const p = await open(s);
    let reloads = 0;
    window.addEventListener("vek:workspace-changed", () => (reloads += 1));
    expect(within(parts()).getByText("You have all of them. Turn one off and the rest stay.")).toBeTruthy();
    for (const name of ["Accounts", "Inventory & POS", "HR & Payroll", "NGO & Grants"]) {
      fireEvent.click(part(name));
      await p.settle();
    }
    expect(s.sent.map((r) => (r.body as { modules: string[] }).modules)).toEqual([
      ["inventory", "hr", "ngo", "circles"],
      ["hr", "ngo", "circles"],
      ["ngo", "circles"],
      ["circles"],
    ]);
    expect(screen.getByRole("status").textContent).toBe("ngo is off. It is out of your navigation, not deleted.");
    expect(within(parts()).queryByText("You have all of them. Turn one off and the rest stay.")).toBeNull();
    expect(part("Circles").getAttribute("aria-checked")).toBe("true");
    expect(part("Accounts").getAttribute("aria-checked")).toBe("false");
    fireEvent.click(part("Circles"));
    await p.settle();
    expect(s.sent.at(-1)!.body).toEqual({ modules: ["business"] });
    expect(screen.getByRole("status").textContent).toBe("circles is off. It is out of your navigation, not deleted.");
    expect(within(parts()).getAllByRole("switch").every((sw) => sw.getAttribute("aria-checked") === "true")).toBe(true);
    expect(within(parts()).getByText("You have all of them. Turn one off and the rest stay.")).toBeTruthy();
    expect(reloads).toBeGreaterThanOrEqual(5);
  });

  it("turning a part back on says so", async () => {
    const s = server({ modules: ["accounts", "inventory"] });
    const p = await open(s);
    fireEvent.click(part("HR & Payroll"));
    await p.settle();
    expect(s.sent[0]!.body).toEqual({ modules: ["accounts", "inventory", "hr"] });
    expect(screen.getByRole("status").textContent).toBe("hr is on.");
  });

  it("shows the server's refusal, and refuses a toggle offline, leaving the part as it was", async () => {
    let refusal: Reply = { status: 403, json: { detail: "Only the owner can change this." } };
    const s = server({ write: () => refusal });
    const p = await open(s);
    fireEvent.click(part("HR & Payroll"));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("Only the owner can change this.");
    refusal = "network-error";
    fireEvent.click(part("HR & Payroll"));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(part("HR & Payroll").getAttribute("aria-checked")).toBe("true");
  });

  it("lists what was paid when asked, with the status of a payment that did not complete", async () => {
    const p = await open(server());
    expect(p.asked("/subscription/payments")).toHaveLength(0);
    fireEvent.click(screen.getByRole("button", { name: "What you have paid" }));
    await p.settle();
    const list = screen.getByRole("region", { name: "What you have paid" });
    const rows = within(list).getAllByRole("listitem").map((li) => li.textContent);
    expect(rows[0]).toMatch(/^Growth · 1 month · .+ · Airtel MoneyUGX 125,500$/);
    expect(rows[1]).toMatch(/^Subscription · 3 months · .+ · CardUGX 321,000 · failed$/);
    fireEvent.click(screen.getByRole("button", { name: "Hide what you have paid" }));
    expect(screen.queryByRole("region", { name: "What you have paid" })).toBeNull();
  });

  it("says when nothing was paid through VEK", async () => {
    const p = await open(server({ payments: [] }));
    fireEvent.click(screen.getByRole("button", { name: "What you have paid" }));
    await p.settle();
    expect(screen.getByText("Nothing paid through VEK yet.")).toBeTruthy();
  });

  it("lets someone who is not the owner only look", async () => {
    const s = server();
    await open(s, "accountant");
    expect(screen.getByText("Only the owner can change what this business uses. You can see it here.")).toBeTruthy();
    expect(within(parts()).getAllByRole("switch").every((sw) => (sw as HTMLButtonElement).disabled)).toBe(true);
  });
});
