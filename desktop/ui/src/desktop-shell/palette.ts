// The command palette's entries for what the user typed, the "Start something"
// menu's targets, and the keyboard shortcut list.

import { navSwitchLabel, type NavMode } from "./frame-texts";

export interface NewRecordTarget {
  label: string;
  detail: string;
  target: string;
  key: string;
  picture: string;
}

export const NEW_RECORD_TARGETS: readonly NewRecordTarget[] = [
  { label: "Sale at the till", detail: "Ring something up. Works offline.", target: "/till", key: "S", picture: "till" },
  { label: "Money in", detail: "A payment you received.", target: "/light/money?record=income", key: "I", picture: "money-in" },
  { label: "Money out", detail: "An expense, or a payment you made.", target: "/light/money?record=expense", key: "O", picture: "money-out" },
  { label: "Invoice", detail: "Bill a customer.", target: "/light/invoices?new=1", key: "V", picture: "invoices" },
  { label: "Product", detail: "Something new on the shelf.", target: "/light/products?new=1", key: "P", picture: "products" },
  { label: "Customer", detail: "Somebody new on your books.", target: "/light/customers?new=1", key: "C", picture: "customers" },
];

export const START_MENU_TEXTS = {
  button: "New",
  tooltip: "Start something (Ctrl N)",
  title: "Start something",
  footnote: "Or tell Wendari what happened: ",
  footnoteKeys: "Ctrl Shift Space",
} as const;

// A target with a query is handed to its page (to open a form) before the
// window goes there.
export function targetNeedsHandOff(target: string): boolean {
  return target.includes("?");
}

export interface KeyMods {
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
}

// The target a key press picks while the menu is open: its letter in either
// case, without Ctrl, Cmd or Alt.
export function targetForKey(key: string, mods: KeyMods): NewRecordTarget | null {
  if (mods.ctrlKey || mods.metaKey || mods.altKey) return null;
  return NEW_RECORD_TARGETS.find((t) => t.key.toLowerCase() === key.toLowerCase()) ?? null;
}

export type PaletteActionId =
  | "ask-wendari"
  | "screenshot"
  | "screenshot-tour"
  | "scan-and-sell"
  | "launcher"
  | "sync"
  | "lock"
  | "switch-nav"
  | "shortcuts";

export interface PaletteAction {
  id: PaletteActionId;
  label: string;
  detail?: string;
  hint?: string;
}

// The workspace actions in their order; the navigation switch names the mode
// not in use.
export function paletteActions(nav: NavMode): PaletteAction[] {
  return [
    { id: "ask-wendari", label: "Ask Wendari", detail: "Ask about your books, or say what happened", hint: "Ctrl Shift Space" },
    { id: "screenshot", label: "Take screenshot", detail: "Save a crisp PNG of this workspace into Screenshots/", hint: "Shift J" },
    { id: "screenshot-tour", label: "Capture all app screens", detail: "Open every feature page and save screenshots automatically" },
    { id: "scan-and-sell", label: "Scan & Sell", detail: "Use phones as scanners: sell, or stock in" },
    { id: "launcher", label: "All apps", detail: "Every app, grouped", hint: "\\" },
    { id: "sync", label: "Sync now", detail: "Send waiting sales, refresh the catalog" },
    { id: "lock", label: "Lock the screen", detail: "Step away from the till", hint: "Ctrl L" },
    { id: "switch-nav", label: navSwitchLabel(nav), hint: "Ctrl B" },
    { id: "shortcuts", label: "Keyboard shortcuts", hint: "?" },
  ];
}

export type PaletteSection = "Wendari" | "Record" | "Apps" | "Sell a product" | "Customers" | "Actions";

export type PaletteRun =
  | { kind: "wendari-ask"; message: string }
  | { kind: "go"; to: string }
  | { kind: "action"; id: PaletteActionId };

export interface PaletteEntry {
  id: string;
  section: PaletteSection;
  label: string;
  detail?: string;
  hint?: string;
  picture: string;
  run: PaletteRun;
}

export interface PaletteApp {
  href: string;
  name: string;
  group: string;
  icon: string;
  detail?: string;
  key?: string;
}

export interface PaletteProduct {
  id: string;
  name: string;
  category?: string | null;
  sku?: string | null;
  barcode?: string | null;
  price_minor: number;
  currency: string;
  track_stock: boolean;
  available_qty: number;
}

export interface PaletteCustomer {
  id: string;
  name: string;
  phone?: string | null;
}

export interface PaletteInput {
  input: string;
  apps: readonly PaletteApp[];
  products: readonly PaletteProduct[];
  customers: readonly PaletteCustomer[];
  nav: NavMode;
  formatAmount: (minor: number, currency: string) => string;
}

export const PALETTE_PLACEHOLDER = "Jump to an app, find a product, record something — or say what happened…";

const MAX_PRODUCTS = 8;
const MAX_CUSTOMERS = 5;

function matches(query: string, fields: readonly (string | null | undefined)[]): boolean {
  return query === "" || fields.some((f) => !!f && f.toLowerCase().includes(query));
}

