// @vitest-environment jsdom
// The branches page over the scripted server: the single-place invitation and
// opening a branch, the figures and cards, making main, closing, staff and
// tills, failures and offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { BranchItem, BranchStat, TillLocation } from "./branches-logic";

const branch = (id: string, p: Partial<BranchItem> = {}): BranchItem => ({
  id, name: id, code: null, is_primary: false, is_active: true, stock_location_count: 0, staff_count: 0, address: null, ...p,
});

const MULTI = [
  branch("main", { name: "Kireka shop", code: "KRK", is_primary: true, stock_location_count: 2, staff_count: 6, address: "Kamuli Road" }),
  branch("ntd", { name: "Ntinda shop", code: "NTD", staff_count: 1 }),
  branch("bwy", { name: "Bweyogerere kiosk", is_active: false }),
];
const STATS: BranchStat[] = [
  { branch_id: "main", currency: "UGX", revenue_minor: 1_200_000, expense_minor: 300_000, profit_minor: 900_000, transaction_count: 40, stock_units: 812 },
  { branch_id: "ntd", currency: "UGX", revenue_minor: 50_000, expense_minor: 80_000, profit_minor: -30_000, transaction_count: 3, stock_units: 35 },
];
const TILLS: TillLocation[] = [
  { id: "cash", label: "Cash drawer", branch_id: "main", branch_name: "Kireka shop" },
  { id: "bank", label: "Stanbic Bank", branch_id: null, branch_name: null },
];

