// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { writeCachedApiData } from "./cache";
import { apiRequest } from "./client";
import { startOfflineEngine } from "./offline-engine";
import { freshPage, signIn, ME, type Page } from "./test-support";
import { OWNER_PATHS, warmOfflineCache } from "./warm";

let page: Page;
beforeEach(() => {
  page = freshPage();
  signIn("tok");
});
afterEach(() => {
  vi.useRealTimers();
});

const gets = () => page.server.seen.filter((r) => r.method === "GET").map((r) => r.path);

describe("warm-up", () => {
  it("asks an employee's four base paths and the union of the granted modules, nothing more", async () => {
    writeCachedApiData("tok", "/auth/me", {
      ...ME,
      active_business: { ...ME.active_business, membership_role: "employee" },
      employee_access: { granted_modules: ["pos", "sales"] },
    });
    page.server.handler = () => ({ status: 200, json: {} });
    await warmOfflineCache();
    expect(gets().sort()).toEqual(
      [
        "/businesses",
        "/businesses/current",
        "/employee/companion",
        "/products?include_inactive=false",
        "/products/categories",
        "/products/units",
        "/customers?include_inactive=false",
        "/efris/status",
        "/branches",
        "/invoices",
      ].sort(),
    );
  });

  it("asks an owner's paths, the dated ones and details of cached lists, skipping fresh answers", async () => {
    page.server.handler = (r) =>
      r.path === "/bills"
        ? { status: 200, json: [{ id: "b1" }, { id: "b2" }] }
        : r.path === "/hr/directory"
          ? { status: 200, json: { departments: [{ id: "dep-1", name: "Floor" }], employees: [{ employee_id: "e1" }] } }
          : { status: 200, json: {} };
    await warmOfflineCache();
    const first = gets();
    // "/auth/me" was cached at sign-in, so it is fresh and skipped
    expect(first.slice(0, 3)).toEqual(["/businesses/current", "/businesses/balances", "/dashboard-light"]);
    expect(first).toContain("/hr/roster?week_start=" + encodeURIComponent(new Date(2026, 2, 1).toISOString()));
    expect(first).toContain("/hr/timesheets?week=2026-03-02");
    expect(first).toContain("/businesses/b1/documents");
    expect(first).toContain("/bills/b2/credit-notes");
    expect(first).toContain("/hr/employees/e1/file");
    // the directory's people, not its departments listed before them
    expect(first).not.toContain("/hr/employees/dep-1/file");
    expect(new Set(first).size).toBe(first.length);
    expect(first.filter((p) => OWNER_PATHS.includes(p))).toHaveLength(OWNER_PATHS.length - 1);
    page.server.seen.length = 0;
    await warmOfflineCache();
    expect(gets()).toEqual([]);
  });

  it("leaves a not-found marker that an offline read raises", async () => {
    page.server.handler = (r) => (r.path === "/efris/status" ? { status: 404, json: { detail: "EFRIS is off" } } : { status: 200, json: {} });
    localStorage.setItem("vek:offline-wanted", JSON.stringify(["/efris/status"]));
    await warmOfflineCache();
    page.online.value = false;
    await expect(apiRequest("/efris/status")).rejects.toMatchObject({ status: 404, message: "EFRIS is off" });
    expect(JSON.parse(localStorage.getItem("vek:offline-wanted")!)).toEqual([]);
  });

  it("stops a worker at 401 and sends nothing without a token", async () => {
    page.server.handler = () => ({ status: 401, json: { detail: "expired" } });
    await warmOfflineCache();
    expect(gets()).toHaveLength(3);
    signIn("");
    page.server.seen.length = 0;
    await warmOfflineCache();
    expect(gets()).toEqual([]);
  });
});

describe("background engine", () => {
  it("drains and warms at start, probes while the network is down, and stops everything on unmount", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
    page.server.handler = () => "network-error";
    const stop = startOfflineEngine();
    await vi.advanceTimersByTimeAsync(0);
    expect(gets()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1_500);
    expect(gets().length).toBeGreaterThan(0); // the warm-up started and met no network
    page.server.seen.length = 0;
    window.dispatchEvent(new Event("vek:network-down"));
    await vi.advanceTimersByTimeAsync(20_000);
    expect(gets()).toEqual(["/auth/me"]);
    window.dispatchEvent(new Event("vek:network-up"));
    page.server.seen.length = 0;
    await vi.advanceTimersByTimeAsync(20_000);
    expect(gets()).not.toContain("/auth/me");
    stop();
    page.server.seen.length = 0;
    await vi.advanceTimersByTimeAsync(700_000);
    window.dispatchEvent(new Event("vek:network-down"));
    await vi.advanceTimersByTimeAsync(40_000);
    expect(gets()).toEqual([]);
  });
});
