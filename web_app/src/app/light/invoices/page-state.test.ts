import { describe, expect, it } from "vitest";
import { initialInvoicesPage, invoicesPageReducer, type InvoicesPageEvent, type InvoicesPageState } from "./page-state";
import type { Invoice } from "./invoice-types";

const busy: InvoicesPageState = {
  ...initialInvoicesPage(),
  chosen: "UGX",
  tab: "overdue",
  search: "okello",
  selected: new Set(["a", "b"]),
  panel: { id: "a", first: "pay" },
  error: "old",
};
const inv = { id: "i9", currency: "USD", invoice_number: "INV-9" } as Invoice;

describe("invoicesPageReducer", () => {
  const cases: Array<[string, InvoicesPageEvent, Partial<InvoicesPageState>]> = [
    ["another currency clears the selection", { type: "currency", currency: "USD" }, { chosen: "USD", selected: new Set() }],
    ["opening an invoice shows its currency and its panel", { type: "openInvoice", invoice: inv }, { chosen: "USD", selected: new Set(), panel: { id: "i9", first: null } }],
    ["the panel gives way to the editor", { type: "panelToEditor", open: { mode: "edit", invoice: inv } }, { panel: null, editor: { mode: "edit", invoice: inv } }],
    ["the editor alone keeps the panel", { type: "editor", open: { mode: "new" } }, { panel: { id: "a", first: "pay" }, editor: { mode: "new" } }],
    ["a saved invoice clears the filters it may not match", { type: "saved", invoice: inv, queued: false }, { editor: null, chosen: "USD", tab: "all", search: "" }],
    ["a queued save keeps the sheet as it is", { type: "saved", invoice: inv, queued: true }, { editor: null, chosen: "UGX", tab: "overdue", search: "okello" }],
    ["a change from the panel closes it and shows its error", { type: "changed", error: null }, { panel: null, error: null }],
    ["sorting a column again turns it round", { type: "sort", key: "issued_at" }, { sort: { key: "issued_at", dir: "asc" } }],
  ];
  it.each(cases)("%s", (_, e, want) => {
    expect(invoicesPageReducer({ ...busy, editor: null }, e)).toMatchObject(want);
  });
});