function server(items: BranchItem[], opts: { stats?: BranchStat[] | null; list?: boolean } = {}) {
  const state = { items: items.map((b) => ({ ...b })), tills: TILLS.map((l) => ({ ...l })) };
  let refuse: { status: number; json: unknown } | null = null;
  const multi = () => state.items.filter((b) => b.is_active).length > 1;
  const serve = (req: SeenRequest) => {
    if (req.path === "/branches" && req.method === "GET") {
      if (opts.list === false) return { status: 500, json: { detail: "Server trouble." } };
      return { status: 200, json: { is_multi_branch: multi(), items: state.items, branch_locked: false, active_branch_id: null, default_branch_id: "main" } };
    }
    if (req.path === "/branches/stats?days=30") return opts.stats === null ? { status: 500, json: {} } : { status: 200, json: opts.stats ?? STATS };
    if (req.path.startsWith("/branches/suggest-code")) return { status: 200, json: { code: "MKN" } };
    if (req.path === "/branches/ntd/members") return { status: 200, json: [{ user_id: "e6", display_name: "Brian Wasswa", role: "Shop assistant" }] };
    if (/^\/branches\/[^/]+\/members$/.test(req.path)) return { status: 200, json: [] };
    if (req.path === "/locations/overview") return { status: 200, json: { currency: "UGX", locations: state.tills } };
    if (refuse && req.method !== "GET") return refuse;
    const body = req.body as Record<string, unknown>;
    if (req.path === "/branches" && req.method === "POST") {
      state.items.push(branch(`b${state.items.length}`, { name: body.name as string }));
      return { status: 201, json: {} };
    }
    const m = /^\/branches\/([^/]+)\/(make-primary|close)$/.exec(req.path);
    if (m) {
      for (const b of state.items) {
        if (m[2] === "make-primary") b.is_primary = b.id === m[1];
        else if (b.id === m[1]) b.is_active = false;
      }
      return { status: 200, json: {} };
    }
    const a = /^\/branches\/locations\/([^/]+)$/.exec(req.path);
    if (a) {
      const l = state.tills.find((x) => x.id === a[1])!;
      l.branch_id = body.branch_id as string | null;
      l.branch_name = state.items.find((b) => b.id === l.branch_id)?.name ?? null;
      return { status: 200, json: {} };
    }
    return undefined;
  };
  return { serve, state, refuse: (r: typeof refuse) => void (refuse = r) };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/branches", serve: s.serve });
const card = (name: string) => screen.getByText(name, { selector: "strong" }).closest("li") as HTMLElement;
const writes = (p: Awaited<ReturnType<typeof open>>) => p.page.server.writes().map((r) => [r.method, r.path, r.body]);

describe("the branches page", () => {
  it("a single place sees the invitation, opens a branch with a generated code and sees the figures", async () => {
    const s = server([branch("main", { name: "Kireka shop", is_primary: true })]);
    const p = await open(s);
    expect(screen.getByRole("heading", { name: "Branches" })).toBeTruthy();
    expect(screen.getByText("The places this business operates from.")).toBeTruthy();
    expect(screen.getByText("Running more than one place?")).toBeTruthy();
    expect(screen.getByText("Everything you have now stays exactly where it is, at Kireka shop.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Open a branch" }));
    expect(screen.queryByText("Running more than one place?")).toBeNull();
    const form = screen.getByRole("form", { name: "Open a branch" });
    const generate = within(form).getByRole("button", { name: "Generate" }) as HTMLButtonElement;
    expect(generate.disabled).toBe(true);
    expect((within(form).getByRole("button", { name: "Open branch" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(within(form).getByPlaceholderText("Ntinda Shop"), { target: { value: "Mukono market" } });
    fireEvent.click(generate);
    await p.settle();
    expect(p.asked(/suggest-code/)[0]!.path).toBe("/branches/suggest-code?name=Mukono%20market");
    expect((within(form).getByPlaceholderText("NTD") as HTMLInputElement).value).toBe("MKN");
    fireEvent.click(within(form).getByRole("button", { name: "Open branch" }));
    await p.settle();
    expect(writes(p)).toEqual([["POST", "/branches", { name: "Mukono market", code: "MKN", phone: null, address: null }]]);
    expect(screen.getByRole("status").textContent).toBe("Branch opened.");
    expect(screen.queryByRole("form", { name: "Open a branch" })).toBeNull();
    expect(screen.getByText("2 branches. Everything defaults to the main one. Figures cover the last 30 days.")).toBeTruthy();
  });

  it("a failed code suggestion is ignored and a failed opening keeps the form", async () => {
    const s = server([branch("main", { name: "Kireka shop", is_primary: true })]);
    const p = await open(s);
    fireEvent.click(screen.getByRole("button", { name: "Open a branch" }));
    const form = screen.getByRole("form", { name: "Open a branch" });
    fireEvent.change(within(form).getByPlaceholderText("Ntinda Shop"), { target: { value: "Jinja" } });
    fireEvent.change(within(form).getByPlaceholderText("NTD"), { target: { value: "KRK" } });
    s.refuse({ status: 422, json: { detail: "The short code KRK is already used by Kireka shop." } });
    fireEvent.click(within(form).getByRole("button", { name: "Open branch" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("The short code KRK is already used by Kireka shop.");
    expect((within(form).getByPlaceholderText("NTD") as HTMLInputElement).value).toBe("KRK");
    fireEvent.click(within(form).getByRole("button", { name: "Cancel" }));
    expect(screen.getByText("Running more than one place?")).toBeTruthy();
  });

  it("several places: the sums, the cards, and the main and closed branches' buttons", async () => {
    await open(server(MULTI));
    const totals = document.querySelector(".vek-br-totals") as HTMLElement;
    expect([...totals.querySelectorAll("dt")].map((e) => e.textContent)).toEqual(["Branches", "Revenue · 30 days", "Profit · 30 days", "Transactions"]);
    expect([...totals.querySelectorAll("dd")].map((e) => e.textContent)).toEqual(["2", "UGX 1.3M", "UGX 870K", "43"]);
    expect(screen.getByRole("link", { name: "Stock transfers" }).getAttribute("href")).toBe("/light/branches/transfers");
    expect(screen.getByRole("button", { name: "Open another" })).toBeTruthy();
    const main = card("Kireka shop");
    expect(within(main).getByText("Main")).toBeTruthy();
    expect(within(main).getByText("2 tills · 6 assigned · Kamuli Road")).toBeTruthy();
    expect(within(main).getByText(/Everything defaults to the main branch, so it cannot be closed/)).toBeTruthy();
    expect(within(main).queryByRole("button", { name: "Make main" })).toBeNull();
    expect(within(main).queryByRole("button", { name: "Close" })).toBeNull();
    const ntinda = card("Ntinda shop");
    expect(within(ntinda).getByText(/No till or drawer is attached yet/)).toBeTruthy();
    expect(within(ntinda).getByText("-UGX 30,000").className).toBe("vek-br-bad");
    expect(within(ntinda).getByText("35")).toBeTruthy();
    const closed = card("Bweyogerere kiosk");
    expect(within(closed).getByText("Closed")).toBeTruthy();
    expect(within(closed).queryByText("Revenue · 30d")).toBeNull();
    expect(within(closed).queryByRole("button", { name: "Make main" })).toBeNull();
    expect(within(closed).queryByText(/No till or drawer/)).toBeNull();
  });

  it("makes a branch main and closes one after asking", async () => {
    const p = await open(server(MULTI));
    fireEvent.click(within(card("Ntinda shop")).getByRole("button", { name: "Make main" }));
    let dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Make Ntinda shop the main branch?")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Make it main" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Ntinda shop is now the main branch.");
    expect(within(card("Ntinda shop")).getByText("Main")).toBeTruthy();
    fireEvent.click(within(card("Kireka shop")).getByRole("button", { name: "Close" }));
    dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Close Kireka shop?")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Close branch" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Kireka shop closed.");
    expect(writes(p)).toEqual([
      ["POST", "/branches/ntd/make-primary", {}],
      ["POST", "/branches/main/close", {}],
    ]);
    // the list and the figures were asked for again after each
    expect(p.asked("/branches/stats?days=30").length).toBe(3);
  });

  it("staff of one card at a time; tills attach here, including one from another branch", async () => {
    const p = await open(server(MULTI));
    fireEvent.click(within(card("Ntinda shop")).getByRole("button", { name: "Staff" }));
    await p.settle();
    expect(within(card("Ntinda shop")).getByText("Brian Wasswa")).toBeTruthy();
    fireEvent.click(within(card("Kireka shop")).getByRole("button", { name: "Staff" }));
    await p.settle();
    expect(within(card("Ntinda shop")).queryByText("Who is scoped here")).toBeNull();
    expect(within(card("Kireka shop")).getByText(/Nobody is scoped to this branch/)).toBeTruthy();
    fireEvent.click(within(card("Ntinda shop")).getByRole("button", { name: "Tills" }));
    await p.settle();
    const ntinda = card("Ntinda shop");
    const cash = within(ntinda).getByText("Cash drawer").closest("li") as HTMLElement;
    expect(within(cash).getByText("At Kireka shop")).toBeTruthy();
    expect(within(within(ntinda).getByText("Stanbic Bank").closest("li") as HTMLElement).getByText("Not attached to any branch")).toBeTruthy();
    fireEvent.click(within(cash).getByRole("button", { name: "Attach here" }));
    await p.settle();
    expect(writes(p)).toEqual([["PATCH", "/branches/locations/cash", { branch_id: "ntd" }]]);
    const moved = within(card("Ntinda shop")).getByText("Cash drawer").closest("li") as HTMLElement;
    expect(within(moved).getByText("Attached here")).toBeTruthy();
    fireEvent.click(within(moved).getByRole("button", { name: "Detach" }));
    await p.settle();
    expect(writes(p).at(-1)).toEqual(["PATCH", "/branches/locations/cash", { branch_id: null }]);
  });

  it("without figures the cards show dashes; without the list the invitation shows", async () => {
    const p = await open(server(MULTI, { stats: null }));
    expect(within(card("Ntinda shop")).getAllByText("—")).toHaveLength(4);
    expect(screen.queryByRole("alert")).toBeNull();
    p.view.unmount();
    await open(server(MULTI, { list: false }));
    expect(screen.getByText("Running more than one place?")).toBeTruthy();
    expect(screen.getByText("Everything you have now stays exactly where it is, at your main branch.")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("offline, a failed attach leaves the list as it was and nothing is queued", async () => {
    const p = await open(server(MULTI));
    fireEvent.click(within(card("Ntinda shop")).getByRole("button", { name: "Tills" }));
    await p.settle();
    const api = await import("@ui/api");
    p.page.online.value = false;
    const cash = within(card("Ntinda shop")).getByText("Cash drawer").closest("li") as HTMLElement;
    fireEvent.click(within(cash).getByRole("button", { name: "Attach here" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(within(cash).getByText("At Kireka shop")).toBeTruthy();
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
  });
});
