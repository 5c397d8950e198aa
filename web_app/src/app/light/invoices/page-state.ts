// The invoices page's state as one reducer: the sheet's filter, sort and
// selection, the editor or panel that is open, and the page's messages.
import type { ReasonRequest } from "@ui/shared/dialogs";
import { ALL_DATES, type DateRange } from "@web/lib/date-range";
import type { EditorOpen } from "./editor-view";
import type { Invoice } from "./invoice-types";
import type { PanelAction } from "./panel";
import { DEFAULT_SORT, nextSort, type InvoiceSort, type InvoiceTab, type SortKey } from "./sheet";

export interface InvoicesPageState {
  // The currency picked; null: the sheet's own choice.
  chosen: string | null;
  tab: InvoiceTab;
  range: DateRange;
  search: string;
  sort: InvoiceSort;
  selected: Set<string>;
  editor: EditorOpen | null;
  panel: { id: string; first: PanelAction | null } | null;
  error: string | null;
  ask: ReasonRequest | null;
  chasing: boolean;
}

export type InvoicesPageEvent =
  | { type: "currency"; currency: string }
  | { type: "tab"; tab: InvoiceTab }
  | { type: "range"; range: DateRange }
  | { type: "search"; search: string }
  | { type: "sort"; key: SortKey }
  | { type: "select"; ids: Set<string> }
  | { type: "editor"; open: EditorOpen | null }
  // The panel gives way to the editor (hand-offs, and edit from the panel).
  | { type: "panelToEditor"; open: EditorOpen }
  | { type: "panel"; panel: InvoicesPageState["panel"] }
  | { type: "openInvoice"; invoice: Pick<Invoice, "id" | "currency"> }
  | { type: "error"; error: string | null }
  | { type: "ask"; ask: ReasonRequest | null }
  | { type: "chasing"; chasing: boolean }
  | { type: "saved"; invoice: Pick<Invoice, "currency">; queued: boolean }
  | { type: "changed"; error: string | null };

export const initialInvoicesPage = (): InvoicesPageState => ({
  chosen: null,
  tab: "all",
  range: ALL_DATES,
  search: "",
  sort: DEFAULT_SORT,
  selected: new Set(),
  editor: null,
  panel: null,
  error: null,
  ask: null,
  chasing: false,
});

export function invoicesPageReducer(s: InvoicesPageState, e: InvoicesPageEvent): InvoicesPageState {
  switch (e.type) {
    case "currency":
      return { ...s, chosen: e.currency, selected: new Set() };
    case "tab":
      return { ...s, tab: e.tab };
    case "range":
      return { ...s, range: e.range };
    case "search":
      return { ...s, search: e.search };
    case "sort":
      return { ...s, sort: nextSort(s.sort, e.key) };
    case "select":
      return { ...s, selected: e.ids };
    case "editor":
      return { ...s, editor: e.open };
    case "panelToEditor":
      return { ...s, panel: null, editor: e.open };
    case "panel":
      return { ...s, panel: e.panel };
    case "openInvoice":
      return { ...s, chosen: e.invoice.currency, selected: new Set(), panel: { id: e.invoice.id, first: null } };
    case "error":
      return { ...s, error: e.error };
    case "ask":
      return { ...s, ask: e.ask };
    case "chasing":
      return { ...s, chasing: e.chasing };
    case "saved":
      // A saved invoice shows in its own currency with nothing filtered away;
      // a queued one is not in the sheet yet.
      return e.queued ? { ...s, editor: null } : { ...s, editor: null, chosen: e.invoice.currency, tab: "all", search: "" };
    case "changed":
      return { ...s, panel: null, error: e.error };
  }
}
