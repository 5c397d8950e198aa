// One customer opened under its row: the four figures, the limit editor, the
// entry buttons and contact links, and the ledger with its totals.
import { useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import type { PageData } from "@web/lib/page-frame/page-data";
import type { BusinessRecord } from "@web/lib/page-kit/data";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { runWrite } from "@web/lib/page-kit/write";
import { amountInputText, shortDateTime } from "@web/lib/page-helpers";
import { removeEntry, setLimit } from "./api";
import { agoText, entryKind, isOwing, limitMinor, money, shownDescription } from "./credit-logic";
import { printReceipt, printStatement, reminderLink, reminderMail } from "./credit-output";
import { receiptFromEntry } from "./credit-printables";
import { PANEL } from "./credit-texts";
import type { CreditAccount, CreditEntry, CreditLedger, EntryType } from "./credit-types";

export interface PanelProps {
  account: CreditAccount;
  ledger: PageData<CreditLedger>;
  business: BusinessRecord | null;
  onEntry: (type: EntryType, edit?: CreditEntry) => void;
  onChanged: () => void;
  onError: (text: string) => void;
}

function Figure({ title, value, detail, children }: { title: string; value: string; detail: string; children?: React.ReactNode }) {
  return (
    <div className="vek-cb-figure">
      <span className="vek-cb-card-title">{title}</span>
      <strong>{value}</strong>
      <span className="vek-muted">{detail}</span>
      {children}
    </div>
  );
}

function LimitFigure({ account: a, onChanged, onError }: Pick<PanelProps, "account" | "onChanged" | "onError">) {
  const [text, setText] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const limit = a.credit_limit_minor;
  const detail =
    limit === null ? PANEL.unlimited : a.balance_minor > limit ? PANEL.exceeded(money(a.balance_minor - limit, a.currency)) : PANEL.available(money(limit - a.balance_minor, a.currency));
  const unread = text !== null && amountUnread(text, a.currency);
  const save = async () => {
    if (unread) return;
    setSaving(true);
    const out = await runWrite(() => setLimit(a.customer_id, limitMinor(text ?? "", a.currency)), { failed: PANEL.limitFailed });
    setSaving(false);
    if (out.kind === "failed") onError(PANEL.limitFailed);
    else {
      setText(null);
      onChanged();
    }
  };
  return (
    <Figure title={PANEL.limit} value={limit === null ? PANEL.none : money(limit, a.currency)} detail={detail}>
      {text === null ? (
        <button type="button" className="vek-cb-linkish" onClick={() => setText(limit === null ? "" : amountInputText(limit, a.currency))}>
          {limit === null ? PANEL.setLimit : PANEL.change}
        </button>
      ) : (
        <span className="vek-cb-inline">
          <input aria-label={PANEL.limit} inputMode="decimal" placeholder={PANEL.limitPlaceholder} value={text} onChange={(e) => setText(e.target.value)} />
          <button type="button" disabled={saving || unread} onClick={() => void save()}>
            {PANEL.save}
          </button>
          <button type="button" aria-label="Close the limit field" onClick={() => setText(null)}>
            {PANEL.close}
          </button>
          {unread ? <small role="alert">{AMOUNT_NOT_READ}</small> : null}
        </span>
      )}
    </Figure>
  );
}

function LedgerRow({ n, e, ledger, business, onEntry, onChanged, onError }: { n: number; e: CreditEntry; ledger: CreditLedger } & Omit<PanelProps, "account" | "ledger">) {
  const [confirming, setConfirming] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const kind = entryKind(e);
  const amount = money(e.amount_minor, e.currency || ledger.currency);
  const remove = async () => {
    setDeleting(true);
    const out = await runWrite(() => removeEntry(ledger.customer_id, e.id), { failed: PANEL.deleteFailed });
    setDeleting(false);
    setConfirming(false);
    if (out.kind === "failed") onError(PANEL.deleteFailed);
    else onChanged();
  };
  return (
    <tr>
      <td>{n}</td>
      <td>{shortDateTime(e.occurred_at)}</td>
      <td className={`vek-cb-kind vek-cb-kind-${kind.sign === "+" ? "up" : "down"}`}>{kind.label}</td>
      <td>
        {shownDescription(e.description)}
        {e.reference ? <div className="vek-muted">{`Ref: ${e.reference}`}</div> : null}
      </td>
      <td className="vek-num">{kind.sign === "+" ? amount : ""}</td>
      <td className="vek-num">{kind.sign === "−" ? amount : ""}</td>
      <td className="vek-num">{e.running_balance_minor === null ? "—" : money(e.running_balance_minor, e.currency || ledger.currency)}</td>
      <td className="vek-cb-actions">
        {confirming ? (
          <>
            <button type="button" className="vek-cb-danger" disabled={deleting} onClick={() => void remove()}>
              {deleting ? PANEL.deleting : PANEL.del}
            </button>
            <button type="button" disabled={deleting} onClick={() => setConfirming(false)}>
              {PANEL.cancel}
            </button>
          </>
        ) : (
          <>
            {e.entry_type === "payment" ? (
              <button type="button" onClick={() => printReceipt(receiptFromEntry(ledger, e), business)}>
                {PANEL.receipt}
              </button>
            ) : null}
            <button type="button" onClick={() => onEntry(e.entry_type, e)}>
              {PANEL.edit}
            </button>
            <button type="button" onClick={() => setConfirming(true)}>
              {PANEL.remove}
            </button>
          </>
        )}
      </td>
    </tr>
  );
}

export function CustomerPanel(p: PanelProps) {
  const { account: a, ledger, business, onEntry } = p;
  const l = ledger.data && ledger.data.customer_id === a.customer_id ? ledger.data : null;
  const now = new Date();
  const whatsapp = reminderLink(a, business);
  const mail = reminderMail(a, business);
  const entries = l?.entries ?? [];
  const m = (minor: number) => money(minor, a.currency);
  return (
    <div className="vek-cb-panel" role="region" aria-label={a.customer_name}>
      <div className="vek-cb-figures">
        <Figure title={PANEL.balance} value={m(a.balance_minor)} detail={isOwing(a) ? PANEL.openFor(a.days_outstanding) : PANEL.settled} />
        <Figure title={PANEL.taken} value={m(a.total_credit_minor)} detail={PANEL.totalEntries(a.entry_count)} />
        <Figure title={PANEL.paid} value={m(a.total_paid_minor)} detail={a.last_payment_at ? `Last paid ${agoText(a.last_payment_at, now)}` : PANEL.noPayments} />
        <LimitFigure account={a} onChanged={p.onChanged} onError={p.onError} />
      </div>
      <div className="vek-cb-panel-actions">
        <button type="button" className="vek-primary" onClick={() => onEntry("payment")}>
          {PANEL.pay}
        </button>
        <button type="button" onClick={() => onEntry("credit")}>
          {PANEL.give}
        </button>
        <button type="button" onClick={() => onEntry("adjustment")}>
          {PANEL.adjust}
        </button>
        {l ? (
          <button type="button" onClick={() => printStatement(l, business)}>
            {PANEL.statement}
          </button>
        ) : null}
        <span className="vek-cb-links">
          {whatsapp ? (
            <a href={whatsapp} target="_blank" rel="noopener noreferrer">
              {PANEL.whatsapp}
            </a>
          ) : null}
          {a.phone ? <a href={`tel:${a.phone}`}>{PANEL.call}</a> : null}
          {mail ? <a href={mail}>{PANEL.email}</a> : null}
          <PageLink href="/light/customers">{PANEL.customers}</PageLink>
        </span>
      </div>
      {!l ? (
        <p className="vek-muted">{ledger.error ?? PANEL.loading}</p>
      ) : entries.length === 0 ? (
        <p className="vek-muted">{PANEL.empty(a.customer_name)}</p>
      ) : (
        <div className="vek-cb-ledger-wrap">
          <table className="vek-cb-ledger">
            <thead>
              <tr>
                {PANEL.columns.map((c, i) => (
                  <th key={c} className={i >= 4 && i <= 6 ? "vek-num" : undefined}>
                    {c}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {entries.map((e, i) => (
                <LedgerRow key={e.id} n={entries.length - i} e={e} ledger={l} business={business} onEntry={onEntry} onChanged={p.onChanged} onError={p.onError} />
              ))}
            </tbody>
            <tfoot>
              <tr>
                <td colSpan={4}>{PANEL.totals(entries.length)}</td>
                <td className="vek-num">{m(l.total_credit_minor)}</td>
                <td className="vek-num">{m(l.total_paid_minor + l.total_adjusted_minor)}</td>
                <td className="vek-num">{m(l.balance_minor)}</td>
                <td />
              </tr>
            </tfoot>
          </table>
        </div>
      )}
    </div>
  );
}