// Every entry for the typed input, in section order.
export function paletteEntries(p: PaletteInput): PaletteEntry[] {
  const trimmed = p.input.trim();
  const q = trimmed.toLowerCase();
  const entries: PaletteEntry[] = [];

  if (trimmed.split(/\s+/).filter(Boolean).length >= 3) {
    entries.push({
      id: "wendari",
      section: "Wendari",
      label: `Tell Wendari: “${trimmed}”`,
      detail: "It records what happened, or answers from your books. You confirm before anything is written.",
      picture: "wendari",
      run: { kind: "wendari-ask", message: trimmed },
    });
  }

  for (const t of NEW_RECORD_TARGETS) {
    if (!matches(q, [t.label, t.detail, "new record add start"])) continue;
    entries.push({
      id: `record:${t.target}`,
      section: "Record",
      label: t.label,
      detail: t.detail,
      hint: t.key,
      picture: t.picture,
      run: { kind: "go", to: t.target },
    });
  }

  for (const a of p.apps) {
    if (!matches(q, [a.name, a.group, a.detail])) continue;
    entries.push({
      id: `app:${a.href}`,
      section: "Apps",
      label: a.name,
      detail: a.detail ?? a.group,
      ...(a.key ? { hint: `G ${a.key.toUpperCase()}` } : {}),
      picture: a.icon,
      run: { kind: "go", to: a.href },
    });
  }

  if (q !== "") {
    const products = p.products.filter((x) => matches(q, [x.name, x.sku, x.barcode, x.category])).slice(0, MAX_PRODUCTS);
    for (const x of products) {
      const price = `${x.currency} ${p.formatAmount(x.price_minor, x.currency)}`;
      entries.push({
        id: `product:${x.id}`,
        section: "Sell a product",
        label: x.name,
        detail: x.track_stock ? `${price} · ${x.available_qty} left` : price,
        picture: "product",
        run: { kind: "go", to: `/till?add=${encodeURIComponent(x.id)}` },
      });
    }
    const customers = p.customers.filter((x) => matches(q, [x.name, x.phone])).slice(0, MAX_CUSTOMERS);
    for (const x of customers) {
      entries.push({
        id: `customer:${x.id}`,
        section: "Customers",
        label: x.name,
        ...(x.phone ? { detail: x.phone } : {}),
        picture: "customer",
        run: { kind: "go", to: `/light/customers?q=${encodeURIComponent(x.name)}` },
      });
    }
  }

  for (const a of paletteActions(p.nav)) {
    if (!matches(q, [a.label, a.detail])) continue;
    entries.push({
      id: `action:${a.id}`,
      section: "Actions",
      label: a.label,
      ...(a.detail ? { detail: a.detail } : {}),
      ...(a.hint ? { hint: a.hint } : {}),
      picture: a.id,
      run: { kind: "action", id: a.id },
    });
  }
  return entries;
}

// The line shown when nothing matches, with the input as typed.
export function noMatchText(input: string): string {
  return `Nothing matches “${input}”.`;
}

// The highlight moves by one and stops at either end.
export function moveHighlight(index: number, step: -1 | 1, count: number): number {
  if (count <= 0) return 0;
  return Math.max(0, Math.min(count - 1, index + step));
}

// Whether an entry starts a new section (and so shows its heading).
export function startsSection(entries: readonly PaletteEntry[], index: number): boolean {
  return index === 0 || entries[index - 1]?.section !== entries[index]?.section;
}

export interface ShortcutRow {
  keys: string;
  description: string;
}

export interface ShortcutGroup {
  title: string;
  rows: ShortcutRow[];
}

export const SHORTCUT_TEXTS = { eyebrow: "Keyboard", title: "Shortcuts" } as const;

const ANYWHERE: readonly ShortcutRow[] = [
  { keys: "Ctrl K  or  /", description: "Search, jump, find a product" },
  { keys: "Ctrl N", description: "New: then S sale · I money in · O money out · V invoice · P product · C customer" },
  { keys: "Ctrl Shift Space", description: "Tell Wendari what happened" },
  { keys: "Shift J", description: "Screenshot of the open workspace" },
  { keys: "\\", description: "All apps" },
  { keys: "Ctrl B", description: "Switch between the dock and the sidebar" },
  { keys: "Ctrl Shift B", description: "Hide or show the sidebar or dock (full screen)" },
  { keys: "Ctrl L", description: "Lock the screen" },
  { keys: "Alt 1 … 9", description: "Open the app in that place on the dock" },
  { keys: "Alt ←  /  Alt →", description: "Back / forward" },
  { keys: "Right-click", description: "Options for whatever is under the pointer" },
  { keys: "?", description: "This list" },
];

const AT_THE_TILL: readonly ShortcutRow[] = [
  { keys: "F2", description: "Jump to the scan box" },
  { keys: "Enter (empty search)", description: "Charge to the first account" },
  { keys: "F12", description: "Charge to the first account" },
  { keys: "F8", description: "Hold the ticket, serve the next customer" },
  { keys: "Ctrl 1 … 9", description: "Quick keys: your best sellers" },
  { keys: "3* then scan", description: "Sell three of the next item" },
  { keys: "↑ ↓ ← →  then Enter", description: "Walk the products, add one" },
  { keys: "Any key on PAID", description: "Start the next sale" },
  { keys: "Esc", description: "Clear the search, then the category" },
];

// The shortcut list, with one "G" row per app that has a key, in app order.
export function shortcutGroups(apps: readonly PaletteApp[]): ShortcutGroup[] {
  return [
    { title: "Anywhere", rows: [...ANYWHERE] },
    {
      title: "Go to (press G, then)",
      rows: apps.filter((a) => a.key).map((a) => ({ keys: `G ${(a.key as string).toUpperCase()}`, description: a.name })),
    },
    { title: "At the till", rows: [...AT_THE_TILL] },
  ];
}
