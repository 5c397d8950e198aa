// One transaction: what it was, what the books did with it and what else it
// touches; edited, reversed or deleted from here.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { usePageKeys } from "@ui/shared/page-keys";
import { navigate } from "@ui/shared/router";
import { useRouteParams } from "@ui/shared/router-hooks";
import { PageFrame } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { pickLocations, useBusiness, useBusinessData, useCategories } from "@web/lib/page-kit/data";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { EditDialog } from "./edit-dialog";
import {
  ACTION_FAILED,
  BACK_TEXT,
  closedText,
  DELETE,
  doAction,
  facts,
  headLine,
  idFromPath,
  isClosed,
  journalRows,
  LOOKING,
  MONEY_PATH,
  moneyText,
  relatedText,
  REVERSE,
  signedAmount,
  titleOf,
  transactionHref,
  transactionPath,
  type CloseTexts,
  type TransactionAnswer,
} from "./transaction-logic";
import "./transaction.css";
import { isRecordAnswer, rows } from "@web/lib/page-kit/answer";

// `do` = "edit", "reverse" or "delete", sent by the money page's row menu.
export const ENTRY_KEYS = ["do"] as const;

export default function TransactionPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const params = useRouteParams();
  const id = params.transactionId || idFromPath(window.location.pathname);
  const answer = useBusinessData<TransactionAnswer>(auth, id ? transactionPath(id) : null, { accept: isRecordAnswer });
  const business = useBusiness(auth);
  const income = useCategories(auth, "income");
  const expense = useCategories(auth, "expense");
  const [editing, setEditing] = useState(false);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const [error, setError] = useState<string | null>(null);
  const data = answer.data;
  const t = data?.transaction ?? null;

  const close = (texts: CloseTexts) =>
    setAsk({
      title: texts.title,
      detail: texts.detail,
      reason: { label: "Why", placeholder: texts.placeholder },
      confirmLabel: texts.confirm,
      danger: texts.danger,
      onConfirm: async (reason) => {
        setError(null);
        const out = await runWrite(() => pageWrite(`${transactionPath(id)}/${texts.action}`, { method: "POST", body: { reason }, queue: "never" }), {
          failed: ACTION_FAILED,
        });
        if (out.kind === "failed") setError(out.error);
        else navigate(MONEY_PATH);
      },
    });

  const startEdit = () => {
    setError(null);
    setEditing(true);
  };

  useHandOff(
    (query) => {
      if (!t) return false;
      const what = doAction(query.get("do"), t);
      if (what === "edit") startEdit();
      else if (what === "reverse") close(REVERSE);
      else if (what === "delete") close(DELETE);
      return true;
    },
    { keys: ENTRY_KEYS },
  );

  // A dialog takes Escape first; under it Escape goes back to the register.
  usePageKeys({ escape: () => navigate(MONEY_PATH) });

  if (!auth.token) return null;
  const open = t !== null && !isClosed(t);
  const accounts = pickLocations(business.data?.money_locations ?? [], null);
  const closed = t ? closedText(t) : null;

  return (
    <PageFrame actions={open ? [{ label: "Edit transaction", icon: "edit", primary: true, onClick: startEdit }] : []}>
      <div className="vek-light-column vek-tx">
        <PageLink href={MONEY_PATH} className="vek-tx-back">
          {BACK_TEXT}
        </PageLink>
        {answer.error ? (
          <p className="vek-tx-error" role="alert">
            {answer.error}
          </p>
        ) : null}
        {error ? (
          <p className="vek-tx-error" role="alert">
            {error}
          </p>
        ) : null}
        {!data || !t ? (
          answer.error ? null : <p className="vek-muted">{LOOKING}</p>
        ) : (
          <>
            <header className="vek-tx-head">
              <div className="vek-muted">{headLine(t)}</div>
              <div className={`vek-tx-amount${t.type === "expense" ? " vek-tx-out" : ""}`}>{signedAmount(t)}</div>
              <h1>{titleOf(t)}</h1>
              {closed ? <p className="vek-tx-closed">{closed}</p> : null}
              {open ? (
                <div className="vek-row">
                  <button type="button" onClick={startEdit}>
                    Edit
                  </button>
                  <button type="button" onClick={() => close(REVERSE)}>
                    Reverse
                  </button>
                  <button type="button" className="vek-tx-delete" onClick={() => close(DELETE)}>
                    Delete
                  </button>
                </div>
              ) : null}
            </header>
            <dl className="vek-tx-facts">
              {facts(data).map(([label, value]) => (
                <div key={label}>
                  <dt>{label}</dt>
                  <dd>{value}</dd>
                </div>
              ))}
            </dl>
            {rows(data.alerts).length > 0 ? (
              <ul className="vek-tx-alerts" aria-label="Alerts">
                {rows(data.alerts).map((a) => (
                  <li key={a.id}>{a.message}</li>
                ))}
              </ul>
            ) : null}
            <section className="vek-tx-section">
              <h2>What the books did</h2>
              {data.posting_summary?.explanation ? <p>{data.posting_summary.explanation}</p> : null}
              <table className="vek-tx-table">
                <thead>
                  <tr>
                    <th>Account</th>
                    <th className="vek-num">Debit</th>
                    <th className="vek-num">Credit</th>
                  </tr>
                </thead>
                <tbody>
                  {journalRows(rows(data.journal_entries)).map((j) => (
                    <tr key={j.id}>
                      <td>{j.account}</td>
                      <td className="vek-num">{j.debit}</td>
                      <td className="vek-num">{j.credit}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </section>
            {rows(data.related_transactions).length > 0 ? (
              <section className="vek-tx-section">
                <h2>Related</h2>
                <ul className="vek-plain">
                  {rows(data.related_transactions).map((r) => (
                    <li key={r.id} className="vek-row vek-between">
                      <PageLink href={transactionHref(r.id)}>{relatedText(r)}</PageLink>
                      <span className="vek-tx-num">{moneyText(r.amount_minor, r.currency)}</span>
                    </li>
                  ))}
                </ul>
              </section>
            ) : null}
          </>
        )}
      </div>
      {editing && t ? (
        <EditDialog
          transaction={t}
          accounts={accounts}
          categories={{ income: income.list, expense: expense.list }}
          onClose={() => setEditing(false)}
          onSaved={() => {
            setEditing(false);
            answer.reload();
          }}
        />
      ) : null}
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </PageFrame>
  );
}
