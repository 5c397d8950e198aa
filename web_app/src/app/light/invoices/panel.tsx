// One invoice beside the sheet: its figures, lines and payments, and what can
// be done with it.
import { useEffect, useRef, useState } from "react";
import { printDocumentHtml, type Opener } from "@ui/printable/print-window";
import { siteOrigin } from "@ui/start/web-session";
import { ConfirmDialog, ReasonDialog, type ConfirmRequest, type ReasonRequest } from "@ui/shared/dialogs";
import { amountInputText, formatMoneyMinor, readAmountMinor, whatsappNumberFor, whatsappShareLink, shortDateTime } from "@web/lib/page-helpers";
import { qrEncoder } from "@ui/printable/qr-encoder";
import { pickLocations, useBusiness, type PageAccount } from "@web/lib/page-kit/data";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { SidePanel } from "@web/lib/page-kit/side-panel";
import { errorText, runWrite } from "@web/lib/page-kit/write";
import { customers, deleteInvoice, patchInvoice, paymentLink, recordPayment, voidInvoice } from "./api";
import type { BusinessRecord, Invoice } from "./invoice-types";
import { buildInvoiceHtml } from "./printable";
import { fiscalPanelText, isPayable, whatsappMessage } from "./sheet";

export type PanelAction = "pay" | "link" | "whatsapp" | "print" | "issue" | "void" | "delete";

export const PRINT_BLOCKED = "Your browser blocked the print window. Allow pop-ups for this site and try again.";

const opener: Opener = (url, target, features) => window.open(url, target, features) as unknown as ReturnType<Opener>;

export const PAYMENT_WAITS = "A payment for this invoice is waiting on this computer; it goes to the server when you are back online.";

// `business` is the signed-in business's record as the page holds it now.
export function printInvoice(inv: Invoice, business: BusinessRecord | null): string | null {
  const html = buildInvoiceHtml(inv, business, siteOrigin(), qrEncoder);
  return printDocumentHtml(html, opener) ? null : PRINT_BLOCKED;
}

