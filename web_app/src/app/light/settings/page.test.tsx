// @vitest-environment jsdom
// The settings index over the scripted server: its areas and values, the
// search and a member who may only look.
import { fireEvent, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const BUSINESS = {
  name: "Nakato General Store", base_currency: "UGX", vat_registered: true,
  approval_policy: { owner_approval_threshold_minor: 500_000 }, ai_settings: { operating_mode: "ask_first" },
  subscription: { package_name: "Duka Pro", is_in_trial: true }, public_payment_rail: { enabled: false },
};
const serve = (req: SeenRequest): Reply | undefined => (req.path === "/businesses/current" ? { status: 200, json: BUSINESS } : undefined);
const open = (role = "owner") => renderPage(() => import("./page"), { path: "/light/settings", serve, role });
const titles = () => screen.getAllByRole("link").map((a) => a.querySelector("strong")?.textContent).filter(Boolean);

describe("settings index", () => {
  it("lists the areas with their values, the last six after their own heading", async () => {
    await open();
    expect(titles()).toEqual([
      "You", "The business", "Your sidebar", "Categories", "Notifications", "Till & counter", "Receipts", "Getting paid", "Controls", "Your plan", "Recycle bin",
      "Till & cashier performance", "Staff access", "People and permissions", "Branches and tills", "Tax", "Export your books",
    ]);
    expect(screen.getByText("Nakato General Store · UGX · VAT registered")).toBeTruthy();
    expect(screen.getByText("Off — no payment details shown")).toBeTruthy();
    expect(screen.getByText(/^Owner approves over .*500,000.* · Wendari: Ask First$/)).toBeTruthy();
    expect(screen.getByText("Duka Pro · trial")).toBeTruthy();
    expect(screen.getByText("These live on their own pages")).toBeTruthy();
  });

  it("searches titles, details, values and the areas' own words", async () => {
    await open();
    const box = screen.getByRole("searchbox");
    fireEvent.change(box, { target: { value: "momo" } });
    expect(titles()).toEqual(["Getting paid"]);
    fireEvent.change(box, { target: { value: "VAT" } });
    expect(titles()).toEqual(["The business", "Tax"]);
    fireEvent.change(box, { target: { value: "zebra" } });
    expect(screen.getByText("Nothing here matches “zebra”. Try the word you would use for it — press Ctrl+K to search every page.")).toBeTruthy();
  });

  it("tells a member who is not the owner that most of it is read-only", async () => {
    await open("accountant");
    expect(screen.getByText("You are a accountant here, so most of this is read-only. Ask the owner to change anything you need changed.")).toBeTruthy();
  });
});
