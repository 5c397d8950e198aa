// @vitest-environment jsdom
// "Notifications" over the scripted server: the table saved as changed, the
// "How and when" part sent only once loaded, and both loads failing and
// tried again.
import { fireEvent, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const PREFS = { items: [{ key: "bills_due", label: "Bills due", in_app: true, email: false }, { key: "low_stock", label: "Low stock", in_app: true, email: true }] };
const HOW = { delivery_mode: "instant", quiet_hours_enabled: false, quiet_hours_start: "21:00", quiet_hours_end: "07:00", alerts_enabled: false, alert_pages: [] };

function server(opts: { failPrefs?: () => boolean; failHow?: () => boolean } = {}) {
  return (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET" && req.path === "/notifications/preferences") return opts.failPrefs?.() ? { status: 503, json: { detail: "Notifications are resting." } } : { status: 200, json: PREFS };
    if (req.method === "GET" && req.path === "/notifications/settings") return opts.failHow?.() ? { status: 503, json: { detail: "Not now." } } : { status: 200, json: HOW };
    if (req.method !== "GET") return { status: 200, json: req.body };
    return undefined;
  };
}
const open = (serve: ReturnType<typeof server>, role = "owner") => renderPage(() => import("./page"), { path: "/light/settings/notifications", serve, role });

describe("notifications", { timeout: 30_000 }, () => {
  it("saves the table as changed, and the second part only once it was opened", async () => {
    const t = await open(server());
    fireEvent.click(screen.getByRole("checkbox", { name: "Bills due by email" }));
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    await t.settle();
    expect(t.asked("/notifications/preferences").filter((r) => r.method === "PATCH").map((r) => r.body)).toEqual([
      { preferences: [{ key: "bills_due", label: "Bills due", in_app: true, email: true }, PREFS.items[1]] },
    ]);
    expect(t.asked("/notifications/settings")).toEqual([]);
    expect(screen.getByText("Saved.")).toBeTruthy();
  });

  it("says when the list could not load, and tries again", async () => {
    let fail = true;
    const t = await open(server({ failPrefs: () => fail }));
    expect(screen.getByRole("alert").textContent).toContain("Notifications are resting.");
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Try loading your notifications again" }));
    await t.settle();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByRole("checkbox", { name: "Low stock by email" })).toBeTruthy();
  });

  it("says when How and when could not load, and tries again", async () => {
    let fail = true;
    const t = await open(server({ failHow: () => fail }));
    fireEvent.click(screen.getByRole("button", { name: "How and when it reaches you" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toContain("Could not load how and when it reaches you.");
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Try loading how and when it reaches you again" }));
    await t.settle();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByRole("radio", { name: "Send each one as it happens" })).toBeTruthy();
  });
});
