// The till screen's own state that changes together: the tab, the ticket's
// customer, the search box and category, and the sheet, weighing dialog and
// sale-done panel over the page.
import type { Product, LocalSale } from "./records";
import type { SelectedCustomer } from "./holds";
import type { SheetMode } from "./payment-sheet";

export type Tab = "sell" | "held" | "shift";

export interface TillScreenState {
  tab: Tab;
  customer: SelectedCustomer | null;
  search: string;
  category: string | null;
  sheet: SheetMode | null;
  weighing: Product | null;
  sale: LocalSale | null;
  // A charge from this screen is waiting for its answer.
  recording: boolean;
}

export type TillScreenAction =
  | { type: "tab"; tab: Tab }
  | { type: "customer"; customer: SelectedCustomer | null }
  | { type: "search"; search: string }
  | { type: "typed"; text: string }
  | { type: "category"; category: string | null }
  // Escape in the box: the term goes first, then the category.
  | { type: "escape" }
  | { type: "sheet"; sheet: SheetMode | null }
  | { type: "weigh"; product: Product | null }
  | { type: "recording"; recording: boolean }
  | { type: "charged"; sale: LocalSale }
  | { type: "resumed"; customer: SelectedCustomer | null }
  | { type: "done"; seed: string };

export const INITIAL_TILL_STATE: TillScreenState = {
  tab: "sell",
  customer: null,
  search: "",
  category: null,
  sheet: null,
  weighing: null,
  sale: null,
  recording: false,
};

export function tillScreenReducer(s: TillScreenState, a: TillScreenAction): TillScreenState {
  switch (a.type) {
    case "tab":
      return s.tab === a.tab ? s : { ...s, tab: a.tab };
    case "customer":
      return s.customer === a.customer ? s : { ...s, customer: a.customer };
    case "search":
      return s.search === a.search ? s : { ...s, search: a.search };
    case "typed":
      return { ...s, search: s.search + a.text };
    case "category":
      return s.category === a.category ? s : { ...s, category: a.category };
    case "escape":
      if (s.search !== "") return { ...s, search: "" };
      return s.category === null ? s : { ...s, category: null };
    case "sheet":
      return s.sheet === a.sheet ? s : { ...s, sheet: a.sheet };
    case "weigh":
      return s.weighing === a.product ? s : { ...s, weighing: a.product };
    case "recording":
      return s.recording === a.recording ? s : { ...s, recording: a.recording };
    case "charged":
      return { ...s, sheet: null, sale: a.sale };
    case "resumed":
      return { ...s, customer: a.customer, tab: "sell" };
    case "done":
      return { ...s, sale: null, customer: null, search: a.seed, tab: "sell" };
  }
}
