// @vitest-environment jsdom
import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { writeCachedApiData } from "@ui/api";
import { freshPage, signIn, type Page } from "@ui/api/test-support";
import { ACTION_ICONS } from "@ui/shared/page-actions";
import { createActionRegistry, pageActions } from "./actions";
import { employeeAccess, employeeMayOpen } from "./employee-access";
import { PageActionButton, PageFrame, OFFLINE_PART_NOTICE } from "./frame";
import { fxConvert, fxRate } from "./fx";
import { readHandOff } from "./hand-off";
import { usePageData } from "./page-data";
import { settle } from "@ui/shared/test-support";

describe("action registry", () => {
  it("keeps first places, counts uses and drops a label at zero", () => {
    const r = createActionRegistry();
    const a1 = r.register("A", () => ({ label: "A", title: "one" }));
    r.register("B", () => ({ label: "B" }));
    const a2 = r.register("A", () => ({ label: "A", title: "two" }));
    expect(r.list().map((a) => `${a.label}${a.title ?? ""}`)).toEqual(["Atwo", "B"]);
    a1();
    expect(r.list().map((a) => a.label)).toEqual(["A", "B"]);
    a2();
    expect(r.list().map((a) => a.label)).toEqual(["B"]);
    r.register("A", () => ({ label: "A" }));
    expect(r.list().map((a) => a.label)).toEqual(["B", "A"]);
  });

  it("registers a mounted button and draws it in the title-bar slot", () => {
    const slot = document.createElement("div");
    slot.id = "vek-page-actions";
    document.body.appendChild(slot);
    let clicks = 0;
    const { unmount } = render(
      <PageFrame actions={[{ label: "New invoice", primary: true, onClick: () => (clicks += 1) }]}>
        <p>content</p>
      </PageFrame>,
    );
    expect(pageActions.list().map((a) => a.label)).toContain("New invoice");
    const button = screen.getByRole("button", { name: "New invoice" });
    expect(slot.contains(button)).toBe(true);
    fireEvent.click(button);
    expect(clicks).toBe(1);
    unmount();
    expect(pageActions.list().map((a) => a.label)).not.toContain("New invoice");
    slot.remove();
  });

  it("draws an action with an address as a link", () => {
    render(<PageActionButton action={{ label: "Brief", href: "/light/brief", title: "Open the brief" }} />);
    const link = screen.getByRole("link", { name: "Brief" });
    expect(link.getAttribute("href")).toBe("/light/brief");
    expect(link.getAttribute("title")).toBe("Open the brief");
    expect(link.querySelector("svg")).toBeNull();
  });

  it.each(ACTION_ICONS)("draws the %s icon", (icon) => {
    render(<PageActionButton action={{ label: `Do ${icon}`, icon }} />);
    const path = screen.getByRole("button", { name: `Do ${icon}` }).querySelector("svg path");
    expect(path?.getAttribute("d")).toMatch(/^M/);
  });
});

describe("offline notice", () => {
  it("shows after a miss on the path shown and not on another path", () => {
    window.history.replaceState(null, "", "/light/invoices");
    const { rerender } = render(<PageFrame>x</PageFrame>);
    expect(screen.queryByText(OFFLINE_PART_NOTICE)).toBeNull();
    act(() => void window.dispatchEvent(new CustomEvent("vek:offline-miss", { detail: { path: "/invoices" } })));
    expect(screen.getByText(OFFLINE_PART_NOTICE)).toBeTruthy();
    window.history.replaceState(null, "", "/light/receipts");
    rerender(<PageFrame>y</PageFrame>);
    expect(screen.queryByText(OFFLINE_PART_NOTICE)).toBeNull();
  });
});

describe("hand-off", () => {
  const now = 1_000_000;
  it.each([
    ["fresh record for this path", JSON.stringify({ href: "/light/invoices?new=1", at: now - 1000 }), "/light/invoices", "", "new=1"],
    ["stale record, address without keys", JSON.stringify({ href: "/light/invoices?new=1", at: now - 15_000 }), "/light/invoices", "?tab=x", null],
    ["record for another path, address keys", JSON.stringify({ href: "/light/bills?new=1", at: now }), "/light/invoices", "?open=i1", "open=i1"],
    ["nothing stored", null, "/light/invoices", "?customer=c1", "customer=c1"],
    ["unreadable record", "{", "/light/invoices", "", null],
  ])("%s", (_, stored, path, search, want) => {
    expect(readHandOff(stored, path, search, now)?.toString() ?? null).toBe(want);
  });
});

