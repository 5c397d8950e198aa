// @vitest-environment jsdom
// Notification settings: "Saved." only when the server has the change;
// offline the change waits on this computer and says so.
import { fireEvent, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const PREFS = { items: [{ key: "invoice_paid", label: "Invoice paid", in_app: true, email: false }] };
const serve = (r: SeenRequest) => (r.path === "/notifications/preferences" ? { status: 200, json: r.method === "GET" ? PREFS : {} } : undefined);

describe("saving notification settings", () => {
  it.each([
    ["online, the server has it", false, "Saved."],
    ["offline, it waits on this computer", true, "Change saved on this device — it will send itself when you are back online."],
  ])("%s", async (_name, offline, text) => {
    const t = await renderPage(() => import("./page"), { path: "/light/settings/notifications", serve });
    fireEvent.click(screen.getByRole("checkbox", { name: "Invoice paid by email" }));
    if (offline) t.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    await t.settle();
    expect(screen.getByRole("status").textContent).toBe(text);
    if (offline) expect(screen.queryByText("Saved.")).toBeNull();
  });
});
