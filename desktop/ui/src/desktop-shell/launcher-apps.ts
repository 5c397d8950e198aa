// The workspace's apps: the business pages' navigation groups plus the desktop
// screens, each with its group colours and an optional "G" key; which app a
// path belongs to; what the dock, sidebar and launcher list.

import { NAV_GROUPS } from "../shared/nav-catalogue";
import { pageInUse } from "../shared/business-parts";

// The catalogue lives with the business pages, which read it too.
export { ALWAYS_IN_SIDEBAR, NAV_GROUPS, type NavGroup, type NavItem } from "../shared/nav-catalogue";

export const DESKTOP_GROUP = "This computer";

export const GROUP_ORDER: readonly string[] = [...NAV_GROUPS.map((g) => g.group), DESKTOP_GROUP];

export type Tint = readonly [from: string, to: string];

export const GROUP_TINTS: Readonly<Record<string, Tint>> = {
  "Every day": ["#1b6d64", "#0e4a44"],
  "What you have": ["#c0913f", "#8f6427"],
  "The books": ["#2f5d4c", "#172b28"],
  "How it is going": ["#b4664f", "#8e4e3d"],
  "Set up once": ["#5b6b67", "#2f3a37"],
  "This computer": ["#26443f", "#0b2622"],
};

export interface App {
  href: string;
  name: string;
  group: string;
  icon: string;
  tint: Tint;
  key?: string;
  native: boolean; // a desktop screen rather than a business page
  detail?: string;
}

const KEYS: Readonly<Record<string, string>> = {
  "/till": "s",
  "/light": "h",
  "/light/brief": "t",
  "/light/invoices": "i",
  "/light/receipts": "r",
  "/light/money": "m",
  "/light/bills": "b",
  "/light/products": "p",
  "/light/customers": "c",
  "/light/ledger": "l",
  "/light/reports": "o",
  "/light/people": "e",
  "/light/payroll": "y",
  "/light/settings": ",",
};

const DESKTOP_APPS: readonly Omit<App, "tint">[] = [
  { href: "/till/receipts", name: "Till receipts", group: DESKTOP_GROUP, icon: "till-receipts", native: true, detail: "Every sale rung up on this till" },
  { href: "/logs", name: "Logs", group: DESKTOP_GROUP, icon: "logs", native: true, detail: "What synced, what is waiting, and why something was refused" },
  { href: "/device", name: "Desktop settings", group: DESKTOP_GROUP, icon: "device", native: true, detail: "Dock or sidebar, printer, drawer, where the data lives" },
];

function tintOf(group: string): Tint {
  return GROUP_TINTS[group] ?? (GROUP_TINTS["Set up once"] as Tint);
}

function withKey(app: App): App {
  const key = KEYS[app.href];
  return key === undefined ? app : { ...app, key };
}

// The app registry for the active business's country code (null when none)
// and the parts of the product it uses (its `modules`; absent: everything).
export function buildApps(countryCode: string | null | undefined, modules?: unknown): App[] {
  const apps: App[] = [];
  for (const { group, items } of NAV_GROUPS) {
    for (const item of items) {
      if (item.countries && !item.countries.includes(countryCode ?? "")) continue;
      if (!pageInUse(item.href, modules)) continue;
      let app: App = { href: item.href, name: item.label, group, icon: item.icon, tint: tintOf(group), native: false };
      if (item.href === "/light/sell") {
        app = { ...app, href: "/till", name: "Till", native: true, detail: "Sell, online or not" };
      } else if (item.href === "/light") {
        app = { ...app, name: "Home", icon: "home", detail: "Today's money, what needs you, and where to start" };
      }
      apps.push(withKey(app));
    }
  }
  for (const app of DESKTOP_APPS) apps.push(withKey({ ...app, tint: tintOf(app.group) }));
  return apps;
}

// The app a pathname belongs to, or null.
export function currentApp(apps: readonly App[], pathname: string): App | null {
  if (pathname === "/light/sell" || pathname === "/light/sell/") {
    return apps.find((a) => a.href === "/till") ?? null;
  }
  const exact = apps.find((a) => a.href === pathname);
  if (exact) return exact;
  let best: App | null = null;
  for (const a of apps) {
    if (a.href === "/light" || !pathname.startsWith(a.href + "/")) continue;
    if (!best || a.href.length > best.href.length) best = a;
  }
  return best;
}

export interface AppGroup {
  group: string;
  apps: App[];
}

// Apps by group, in group order; groups without apps left out.
export function groupApps(apps: readonly App[]): AppGroup[] {
  return GROUP_ORDER.map((group) => ({ group, apps: apps.filter((a) => a.group === group) })).filter(
    (g) => g.apps.length > 0,
  );
}

// The launcher's search: apps whose name, group or detail holds the query.
export function searchApps(apps: readonly App[], query: string): AppGroup[] {
  const q = query.trim().toLowerCase();
  const hit = (a: App) => [a.name, a.group, a.detail ?? ""].some((f) => f.toLowerCase().includes(q));
  return groupApps(apps.filter(hit));
}

export function noAppText(query: string): string {
  return `No app called “${query}”.`;
}

export interface DockEntry {
  app: App;
  hint: string | null; // "Alt 1" … "Alt 9" for the first nine
}

// The pinned apps the dock shows after "Home" and "All apps": pins naming no
// app are skipped and "/light" never shows as a pin.
export function dockEntries(apps: readonly App[], pins: readonly string[]): DockEntry[] {
  const byHref = new Map(apps.map((a) => [a.href, a] as const));
  const shown: App[] = [];
  for (const href of pins) {
    const app = byHref.get(href);
    if (app && href !== "/light") shown.push(app);
  }
  return shown.map((app, i) => ({ app, hint: i < 9 ? `Alt ${i + 1}` : null }));
}

// Dock and sidebar behaviour the screens share.
export const DOCK_SPACE_PX = 92; // kept free at the bottom while the dock shows
export const DOCK_EDGE_PX = 8; // strip along the bottom that shows a hidden dock
export const DOCK_HIDE_DELAY_MS = 350;
export const SIDEBAR_HIDE_DELAY_MS = 280;
export const NOTIFICATIONS_POLL_MS = 60_000;
export { LONG_PRESS_MS, LONG_PRESS_SLOP_PX } from "../shared/menu-items";

// The document style variable "--dock-space" for the dock's state ("gone" once
// the sidebar replaced it).
export function dockSpace(state: "showing" | "hidden" | "gone"): string {
  return state === "showing" ? `${DOCK_SPACE_PX}px` : "0px";
}

// Fixed texts of the dock, sidebar, launcher and notification bell.
export const LAUNCHER_TEXTS = {
  home: "Home",
  homeHint: "G H",
  allApps: "All apps",
  allAppsHint: "\\",
  dockMenuTitle: "Dock",
  sidebarBrand: "Desktop",
  sidebarMaker: "Corvessa",
  search: "Find an app",
  foot: "Right-click an app to pin it to the dock · Esc to close",
  bellTooltip: "unread",
  bellTitle: "Notifications",
  bellEmpty: "Nothing new.",
  bellSeeAll: "See all →",
  bellSeeAllHref: "/light/notifications",
} as const;
