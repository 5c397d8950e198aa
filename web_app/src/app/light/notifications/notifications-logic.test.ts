import { describe, expect, it } from "vitest";
import { metaLine, pageOfKind, subtitle, tabs, type Notification } from "./notifications-logic";

describe("the page a notification opens", () => {
  it.each([
    ["invoice_overdue", "/light/invoices"],
    ["receipt_issued", "/light/receipts"],
    ["supplier_bill_due", "/light/bills"],
    ["bill_due", "/light/bills"],
    ["po_approved", "/light/purchase-orders"],
    ["purchase_order_received", "/light/purchase-orders"],
    ["installment_missed", "/light/installments"],
    ["debt_reminder", "/light/credit"],
    ["document_expiring", "/light/documents"],
    // contains document_request: the documents page, before the collaboration words
    ["practice_document_request", "/light/documents"],
    ["practice_note", "/light/collaboration"],
    ["External_Thread_reply", "/light/collaboration"],
    ["hr_leave_request", "/light/people"],
    ["payroll_ready", "/light/payroll"],
    ["stock_low", "/light/products"],
    ["branch_transfer", "/light/branches/transfers"],
    ["asset_depreciated", "/light/assets"],
    ["payment_received", "/light/money"],
    ["efris_unavailable", "/light/tax"],
    ["reconciliation_due", "/light/reconciliation"],
    ["weekly", null],
    ["", null],
    // matched by the beginning only
    ["overdue_invoice", null],
  ])("%s → %s", (kind, page) => expect(pageOfKind(kind)).toBe(page));
});

const note = (read_at: string | null): Notification => ({ id: "n", kind: "invoice_overdue", title: "t", body: "b", created_at: "2026-03-10T09:00:00Z", read_at });

describe("the page's counts and lines", () => {
  it("says how many are unread, or that all is read, and nothing of either before the answer", () => {
    expect(subtitle(null)).toBe("Everything you have been told.");
    expect(subtitle([note(null), note(null), note("2026-03-10T10:00:00Z")])).toBe("2 you have not read.");
    expect(subtitle([note("2026-03-10T10:00:00Z")])).toBe("You are up to date.");
    expect(tabs(2).map((t) => t.label)).toEqual(["Unread (2)", "Everything"]);
    expect(tabs(0).map((t) => t.label)).toEqual(["Unread", "Everything"]);
  });

  it("names the kind in words and how long ago", () => {
    expect(metaLine(note(null), new Date("2026-03-10T12:00:00Z"))).toBe("Invoice Overdue · 3 hours ago");
  });
});
