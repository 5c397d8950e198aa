// The categories settings page's rules: what each tab lists, where each
// category lands in the profit and loss, and the page's sentences.
export type Direction = "expense" | "income";

export interface Category {
  id: string;
  name: string;
  code: string;
  direction: Direction;
  is_active: boolean;
  account_group: string | null;
}

export interface AccountGroup {
  code: string;
  label: string;
  direction: Direction;
}

export const LIST_PATH = "/businesses/current/categories?include_inactive=true";
export const GROUPS_PATH = "/businesses/current/categories/account-groups";

export function shownCategories(all: readonly Category[], direction: Direction, search: string, archived: boolean): Category[] {
  const q = search.trim().toLowerCase();
  return all
    .filter((c) => c.direction === direction && (archived || c.is_active) && (q === "" || c.name.toLowerCase().includes(q) || c.code.toLowerCase().includes(q)))
    .sort((a, b) => a.name.localeCompare(b.name));
}

export const unplacedCount = (all: readonly Category[]) => all.filter((c) => c.is_active && !c.account_group).length;

// The part of the warning before the emphasised "Unclassified".
export const unplacedLead = (n: number) =>
  `${n} ${n === 1 ? "category is" : "categories are"} not placed in the profit and loss yet. They still count in your totals — they just sit under `;
export const UNPLACED_TAIL = " until you say where they belong.";

// "cost_of_sales" → "Cost of sales".
const codeWords = (code: string) => {
  const t = code.replace(/_/g, " ");
  return t.charAt(0).toUpperCase() + t.slice(1);
};

export function landsOn(c: Category, groups: readonly AccountGroup[] | null): string {
  if (!c.account_group) return "Unclassified in the profit and loss";
  return groups?.find((g) => g.code === c.account_group)?.label ?? codeWords(c.account_group);
}

export const groupsFor = (groups: readonly AccountGroup[], d: Direction) => groups.filter((g) => g.direction === d);

export const TEXTS = {
  title: "Categories",
  detail: "What you call each kind of money, and where it lands in your profit and loss.",
  what: "categories",
  out: "Money out",
  in: "Money in",
  search: "Search categories",
  showArchived: "Show archived",
  hideArchived: "Hide archived",
  add: "Add",
  added: "Category added.",
  whereItLands: "Where it lands",
  landsDetail: "The line of your profit and loss this money appears on.",
  clear: "Clear it",
  rename: "Rename",
  save: "Save",
  renamed: "Renamed.",
  archive: "Archive",
  archiveMessage: "It disappears from the pickers. Everything already recorded under it stays exactly as it is.",
  archiveConfirm: "Archive it",
  restore: "Restore",
  nothingMatches: "Nothing matches",
  tryAnother: "Try another word.",
  none: "No categories yet",
  noneHint: "Add the first one above — you can rename it later.",
  loading: "Loading your categories…",
  loadWhat: "your categories",
  footer: "Grouping sales or costs by job or site instead?",
  classes: "Classes",
  unclassified: "Unclassified",
} as const;

export const addPlaceholder = (d: Direction) => (d === "expense" ? "New expense category — e.g. Fuel" : "New income category — e.g. Deliveries");
export const landsTitle = (name: string) => `Where ${name} lands`;
export const moved = (name: string) => `${name} moved.`;
export const archiveTitle = (name: string) => `Archive ${name}?`;
export const archived = (name: string) => `${name} archived.`;
export const restored = (name: string) => `${name} is back.`;