describe("employee access", () => {
  const me = (modules: string[] | null, role = "employee") => ({
    active_business: { id: "b1", membership_role: role },
    ...(modules ? { employee_access: { granted_modules: modules } } : {}),
  });
  it("lists each granted path once in table order", () => {
    const a = employeeAccess(me(["reports", "money", "sales"]))!;
    expect(a.links.map((l) => `${l.label} ${l.path}`)).toEqual([
      "Money in & out /light/money",
      "Invoices /light/invoices",
      "Customers /light/customers",
      "Reports /light/reports",
      "Balances /light/balances",
    ]);
    expect(a.home).toBe("/light/money");
    expect(employeeAccess(me(null))!.home).toBe("/employee");
    expect(employeeAccess(me(["sales"], "owner"))).toBeNull();
  });
  it.each([
    [["sales"], "/light/invoices", true],
    [["sales"], "/light/invoices/abc", true],
    [["sales"], "/light/invoicesx", false],
    [["money"], "/light/receipts", true],
    [["sales"], "/light/receipts", false],
    [[], "/light/settings/you", true],
    [["hr_admin"], "/light/people/access", false],
    [["hr_admin"], "/light/people", true],
    [["team_management"], "/employee/payslips", true],
  ])("%j may open %s: %s", (modules, path, allowed) => {
    expect(employeeMayOpen(employeeAccess(me(modules))!, path)).toBe(allowed);
  });
});

describe("exchange rates", () => {
  const rates = { USD: 1, UGX: 3700, KES: 129, KWD: 0.307, ZZZ: 0 };
  it.each([
    [1000, "USD", "UGX", 37_000],
    [37_000, "UGX", "USD", 1000],
    [100, "USD", "KWD", 31],
    [500, "UGX", "UGX", 500],
    [500, "ZZZ", "USD", 500],
    [100, "EUR", "KES", 12_900],
  ])("%i %s → %s = %i", (amount, from, to, want) => expect(fxConvert(rates, amount, from, to)).toBe(want));
  it("is unchanged without rates and counts missing rates as 1", () => {
    expect(fxConvert(null, 250, "USD", "UGX")).toBe(250);
    expect(fxRate(rates, "UGX", "USD")).toBeCloseTo(1 / 3700);
    expect(fxRate(rates, "ZZZ", "USD")).toBe(1);
    expect(fxRate(rates, "EUR", "KES")).toBe(129);
  });
});

describe("page data hook", () => {
  let page: Page;
  beforeEach(() => {
    page = freshPage();
    signIn("tok");
  });

  it("shows the kept copy, then the answer; a refusal keeps the data and marks auth", async () => {
    writeCachedApiData("tok", "/invoices", [{ id: "old" }]);
    let status = 200;
    page.server.handler = () => (status === 200 ? { status, json: [{ id: "new" }] } : { status, json: { detail: "Not allowed" } });
    const { result } = renderHook(() => usePageData<Array<{ id: string }>>("/invoices", "tok"));
    expect(result.current.data).toEqual([{ id: "old" }]);
    expect(result.current.isLoading).toBe(true);
    await settle();
    expect(result.current.data).toEqual([{ id: "new" }]);
    expect(result.current.isLoading).toBe(false);
    status = 403;
    act(() => result.current.reload());
    await settle();
    expect(result.current.error).toBe("Not allowed");
    expect(result.current.isAuthError).toBe(true);
    expect(result.current.data).toEqual([{ id: "new" }]);
  });

  it("asks nothing without a token and reloads on a workspace change", async () => {
    page.server.handler = () => ({ status: 200, json: { n: page.server.seen.length } });
    const none = renderHook(() => usePageData("/dashboard-light", null));
    await settle();
    expect(page.server.seen).toHaveLength(0);
    expect(none.result.current.data).toBeNull();
    const { result } = renderHook(() => usePageData<{ n: number }>("/dashboard-light", "tok"));
    await settle();
    act(() => void window.dispatchEvent(new Event("vek:workspace-changed")));
    await settle();
    expect(page.server.seen).toHaveLength(2);
    expect(result.current.data).toEqual({ n: 2 });
  });

  it("is loading from its first render and tells this visit's answer from the kept copy", async () => {
    writeCachedApiData("tok", "/invoices", []);
    page.server.handler = () => ({ status: 200, json: [{ id: "i7" }] });
    const seen: Array<[boolean, boolean]> = [];
    const { result } = renderHook(() => {
      const d = usePageData<unknown[]>("/invoices", "tok");
      seen.push([d.isLoading, d.answered]);
      return d;
    });
    // "Nothing to show." flashed because the first render was not loading
    expect(seen[0]).toEqual([true, false]);
    await settle();
    expect(result.current.answered).toBe(true);
    expect(result.current.data).toEqual([{ id: "i7" }]);
  });

  it("never shows one business's answer under another", async () => {
    let biz = "b1";
    page.server.handler = () => ({ status: 200, json: { name: biz } });
    const { result, rerender } = renderHook(({ scope }) => usePageData<{ name: string }>("/businesses/current", "tok", { scope }), { initialProps: { scope: "b1" } });
    await settle();
    expect(result.current.data).toEqual({ name: "b1" });
    biz = "b2";
    rerender({ scope: "b2" });
    expect(result.current.isLoading).toBe(true);
    await settle();
    expect(result.current.data).toEqual({ name: "b2" });
  });
});
