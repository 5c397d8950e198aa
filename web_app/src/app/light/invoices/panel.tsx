// One invoice beside the sheet: its figures, lines and payments, and what can
// be done with it.
import { useEffect, useRef, useState } from "react";
import { printDocumentHtml, type Opener } from "@ui/printable/print-window";
import { siteOrigin } from "@ui/start/web-session";
import { ConfirmDialog, ReasonDialog, type ConfirmRequest, type ReasonRequest } from "@ui/shared/dialogs";
import { amountInputText, formatMoneyMinor, readTypedAmount, whatsappNumberFor, whatsappShareLink, shortDateTime } from "@web/lib/page-helpers";
import { qrEncoder } from "@ui/printable/qr-encoder";
import { pickLocations, useBusiness, type PageAccount } from "@web/lib/page-kit/data";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { SidePanel } from "@web/lib/page-kit/side-panel";
import { errorText, runWrite } from "@web/lib/page-kit/write";
import { customers, deleteInvoice, patchInvoice, paymentLink, recordPayment, voidInvoice } from "./api";
import type { BusinessRecord, Invoice } from "./invoice-types";
import { buildInvoiceHtml } from "./printable";
import { PANEL, PAYMENT_WAITS, PRINT_BLOCKED } from "./invoices-texts";
import { fiscalPanelText, isPayable, whatsappMessage } from "./sheet";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";

export type PanelAction = "pay" | "link" | "whatsapp" | "print" | "issue" | "void" | "delete";

const opener: Opener = (url, target, features) => window.open(url, target, features) as unknown as ReturnType<Opener>;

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
      setNote(PANEL.copied(url));
      await navigator.clipboard?.writeText(url).catch(() => {});
    } catch {
      setError(PANEL.linkFailed);
    }
  };

  const sendWhatsApp = () =>
    openWhatsApp(async () => {
      const people = await customers(true);
      const link = payable ? await paymentLink(inv.id).catch(() => null) : null;
      const phone = people.find((c) => c.id === inv.customer_id)?.phone ?? null;
      return whatsappShareLink(whatsappNumberFor(phone, business?.country_code ?? null), whatsappMessage(inv, business, link));
    }).catch((e: unknown) => setError(errorText(e, PANEL.messageFailed)));

  const print = () => {
    const problem = printInvoice(inv, business);
    if (problem) setError(problem);
  };

  const askIssue = () =>
    setConfirm({
      title: PANEL.issueTitle(inv.invoice_number),
      message: PANEL.issueMessage,
      tone: "default",
      confirmLabel: PANEL.issueConfirm,
      onConfirm: async () => {
        try {
          await patchInvoice(inv.id, { status: "sent" });
          onChanged(null, null);
        } catch (e) {
          setError(errorText(e, PANEL.issueFailed));
        }
      },
    });

  const askVoid = () =>
    setReason({
      title: PANEL.voidTitle(inv.invoice_number),
      detail: PANEL.voidDetail,
      reason: PANEL.voidReason,
      confirmLabel: PANEL.voidConfirm,
      onConfirm: async (why) => {
        try {
          await voidInvoice(inv.id, why.trim());
          onChanged(null, null);
        } catch (e) {
          setError(errorText(e, PANEL.voidFailed));
        }
      },
    });

  const askDelete = () =>
    setConfirm({
      title: PANEL.deleteTitle(inv.invoice_number),
      message: PANEL.deleteMessage,
      confirmLabel: PANEL.deleteConfirm,
      onConfirm: async () => {
        try {
          await deleteInvoice(inv.id);
          onChanged(null, null);
        } catch (e) {
          setError(errorText(e, PANEL.deleteFailed));
        }
      },
    });

  const pay = async () => {
    if (amountUnread(amount, cur)) return setError(AMOUNT_NOT_READ);
    const minor = readTypedAmount(amount, cur) ?? 0;
    if (!(minor > 0) || !moneyAccount || waiting) return;
    setBusy(true);
    const done = await runWrite(() => recordPayment(inv.id, moneyAccount, minor), { failed: PANEL.payFailed });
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
      label={PANEL.label(inv.invoice_number)}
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
        <div><dt>{PANEL.total}</dt><dd>{money(inv.total_minor)}</dd></div>
        <div><dt>{PANEL.paid}</dt><dd>{money(inv.amount_paid_minor)}</dd></div>
        <div><dt>{PANEL.balance}</dt><dd>{money(inv.balance_due_minor)}</dd></div>
      </dl>
      <h3>{PANEL.lines}</h3>
      <ul className="vek-plain">
        {inv.lines.map((l, i) => (
          <li key={l.id ?? i} className="vek-row vek-between">
            <span>{l.name}</span>
            <span className="vek-muted">{PANEL.qtyTimes(l.qty)} {money(l.unit_price_minor)}</span>
            <span>{money(l.line_total_minor)}</span>
          </li>
        ))}
      </ul>
      {inv.payments.length > 0 ? (
        <>
          <h3>{PANEL.payments}</h3>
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
          <h3>{PANEL.fiscal}</h3>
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
            {PANEL.whereLanded}
            {locations === null ? (
              <span className="vek-muted">{PANEL.loading}</span>
            ) : locations.length === 0 ? (
              <span className="vek-muted">{PANEL.noAccount(cur)}</span>
            ) : (
              <select value={moneyAccount} onChange={(e) => setAccount(e.target.value)}>
                {locations.map((l) => (
                  <option key={l.id} value={l.id}>{l.label}</option>
                ))}
              </select>
            )}
          </label>
          <label>
            {PANEL.howMuch(cur)}
            <input className="vek-num" value={amount} onChange={(e) => setAmount(e.target.value)} />
          </label>
          <button type="submit" className="vek-primary" disabled={busy || !moneyAccount || waiting}>{busy ? PANEL.saving : PANEL.recordIt}</button>
        </form>
      ) : null}
      <footer className="vek-inv-panel-actions">
        {inv.status === "draft" ? <button type="button" onClick={askIssue}>{PANEL.issue}</button> : null}
        {payable ? <button type="button" onClick={startPay}>{PANEL.recordPayment}</button> : null}
        {payable ? <button type="button" onClick={() => void copyLink()}>{PANEL.copyLink}</button> : null}
        {inv.status !== "void" ? (
          <button type="button" onClick={() => void sendWhatsApp()}>{payable ? PANEL.sendWhatsApp : PANEL.shareWhatsApp}</button>
        ) : null}
        <button type="button" onClick={print}>{PANEL.print}</button>
        {inv.status !== "void" ? <button type="button" onClick={onEdit}>{PANEL.edit}</button> : null}
        <button type="button" onClick={onDuplicate}>{PANEL.duplicate}</button>
        {inv.status !== "void" ? <button type="button" onClick={askVoid}>{PANEL.void}</button> : null}
        <button type="button" className="vek-danger" onClick={askDelete}>{PANEL.delete}</button>
      </footer>
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
      <ReasonDialog ask={reason} onClose={() => setReason(null)} />
    </SidePanel>
  );
}
