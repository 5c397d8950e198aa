// The reconcile view for one account: the start form with the past sessions,
// then the running session, then the finished note.
import { useState } from "react";
import { readCachedApiData } from "@ui/api";
import { amountInputText, formatMoneyMinor } from "@web/lib/page-helpers";
import { listOf, useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { errorText, runWrite } from "@web/lib/page-kit/write";
import * as api from "./api";
import {
  accountOption,
  beginningLabel,
  canStart,
  defaultsPath,
  pastStatementText,
  sessionCurrency,
  SESSIONS_PATH,
  startBody,
  startUnread,
  statusWords,
  TEXTS,
  todayUtc,
} from "./reconciliation-logic";
import type { PastSession, ReconLocation, Session, SessionDefaults } from "./reconciliation-types";
import { SessionView } from "./session-view";
import { AMOUNT_NOT_READ } from "@web/lib/page-kit/money";

const PAST_SHOWN = 8;

export function ReconcileView({ account, location, locations, onPick, onBack, onFinished }: {
  account: PageAccount;
  location: ReconLocation;
  locations: readonly ReconLocation[];
  onPick: (id: string) => void;
  onBack: () => void;
  onFinished: (label: string) => void;
}) {
  const defaultsAt = defaultsPath(location.money_location_id);
  const asked = useBusinessData<SessionDefaults>(account, defaultsAt);
  // Offline the client answers with the nearest kept copy, which may be another
  // account's: only this account's own answer prefills the form.
  const defaults = { ...asked, data: asked.data && readCachedApiData(account.token, defaultsAt) !== null ? asked.data : null };
  const past = useBusinessData<unknown>(account, SESSIONS_PATH);
  const [session, setSession] = useState<Session | null>(null);
  const [finished, setFinished] = useState(false);
  const [day, setDay] = useState(() => todayUtc());
  // null until typed: the defaults' figure shows
  const [beginning, setBeginning] = useState<string | null>(null);
  const [ending, setEnding] = useState("");
  const [charge, setCharge] = useState("");
  const [interest, setInterest] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const cur = defaults.data?.currency || location.currency || "USD";
  const beginningText = beginning ?? (defaults.data ? amountInputText(defaults.data.beginning_balance_minor, cur) : "");
  const inProgress = defaults.data?.in_progress_session_id ?? null;

  const start = async () => {
    setError(null);
    setBusy(true);
    const body = startBody(location.money_location_id, { day, beginning: beginningText, ending, charge, interest }, cur);
    const out = await runWrite(() => api.startSession(body), { failed: TEXTS.couldNotStart });
    setBusy(false);
    if (out.kind === "saved") setSession(out.data);
    else setError(out.kind === "failed" ? out.error : TEXTS.couldNotStart);
  };

  const resume = async () => {
    if (!inProgress) return;
    setError(null);
    setBusy(true);
    try {
      setSession(await api.getSession(inProgress));
    } catch (e) {
      setError(errorText(e, TEXTS.couldNotResume));
    } finally {
      setBusy(false);
    }
  };

  const backToForm = () => {
    setSession(null);
    defaults.reload();
    past.reload();
  };

  let body;
  if (finished) {
    body = (
      <section className="vek-rcn-done" role="status">
        <p className="vek-rcn-done-mark" aria-hidden="true">{TEXTS.doneMark}</p>
        <h2>{TEXTS.doneTitle}</h2>
        <p>{TEXTS.doneDetail}</p>
        <button type="button" className="vek-primary" onClick={onBack}>{TEXTS.another}</button>
      </section>
    );
  } else if (session) {
    body = (
      <SessionView
        session={session}
        currency={sessionCurrency(session, location.currency)}
        onSession={(next) => setSession((s) => (s ? next(s) : s))}
        onCancelled={backToForm}
        onFinished={(s) => {
          setFinished(true);
          onFinished(s.money_location_label || location.money_location_label);
        }}
        onError={setError}
      />
    );
  } else {
    const pastList = listOf<PastSession>(past.data).slice(0, PAST_SHOWN);
    body = (
      <div className="vek-rcn-start">
        <section className="vek-rcn-form" aria-label={TEXTS.startSubtitle}>
          <h2>{TEXTS.startTitle}</h2>
          <p className="vek-strong">{TEXTS.startSubtitle}</p>
          <p className="vek-muted">{TEXTS.startIntro}</p>
          <label>
            {TEXTS.account}
            <select value={location.money_location_id} onChange={(e) => onPick(e.target.value)}>
              {locations.map((l) => (
                <option key={l.money_location_id} value={l.money_location_id}>{accountOption(l.money_location_label, l.currency)}</option>
              ))}
            </select>
          </label>
          <label>
            {TEXTS.statementDate}
            <input type="date" value={day} onChange={(e) => setDay(e.target.value)} />
          </label>
          <label>
            {beginningLabel(defaults.data?.beginning_balance_source)}
            <input inputMode="decimal" value={beginningText} onChange={(e) => setBeginning(e.target.value)} />
          </label>
          <label>
            {TEXTS.endingBalance}
            <input inputMode="decimal" value={ending} onChange={(e) => setEnding(e.target.value)} />
          </label>
          <label>
            {TEXTS.serviceCharges}
            <input inputMode="decimal" value={charge} onChange={(e) => setCharge(e.target.value)} />
          </label>
          <label>
            {TEXTS.interestEarned}
            <input inputMode="decimal" value={interest} onChange={(e) => setInterest(e.target.value)} />
          </label>
          {inProgress ? (
            <p className="vek-rcn-note">
              {TEXTS.inProgress}{" "}
              <button type="button" disabled={busy} onClick={() => void resume()}>{TEXTS.resume}</button>
            </p>
          ) : null}
          {startUnread({ beginning: beginningText, ending, charge, interest }, cur) ? <p role="alert">{AMOUNT_NOT_READ}</p> : null}
          <div className="vek-row">
            <button
              type="button"
              className="vek-primary"
              disabled={!canStart({ busy, hasAccount: locations.some((l) => l.money_location_id === location.money_location_id), ending, inProgress: inProgress !== null, unread: startUnread({ beginning: beginningText, ending, charge, interest }, cur) })}
              onClick={() => void start()}
            >
              {busy ? TEXTS.starting : TEXTS.start}
            </button>
          </div>
        </section>
        <section className="vek-rcn-past" aria-label={TEXTS.past}>
          <h3>{TEXTS.past}</h3>
          <ul className="vek-plain">
            {pastList.map((p) => (
              <li key={p.id} className="vek-rcn-past-row">
                <span>{p.money_location_label}</span>
                <span className="vek-muted">{pastStatementText(p.statement_date)}</span>
                <span>{formatMoneyMinor(p.ending_balance_minor, p.currency)}</span>
                <span className="vek-muted">{statusWords(p.status)}</span>
              </li>
            ))}
          </ul>
        </section>
      </div>
    );
  }

  return (
    <section className="vek-rcn-view">
      <header className="vek-row vek-between">
        <h2 className="vek-rcn-view-title">{TEXTS.reconciling(location.money_location_label)}</h2>
        <button type="button" onClick={onBack}>{TEXTS.backToAccounts}</button>
      </header>
      {error ? <p role="alert" className="vek-rcn-alert">{error}</p> : null}
      {body}
    </section>
  );
}

