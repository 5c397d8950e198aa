// Texts of the window frame that follow from the session and the launcher
// preferences: user menu, business switcher, sign-out warning, menu titles.

import { withoutWebScheme } from "./sign-in";

export type NavMode = "dock" | "sidebar";

export interface PanelFacts {
  nav: NavMode;
  hideSidebar: boolean;
  hideDock: boolean;
}

// The title bar's button that hides or shows the sidebar or dock.
export function panelToggleLabel(p: PanelFacts): string {
  const hidden = p.nav === "sidebar" ? p.hideSidebar : p.hideDock;
  return `${hidden ? "Show the " : "Hide the "}${p.nav} (Ctrl Shift B)`;
}

// The logo stands for "Home" in the title bar unless a visible sidebar has it.
export function titleBarShowsHome(p: PanelFacts): boolean {
  return p.nav === "dock" || p.hideSidebar;
}

export function navSwitchLabel(nav: NavMode): string {
  return nav === "dock" ? "Use the sidebar instead of the dock" : "Use the dock instead of the sidebar";
}

// Shown before signing out while sales wait on this computer; null when none do.
export function signOutWarning(queued: number): string | null {
  if (queued <= 0) return null;
  const noun = queued === 1 ? "sale hasn't" : "sales haven't";
  return `${queued} ${noun} reached the server yet. They stay safe on this computer and go up when you sign in again.`;
}

export interface UserFacts {
  email: string;
  display_name: string | null;
}

// The user menu's button: initials of the name, else of the e-mail, else "You".
export function userMark(user: UserFacts | null, initials: (name: string) => string): string {
  const name = user?.display_name?.trim();
  if (name) return initials(name);
  const email = user?.email.trim();
  if (email) return initials(email);
  return "You";
}

// The user menu's second line: "{role} · {server without scheme}".
export function userMenuRoleLine(role: string | null | undefined, serverUrl: string): string {
  return [role, withoutWebScheme(serverUrl)].filter((x): x is string => !!x).join(" · ");
}

export interface BusinessRowFacts {
  base_currency: string | null;
  membership_role: string | null;
}

// A business in the switcher's list: "{currency} · {role}", missing parts left out.
export function businessRowDetail(b: BusinessRowFacts): string {
  return [b.base_currency, b.membership_role].filter((x): x is string => !!x).join(" · ");
}

// The switcher's button: one letter and the business name.
export function businessSwitcherLabel(
  business: { name: string } | null,
  initials: (name: string) => string,
): { mark: string; name: string } {
  if (!business) return { mark: "", name: "Pick a business" };
  return { mark: initials(business.name).charAt(0), name: business.name };
}

// The right-click menu of a same-origin link.
export function linkMenuTitle(appName: string | null, linkText: string): string {
  if (appName) return appName;
  const text = linkText.trim();
  return text ? text.slice(0, 40).trimEnd() : "Link";
}

// The frame's own right-click menu.
export function frameMenuTitle(appName: string | null): string {
  return appName ?? "VEK Desktop";
}

// Fixed texts of the gate, the page loader and the frame.
export const SHELL_TEXTS = {
  notInAppWindow: "Not in the app window",
  notOnDesktop: "Not on the desktop yet",
  livesOnWeb: "This page lives on the web for now.",
  openInBrowser: "Open in the browser",
  opening: "Opening…",
  notForYou: "This page is not open to you",
  ownerChooses: "The business owner chooses which pages staff can open.",
  yourPages: "Go to your pages",
  crashed: "This page hit a problem",
  tryAgain: "Try again",
  crashLog: "page crashed:",
} as const;

export const TITLE_BAR_TEXTS = {
  home: "Home",
  back: "Back (Alt ←)",
  wendari: "Wendari",
  wendariTooltip: "Wendari: ask, or say what happened (Ctrl Shift Space)",
  search: "Search",
  searchKeys: "Ctrl K",
  screenshot: "Take screenshot (Shift J)",
  lock: "Lock the screen (Ctrl L)",
  minimise: "Minimise",
  maximise: "Maximise",
  close: "Close",
  pageActionsId: "vek-page-actions",
} as const;

export const SWITCHER_TEXTS = {
  heading: "Your businesses",
  loading: "Loading…",
  active: "Active",
  switching: "Switching…",
  footnote: "Sales rung up under another business wait on this till until you switch back to it.",
} as const;

export const USER_MENU_TEXTS = {
  businessSettings: "Business settings",
  desktopSettings: "Desktop settings",
  openOnWeb: "Open on the web",
  signOut: "Sign out",
  signOutAnyway: "Sign out anyway",
} as const;
