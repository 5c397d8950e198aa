// The categories page's rules: the two-level order, its texts, the turn-off
// cascade and the bodies it sends.
import { compareNames } from "../name-order";

export type CategoryKind = "goods" | "service";

export interface Category {
  id: string;
  name: string;
  parent_id: string | null;
  sort_order: number;
  is_active: boolean;
  is_default: boolean;
  kind: CategoryKind;
  icon_emoji: string;
}

export const CATEGORIES_PATH = "/products/categories";
export const DEFAULT_PATH = "/products/categories/default";
export const categoryPath = (id: string) => `${CATEGORIES_PATH}/${encodeURIComponent(id)}`;
export const UNITS_HREF = "/light/products/units";
export const PRODUCTS_HREF = "/light/products";

export const ICONS = ["📦", "🍞", "🥤", "🍽️", "👕", "💊", "🔧", "✨", "🧴", "📱", "🚚", "⚙️", "🏠", "🌾", "🪑"] as const;

export const TEXT = {
  title: "Categories",
  before: "How your catalogue is grouped.",
  loadWhat: "your categories",
  newGroup: "New group",
  units: "Units",
  back: "Products",
  showOff: "Show what is turned off",
  hideOff: "Hide what is turned off",
  startsHere: "Starts here",
  offPicker: "Off the picker",
  off: "off",
  startHere: "Start here",
  dontStartHere: "Do not start here",
  addSub: "+ Sub",
  edit: "Edit",
  turnOff: "Turn off",
  turnOn: "Turn on",
  turnItOff: "Turn it off",
  emptyTitle: "No categories yet",
  emptyBody: "A group is how the till and the product list are arranged — Drinks, Food, Hardware. Start with the ones you actually sell.",
  addFirst: "Add the first group",
  footerUnits: "How things are counted is in Units.",
  footerOff: "Turning a group off never deletes anything and never changes a product already filed under it — it only stops being offered when you add the next one.",
  failed: "That did not save.",
  added: "Added.",
  saved: "Saved.",
} as const;

export const DIALOG = {
  newGroup: "New category",
  newSub: (group: string) => `New subcategory of ${group}`,
  edit: "Edit category",
  groupIntro: "A group for the till and the product list — Drinks, Food, Hardware.",
  subIntro: "A kind within the group — Sodas inside Drinks.",
  name: "Name",
  whatGoes: "What goes in it",
  goods: { label: "Products", detail: "Counted, on a shelf" },
  service: { label: "Services", detail: "Work you do — no stock" },
  icon: "Icon",
  add: "Add it",
  save: "Save",
  saving: "Saving…",
  cancel: "Cancel",
} as const;

export const kindLabel = (kind: CategoryKind) => (kind === "service" ? "Services" : "Products");

export function subKindText(kind: CategoryKind): string {
  return `${kindLabel(kind)}, like its group. Change the group to change this.`;
}

export function kindChangeWarning(kind: CategoryKind): string {
  return `New items filed here start as ${kind === "service" ? "services" : "products"}. Items already in it keep what they are.`;
}

const byOrder = (a: Category, b: Category) => a.sort_order - b.sort_order || compareNames(a.name, b.name);

export interface GroupRow {
  group: Category;
  subs: Category[];
  // every subcategory, shown or not
  allSubs: Category[];
}

// Groups in order, each followed by its subcategories; what is off is left out unless asked for.
export function groupRows(list: readonly Category[], showOff: boolean): GroupRow[] {
  const shown = (c: Category) => showOff || c.is_active;
  return list
    .filter((c) => c.parent_id === null && shown(c))
    .sort(byOrder)
    .map((group) => {
      const allSubs = list.filter((c) => c.parent_id === group.id).sort(byOrder);
      return { group, subs: allSubs.filter(shown), allSubs };
    });
}

export function defaultCategory(list: readonly Category[]): Category | null {
  return list.find((c) => c.is_default) ?? null;
}

export function headingText(list: readonly Category[]): string {
  const inUse = list.filter((c) => c.is_active).length;
  const def = defaultCategory(list);
  return `${inUse} in use${def ? ` · new products start on ${def.name}` : ""}`;
}

export function subCountText(n: number): string {
  if (n === 0) return "No subcategories";
  return `${n} ${n === 1 ? "subcategory" : "subcategories"}`;
}

export const startNotice = (c: Category | null) => `New products will start on ${c ? c.name : "nothing"}.`;
export const switchedNotice = (c: Category, on: boolean) => (on ? `${c.name} is back.` : `${c.name} is off the picker.`);

// The calls turning a group on or off makes, in order: the group, then each
// subcategory that stood where the group stood.
export function cascadeCalls(group: Category, list: readonly Category[]): Array<{ id: string; is_active: boolean }> {
  const to = !group.is_active;
  const subs = list.filter((c) => c.parent_id === group.id && c.is_active === group.is_active).sort(byOrder);
  return [{ id: group.id, is_active: to }, ...subs.map((c) => ({ id: c.id, is_active: to }))];
}

export function turnOffAsk(group: Category, list: readonly Category[]): { title: string; detail: string } {
  // every subcategory is named, those already off too: they all end up off with it
  const going = list.filter((c) => c.parent_id === group.id).length;
  const keep = "Nothing already recorded changes —";
  if (going === 0) return { title: `Turn off ${group.name}?`, detail: `${keep} it just stops being offered on a new product.` };
  const its = going === 1 ? "Its 1 subcategory goes with it." : `Its ${going} subcategories go with it.`;
  return { title: `Turn off ${group.name}?`, detail: `${its} ${keep} they just stop being offered on a new product.` };
}

// What the dialog edits: a new group, a new subcategory of a group, or an existing category.
export type Editing = { mode: "new"; parent: Category | null } | { mode: "edit"; category: Category; parent: Category | null };

export interface DraftCategory {
  name: string;
  kind: CategoryKind;
  icon: string;
}

export function startDraft(e: Editing): DraftCategory {
  if (e.mode === "edit") return { name: e.category.name, kind: e.category.kind, icon: e.category.icon_emoji };
  return { name: "", kind: e.parent?.kind ?? "goods", icon: e.parent?.icon_emoji ?? "📦" };
}

export function dialogTitle(e: Editing): string {
  if (e.mode === "edit") return DIALOG.edit;
  return e.parent ? DIALOG.newSub(e.parent.name) : DIALOG.newGroup;
}

export const isSub = (e: Editing) => e.parent !== null;
export const canSave = (d: DraftCategory) => d.name.trim() !== "";

export interface AddBody {
  name: string;
  icon_emoji: string;
  kind?: CategoryKind;
  parent_id: string | null;
}

export interface EditBody {
  name: string;
  icon_emoji: string;
  kind?: CategoryKind;
}

// A subcategory takes its group's kind, so its bodies carry none.
export function addBody(d: DraftCategory, parent: Category | null): AddBody {
  const body: AddBody = { name: d.name.trim(), icon_emoji: d.icon, parent_id: parent?.id ?? null };
  if (!parent) body.kind = d.kind;
  return body;
}

export function editBody(d: DraftCategory, sub: boolean): EditBody {
  const body: EditBody = { name: d.name.trim(), icon_emoji: d.icon };
  if (!sub) body.kind = d.kind;
  return body;
}