export function InvoicePanel({ account, invoice, waiting, first, onClose, onChanged, onEdit, onDuplicate }: {
  account: PageAccount;
  invoice: Invoice;
  // a payment for it waits in the offline queue
  waiting: boolean;
  first: PanelAction | null;
  onClose: () => void;
  onChanged: (notice: string | null, error: string | null) => void;
  onEdit: () => void;
  onDuplicate: () => void;
}) {
  const inv = invoice;
  const payable = isPayable(inv);
  const cur = inv.currency;
  const businessData = useBusiness(account);
  const business = businessData.data;
  const [paying, setPaying] = useState(false);
  const locations = business ? pickLocations(business.money_locations ?? [], cur) : businessData.isLoading ? null : [];
  const [chosen, setAccount] = useState("");
  const moneyAccount = chosen || locations?.[0]?.id || "";
  const [amount, setAmount] = useState(amountInputText(inv.balance_due_minor, cur));
  const [busy, setBusy] = useState(false);
  const [note, setNote] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const [reason, setReason] = useState<ReasonRequest | null>(null);
  const ran = useRef(false);

  const startPay = () => setPaying(true);

  const copyLink = async () => {
    try {
      const url = await paymentLink(inv.id);
      setNote(`Copied — ${url}`);
      await navigator.clipboard?.writeText(url).catch(() => {});
    } catch {
      setError("Could not make a payment link.");
    }
  };

  const sendWhatsApp = () =>
    openWhatsApp(async () => {
      const people = await customers(true);
      const link = payable ? await paymentLink(inv.id).catch(() => null) : null;
      const phone = people.find((c) => c.id === inv.customer_id)?.phone ?? null;
      return whatsappShareLink(whatsappNumberFor(phone, business?.country_code ?? null), whatsappMessage(inv, business, link));
    }).catch((e: unknown) => setError(errorText(e, "Could not prepare the message.")));

  const print = () => {
    const problem = printInvoice(inv, business);
    if (problem) setError(problem);
  };

  const askIssue = () =>
    setConfirm({
      title: `Issue ${inv.invoice_number}?`,
      message: "It becomes a real invoice from here — numbered, chased, and filed with URA if you fiscalise. A draft cannot be un-issued.",
      tone: "default",
      confirmLabel: "Issue it",
      onConfirm: async () => {
        try {
          await patchInvoice(inv.id, { status: "sent" });
          onChanged(null, null);
        } catch (e) {
          setError(errorText(e, "Could not issue that invoice."));
        }
      },
    });

  const askVoid = () =>
    setReason({
      title: `Void ${inv.invoice_number}?`,
      detail: "It stays on the books, cancelled, and keeps its number.",
      reason: { label: "Why", placeholder: "Wrong customer" },
      confirmLabel: "Void it",
      onConfirm: async (why) => {
        try {
          await voidInvoice(inv.id, why.trim());
          onChanged(null, null);
        } catch (e) {
          setError(errorText(e, "Could not void that invoice."));
        }
      },
    });

  const askDelete = () =>
    setConfirm({
      title: `Delete ${inv.invoice_number}?`,
      message: "It leaves the books entirely and appears in no report. To cancel the invoice but keep the record, void it instead.",
      confirmLabel: "Delete it",
      onConfirm: async () => {
        try {
          await deleteInvoice(inv.id);
          onChanged(null, null);
        } catch (e) {
          setError(errorText(e, "Could not delete that invoice."));
        }
      },
    });

  const pay = async () => {
    const minor = readAmountMinor(amount, cur);
    if (!(minor > 0) || !moneyAccount || waiting) return;
    setBusy(true);
    const done = await runWrite(() => recordPayment(inv.id, moneyAccount, minor), { failed: "Could not record that payment." });
    setBusy(false);
    if (done.kind === "failed") setError(done.error);
    else onChanged(done.kind === "queued" ? done.notice : null, null);
  };

  // The action the panel was opened for runs once.
  useEffect(() => {
    if (ran.current || !first) return;
    ran.current = true;
    const run: Record<PanelAction, () => void> = {
      pay: startPay,
      link: () => void copyLink(),
      whatsapp: () => void sendWhatsApp(),
      print,
      issue: askIssue,
      void: askVoid,
      delete: askDelete,
    };
    run[first]();
  });


  const fiscal = fiscalPanelText(inv);
  const money = (m: number) => formatMoneyMinor(m, cur);
  return (
    <SidePanel
      className="vek-inv-panel"
      label={`Invoice ${inv.invoice_number}`}
      title={
        <>
          <span className={`vek-status vek-status-${inv.status}`}>{inv.status}</span> {inv.invoice_number}
        </>
      }
      subtitle={inv.customer_name}
      onClose={onClose}
    >
      {note ? <p role="status">{note}</p> : null}
      {waiting ? <p role="status" className="vek-muted">{PAYMENT_WAITS}</p> : null}
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <dl className="vek-inv-figures">
        <div><dt>Total</dt><dd>{money(inv.total_minor)}</dd></div>
        <div><dt>Paid</dt><dd>{money(inv.amount_paid_minor)}</dd></div>
        <div><dt>Balance</dt><dd>{money(inv.balance_due_minor)}</dd></div>
      </dl>
      <h3>Lines</h3>
      <ul className="vek-plain">
        {inv.lines.map((l, i) => (
          <li key={l.id ?? i} className="vek-row vek-between">
            <span>{l.name}</span>
            <span className="vek-muted">{`${l.qty} ×`} {money(l.unit_price_minor)}</span>
            <span>{money(l.line_total_minor)}</span>
          </li>
        ))}
      </ul>
      {inv.payments.length > 0 ? (
        <>
          <h3>Payments</h3>
          <ul className="vek-plain">
            {inv.payments.map((p) => (
              <li key={p.id} className="vek-row vek-between">
                <span>{shortDateTime(p.occurred_at)}</span>
                <span>{formatMoneyMinor(p.amount_minor, p.currency || cur)}</span>
              </li>
            ))}
          </ul>
        </>
      ) : null}
      {fiscal ? (
        <>
          <h3>URA</h3>
          <p>{fiscal}</p>
        </>
      ) : null}
      {paying ? (
        <form
          className="vek-inv-pay"
          onSubmit={(e) => {
            e.preventDefault();
            void pay();
          }}
        >
          <label>
            Where did the money land?
            {locations === null ? (
              <span className="vek-muted"> Loading…</span>
            ) : locations.length === 0 ? (
              <span className="vek-muted"> No {cur} account</span>
            ) : (
              <select value={moneyAccount} onChange={(e) => setAccount(e.target.value)}>
                {locations.map((l) => (
                  <option key={l.id} value={l.id}>{l.label}</option>
                ))}
              </select>
            )}
          </label>
          <label>
            How much ({cur})
            <input className="vek-num" value={amount} onChange={(e) => setAmount(e.target.value)} />
          </label>
          <button type="submit" className="vek-primary" disabled={busy || !moneyAccount || waiting}>{busy ? "Saving…" : "Record it"}</button>
        </form>
      ) : null}
      <footer className="vek-inv-panel-actions">
        {inv.status === "draft" ? <button type="button" onClick={askIssue}>Issue invoice</button> : null}
        {payable ? <button type="button" onClick={startPay}>Record payment</button> : null}
        {payable ? <button type="button" onClick={() => void copyLink()}>Copy payment link</button> : null}
        {inv.status !== "void" ? (
          <button type="button" onClick={() => void sendWhatsApp()}>{payable ? "Send on WhatsApp" : "Share on WhatsApp"}</button>
        ) : null}
        <button type="button" onClick={print}>Print</button>
        {inv.status !== "void" ? <button type="button" onClick={onEdit}>Edit</button> : null}
        <button type="button" onClick={onDuplicate}>Duplicate</button>
        {inv.status !== "void" ? <button type="button" onClick={askVoid}>Void</button> : null}
        <button type="button" className="vek-danger" onClick={askDelete}>Delete</button>
      </footer>
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
      <ReasonDialog ask={reason} onClose={() => setReason(null)} />
    </SidePanel>
  );
}
