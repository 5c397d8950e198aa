import { describe, expect, it } from "vitest";
import {
  businessRowDetail,
  businessSwitcherLabel,
  frameMenuTitle,
  linkMenuTitle,
  navSwitchLabel,
  panelToggleLabel,
  signOutWarning,
  titleBarShowsHome,
  userMark,
  userMenuRoleLine,
} from "./frame-texts";

const initials = (name: string) =>
  name
    .split(/\s+/)
    .filter(Boolean)
    .slice(0, 2)
    .map((w) => (w[0] as string).toUpperCase())
    .join("") || "··";

describe("frame texts", () => {
  it("warns about queued sales before signing out, in the singular for one", () => {
    expect(signOutWarning(0)).toBeNull();
    expect(signOutWarning(1)).toBe(
      "1 sale hasn't reached the server yet. They stay safe on this computer and go up when you sign in again.",
    );
    expect(signOutWarning(2)).toBe(
      "2 sales haven't reached the server yet. They stay safe on this computer and go up when you sign in again.",
    );
  });

  it.each([
    [{ nav: "dock", hideDock: false, hideSidebar: true }, "Hide the dock (Ctrl Shift B)", true],
    [{ nav: "dock", hideDock: true, hideSidebar: false }, "Show the dock (Ctrl Shift B)", true],
    [{ nav: "sidebar", hideDock: true, hideSidebar: false }, "Hide the sidebar (Ctrl Shift B)", false],
    [{ nav: "sidebar", hideDock: false, hideSidebar: true }, "Show the sidebar (Ctrl Shift B)", true],
  ] as const)("title bar for %o", (prefs, toggle, home) => {
    expect(panelToggleLabel(prefs)).toBe(toggle);
    expect(titleBarShowsHome(prefs)).toBe(home);
  });

  it("names the other navigation mode", () => {
    expect(navSwitchLabel("dock")).toBe("Use the sidebar instead of the dock");
    expect(navSwitchLabel("sidebar")).toBe("Use the dock instead of the sidebar");
  });

  it.each([
    [{ email: "ama@example.com", display_name: "Ama Kofi Mensah" }, "AK"],
    [{ email: "ama@example.com", display_name: "  " }, "A"],
    [{ email: "ama@example.com", display_name: null }, "A"],
    [{ email: "", display_name: null }, "You"],
    [null, "You"],
  ])("user mark for %o is %s", (user, mark) => {
    expect(userMark(user, initials)).toBe(mark);
  });

  it("writes the role and the server without its scheme", () => {
    expect(userMenuRoleLine("owner", "https://api.example.com/v1")).toBe("owner · api.example.com/v1");
    expect(userMenuRoleLine(null, "http://127.0.0.1:8080/v1")).toBe("127.0.0.1:8080/v1");
  });

  it("leaves missing parts out of a business row", () => {
    expect(businessRowDetail({ base_currency: "UGX", membership_role: "owner" })).toBe("UGX · owner");
    expect(businessRowDetail({ base_currency: null, membership_role: "cashier" })).toBe("cashier");
    expect(businessRowDetail({ base_currency: "KES", membership_role: null })).toBe("KES");
    expect(businessRowDetail({ base_currency: null, membership_role: null })).toBe("");
  });

  it("labels the business switcher", () => {
    expect(businessSwitcherLabel({ name: "Kato Hardware Ltd" }, initials)).toEqual({ mark: "K", name: "Kato Hardware Ltd" });
    expect(businessSwitcherLabel(null, initials)).toEqual({ mark: "", name: "Pick a business" });
  });

  it("titles the right-click menus", () => {
    expect(linkMenuTitle("Invoices", "INV-1")).toBe("Invoices");
    expect(linkMenuTitle(null, "  See every invoice that is still waiting on a customer  ")).toBe(
      "See every invoice that is still waiting",
    );
    expect(linkMenuTitle(null, " ")).toBe("Link");
    expect(frameMenuTitle("Till")).toBe("Till");
    expect(frameMenuTitle(null)).toBe("VEK Desktop");
  });
});
