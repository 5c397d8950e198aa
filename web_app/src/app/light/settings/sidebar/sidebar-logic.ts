// The pages a person keeps in their sidebar: which the business's country and
// the parts it uses offer, where the kept list starts, and the moves made on it.
import { pageInUse } from "@ui/shared/business-parts";
import { ALWAYS_IN_SIDEBAR, NAV_GROUPS } from "@ui/shared/nav-catalogue";

export const NAV_PREFERENCES_PATH = "/me/nav-preferences";

export interface OfferedPage {
  href: string;
  label: string;
  group: string;
}

export const ESSENTIALS = ["/light", "/light/sell", "/light/money", "/light/invoices", "/light/products", "/light/customers", "/light/reports", "/light/settings"] as const;

// Every page of the catalogue the country offers and a part in use holds
// (`modules` as the business record carries it), in catalogue order.
export function offeredPages(countryCode: string | null, modules?: unknown): OfferedPage[] {
  return NAV_GROUPS.flatMap(({ group, items }) =>
    items
      .filter((i) => (!i.countries || i.countries.includes(countryCode ?? "")) && pageInUse(i.href, modules))
      .map((i) => ({ href: i.href, label: i.label, group })),
  );
}

export const alwaysShown = (href: string) => ALWAYS_IN_SIDEBAR.includes(href);

// The saved sidebar's pages that are still offered, else every page.
export function startingList(saved: unknown, offered: readonly OfferedPage[]): string[] {
  const hrefs = offered.map((p) => p.href);
  if (!Array.isArray(saved)) return hrefs;
  return [...new Set(saved.filter((h): h is string => typeof h === "string" && hrefs.includes(h)))];
}

// What a save sends: the kept list, then the saved pages whose part is turned
// off for now, so turning the part back on brings them back.
export function listToSave(kept: readonly string[], saved: unknown, countryCode: string | null, modules?: unknown): string[] {
  if (!Array.isArray(saved)) return [...kept];
  const inCountry = new Set(offeredPages(countryCode).map((p) => p.href));
  const inUse = new Set(offeredPages(countryCode, modules).map((p) => p.href));
  const away = saved.filter((h): h is string => typeof h === "string" && inCountry.has(h) && !inUse.has(h) && !kept.includes(h));
  return [...kept, ...new Set(away)];
}

// The essentials that are offered; an always-shown page ("Today's brief") is
// never dropped by it, and sits just after Home.
export function essentials(offered: readonly OfferedPage[]): string[] {
  const on = (h: string) => offered.some((p) => p.href === h);
  const kept: string[] = ESSENTIALS.filter(on);
  const missing = ALWAYS_IN_SIDEBAR.filter((h) => on(h) && !kept.includes(h));
  const home = kept.indexOf("/light") + 1;
  return [...kept.slice(0, home), ...missing, ...kept.slice(home)];
}

export const hidePage = (list: readonly string[], href: string) => (alwaysShown(href) ? [...list] : list.filter((h) => h !== href));
export const showPage = (list: readonly string[], href: string) => (list.includes(href) ? [...list] : [...list, href]);

// `href` taken out and put back just before `before`; always-shown pages stay where they are.
export function moveBefore(list: readonly string[], href: string, before: string): string[] {
  if (href === before || alwaysShown(href) || !list.includes(before)) return [...list];
  const rest = list.filter((h) => h !== href);
  const at = rest.indexOf(before);
  return [...rest.slice(0, at), href, ...rest.slice(at)];
}

export const sameList = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((h, i) => h === b[i]);

export const TEXTS = {
  title: "Your sidebar",
  detail: "Keep the pages you use. Everything else stays one search away.",
  essentials: "Just the essentials",
  everything: "Show everything",
  backToDefault: "Back to default",
  backDone: "Back to showing everything.",
  keptDetail: "Drag to reorder, or use Move — which works on a phone.",
  move: "Move",
  moveTitle: "Put it before",
  hide: "Hide",
  always: "Always shown",
  hidden: "Hidden",
  hiddenDetail: "Still yours — search finds them with Ctrl+K, and nothing about them is turned off.",
  nothingHidden: "Nothing is hidden.",
  save: "Save my sidebar",
  footer: "This is yours alone — it does not change what anybody else sees, and it turns nothing off. A hidden page is still reached by search, by a link, or by putting it back here.",
} as const;

export const keptTitle = (n: number) => `In your sidebar (${n})`;
export const beforeLabel = (page: string) => `Before ${page}`;
export const putBack = (page: string) => `+ ${page}`;
export const showingLine = (n: number, all: number) => `${n} of ${all} pages showing.`;
export const savedLine = (n: number) => `Your sidebar has ${n} ${n === 1 ? "page" : "pages"}.`;
