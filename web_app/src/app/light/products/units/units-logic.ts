// The units page's rules: which units show, the default, the texts, the short
// form a new unit's name fills in, and the bodies it sends.
import { compareNames } from "../name-order";

export interface Unit {
  id: string;
  name: string;
  abbreviation: string;
  sort_order: number;
  is_active: boolean;
  is_default: boolean;
}

export const UNITS_PATH = "/products/units";
export const SEED_PATH = "/products/units/seed-defaults";
export const unitPath = (id: string) => `${UNITS_PATH}/${encodeURIComponent(id)}`;
export const CATEGORIES_HREF = "/light/products/categories";
export const PRODUCTS_HREF = "/light/products";
export const SHORT_MAX = 12;

export const TEXT = {
  title: "Units",
  before: "Pieces, kilos, crates, plates.",
  nothing: "How you count things — nothing set up yet.",
  loadWhat: "your units",
  newUnit: "New unit",
  categories: "Categories",
  back: "Products",
  showOff: "Show what is turned off",
  hideOff: "Hide what is turned off",
  addUsual: "Add the usual ones",
  writeOwn: "Write my own",
  startsHere: "Starts here",
  startHere: "Start here",
  edit: "Edit",
  turnOff: "Turn off",
  turnOn: "Turn on",
  turnItOff: "Turn it off",
  turnOffDetail: "Products already counted in it keep saying so — it just stops being offered on a new one. You can turn it back on.",
  emptyTitle: "No units yet",
  emptyBody: "A unit is what a quantity means: 12 what? Crates, kilos, plates, metres. Start with the usual ones and keep what you use — or write your own.",
  usualIn: "The usual units are in. Turn off the ones you do not use.",
  usualBack: "Anything missing from the usual list is back.",
  footer: "A unit is a label, not a conversion. VEK will not turn 2 crates into 48 bottles — if you buy in crates and sell in bottles, keep them as two products. How the catalogue is grouped is in ",
  failed: "That did not save.",
  added: "Unit added.",
  saved: "Saved.",
} as const;

export const DIALOG = {
  newTitle: "New unit",
  editTitle: "Edit unit",
  intro: "What a quantity of this means — a crate, a plate, a metre.",
  called: "Called",
  calledPlaceholder: "Crate",
  short: "Short form",
  shortPlaceholder: "crate",
  shortHint: "This is what shows on labels and receipts — keep it short.",
  add: "Add it",
  save: "Save",
  saving: "Saving…",
  cancel: "Cancel",
} as const;

const byOrder = (a: Unit, b: Unit) => a.sort_order - b.sort_order || compareNames(a.name, b.name);

export function shownUnits(list: readonly Unit[], showOff: boolean): Unit[] {
  return list.filter((u) => showOff || u.is_active).sort(byOrder);
}

export function defaultUnit(list: readonly Unit[]): Unit | null {
  return list.find((u) => u.is_default && u.is_active) ?? null;
}

export function headingText(list: readonly Unit[]): string {
  const inUse = list.filter((u) => u.is_active).length;
  if (inUse === 0) return TEXT.nothing;
  const def = defaultUnit(list);
  return `${inUse} in use${def ? ` · new products start in ${def.name.toLowerCase()}` : ""}`;
}

export function showsAsText(u: Unit): string {
  return `Shows as “${u.abbreviation}” on labels and receipts${u.is_active ? "" : " · turned off"}`;
}

export const startNotice = (u: Unit) => `New products will start in ${u.name.toLowerCase()}.`;
export const offNotice = (u: Unit) => `${u.name} is off the list.`;
export const onNotice = (u: Unit) => `${u.name} is back.`;
export const turnOffTitle = (u: Unit) => `Turn off ${u.name}?`;
export const seedNotice = (hadUnits: boolean) => (hadUnits ? TEXT.usualBack : TEXT.usualIn);

export interface DraftUnit {
  name: string;
  abbreviation: string;
}

// A new unit's short form follows its name while the short form is empty:
// the name's first four characters, lower-cased.
export function nameChanged(draft: DraftUnit, name: string, isNew: boolean): DraftUnit {
  if (isNew && draft.abbreviation === "") return { name, abbreviation: Array.from(name).slice(0, 4).join("").toLowerCase() };
  return { ...draft, name };
}

export const canSave = (d: DraftUnit) => d.name.trim() !== "" && d.abbreviation.trim() !== "";

export function unitBody(d: DraftUnit): DraftUnit {
  return { name: d.name.trim(), abbreviation: d.abbreviation.trim() };
}
