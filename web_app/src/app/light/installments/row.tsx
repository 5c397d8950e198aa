// One arrangement in the list: who, how far it is paid, when it is due, and its buttons.
import { letterInitials } from "@web/lib/page-kit/name-initials";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import type { Arrangement } from "./installment-types";
import { dueText, isFinished, rowTexts } from "./installments-logic";
import { PAGE as P, STATUS_WORDS } from "./installments-texts";

export function ArrangementRow({ arrangement: a, waiting, preparing, onOpen, onEdit, onStatement, onWhatsApp, onEmail }: {
  arrangement: Arrangement;
  waiting: boolean;
  preparing: boolean;
  onOpen: () => void;
  onEdit: () => void;
  onStatement: () => void;
  onWhatsApp: () => void;
  onEmail: () => void;
}) {
  const t = rowTexts(a);
  const due = dueText(a, new Date());
  return (
    <li className={`vek-ins-row vek-ins-${a.status}`} aria-label={a.counterparty_name}>
      <span className="vek-ins-badge" aria-hidden="true">{letterInitials(a.counterparty_name ?? "")}</span>
      <div className="vek-ins-main">
        <div className="vek-ins-line">
          <button type="button" className="vek-ins-name" onClick={onOpen}>{a.counterparty_name}</button>
          <span className="vek-ins-status">{STATUS_WORDS[a.status]}</span>
          <span className="vek-muted">{t.side}</span>
          <span className="vek-muted">{t.category}</span>
          {waiting ? <span className="vek-ins-waiting">{WAITS_TEXT}</span> : null}
        </div>
        <div className="vek-ins-line vek-ins-figures">
          <strong>{t.left}</strong>
          <span>{t.paid}</span>
          <span>{t.payments}</span>
          {due ? <span className={a.status === "overdue" ? "vek-ins-late" : undefined}>{due}</span> : null}
        </div>
        {a.note ? <div className="vek-ins-note">{`Note: ${a.note}`}</div> : null}
        <div className="vek-ins-bar" role="progressbar" aria-valuenow={t.percent} aria-valuemin={0} aria-valuemax={100} aria-label={`${t.percent}% paid`}>
          <span style={{ width: `${t.percent}%` }} />
        </div>
      </div>
      <div className="vek-ins-row-actions">
        <button type="button" className={isFinished(a) ? undefined : "vek-primary"} onClick={onOpen}>{isFinished(a) ? P.history : P.recordPayment}</button>
        <button type="button" disabled={preparing} onClick={onStatement}>{preparing ? P.preparing : P.statement}</button>
        <button type="button" onClick={onWhatsApp}>{P.whatsapp}</button>
        <button type="button" onClick={onEmail}>{P.email}</button>
        <button type="button" onClick={onEdit}>{P.edit}</button>
      </div>
    </li>
  );
}
