// The settings panel's "Pay grades" and "Paying out" (the business's payout wallets).
import { useMemo, useState } from "react";
import { relativeTimeText } from "@web/lib/page-helpers";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { errorText, isNoConnection, NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import { AccountSelect, type Account } from "./account-select";
import * as api from "./api";
import {
  bandText,
  canAddGrade,
  gradeBody,
  gradePeople,
  GRADES as G,
  outsideLine,
  readGrades,
  readWallets,
  startValues,
  walletBody,
  walletRefusal,
  walletState,
  WALLETS as W,
  type GradeForm,
  type Wallet,
} from "./grades-wallets-logic";

export function PayGrades({ account, currency, onAdd }: { account: PageAccount; currency: string; onAdd: (body: unknown) => Promise<boolean> }) {
  const data = useBusinessData<unknown>(account, "/payroll/grades");
  const { grades, outside } = useMemo(() => readGrades(data.data), [data.data]);
  const [f, setF] = useState<GradeForm>({ name: "", min: "", max: "" });
  const set = (patch: Partial<GradeForm>) => setF((x) => ({ ...x, ...patch }));
  return (
    <section className="vek-pr-grades" aria-label={G.title}>
      <h3>{G.title}</h3>
      <p className="vek-muted">{G.intro}</p>
      {data.data === null ? null : grades.length === 0 ? (
        <p className="vek-muted">{G.empty}</p>
      ) : (
        <ul className="vek-pr-done">
          {grades.map((g) => (
            <li key={g.id}>
              <strong>{g.name}</strong>
              <span className="vek-num">{bandText(g, currency)}</span>
              <span className="vek-muted">{gradePeople(g)}</span>
            </li>
          ))}
        </ul>
      )}
      {outside.length > 0 ? (
        <div>
          <h4>{G.outside}</h4>
          <ul className="vek-pr-plain">
            {outside.map((o) => (
              <li key={`${o.employee_id}-${o.grade_name}`}>{outsideLine(o, currency)}</li>
            ))}
          </ul>
        </div>
      ) : null}
      <div className="vek-pr-grade-add">
        <input aria-label={G.name} placeholder={G.name} value={f.name} onChange={(e) => set({ name: e.target.value })} />
        <input aria-label={G.lowest} placeholder={G.lowest} inputMode="decimal" value={f.min} onChange={(e) => set({ min: e.target.value })} />
        <input aria-label={G.highest} placeholder={G.highest} inputMode="decimal" value={f.max} onChange={(e) => set({ max: e.target.value })} />
        <button
          type="button"
          disabled={!canAddGrade(f, currency)}
          onClick={() =>
            void onAdd(gradeBody(f, currency)).then((ok) => {
              if (!ok) return;
              setF({ name: "", min: "", max: "" });
              data.reload();
            })
          }
        >
          {G.add}
        </button>
      </div>
    </section>
  );
}

const failText = (e: unknown, fallback: string) => (isNoConnection(e) ? NEEDS_CONNECTION : walletRefusal(errorText(e, fallback)));

export function PayoutWallets({ account, accounts }: { account: PageAccount; accounts: Account[] | null }) {
  const data = useBusinessData<unknown>(account, "/payroll/payout-providers");
  const answer = useMemo(() => readWallets(data.data), [data.data]);
  const [open, setOpen] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // One call at a time; the list is asked for again after each.
  const run = async (send: () => Promise<unknown>, failed: string): Promise<boolean> => {
    if (busy) return false;
    setBusy(true);
    setError(null);
    try {
      await send();
      return true;
    } catch (e) {
      setError(failText(e, failed));
      return false;
    } finally {
      setBusy(false);
      data.reload();
    }
  };

  const loadError = data.error ? walletRefusal(data.error) : null;
  return (
    <section className="vek-pr-wallets" aria-label={W.title}>
      <h3>{W.title}</h3>
      <p className="vek-muted">{W.intro}</p>
      {error || (!answer && loadError) ? <p className="vek-danger" role="alert">{error ?? loadError}</p> : null}
      {answer ? (
        <ul className="vek-pr-done">
          {answer.providers.map((w) => {
            const offered = answer.networks.includes(w.provider);
            return (
              <li key={w.provider} className="vek-pr-wallet">
                <div>
                  <strong>{w.name}</strong>
                  <div className="vek-muted">{walletState(w, answer.networks)}</div>
                  {w.last_check_message ? (
                    <div className="vek-muted">{`${w.last_check_message}${w.last_checked_at ? ` · ${relativeTimeText(w.last_checked_at)}` : ""}`}</div>
                  ) : null}
                </div>
                {offered ? (
                  <span className="vek-pr-row-actions">
                    {w.connected ? (
                      <button
                        type="button"
                        disabled={busy}
                        onClick={() => void run(() => api.saveWallet(w.provider, walletBody(w, w.environment, {}, w.money_location_id ?? "", !w.enabled)), W.failed)}
                      >
                        {w.enabled ? W.switchOff : W.switchOn}
                      </button>
                    ) : null}
                    <button type="button" aria-expanded={open === w.provider} onClick={() => setOpen(open === w.provider ? null : w.provider)}>
                      {w.connected ? W.details : W.connect}
                    </button>
                  </span>
                ) : null}
                {offered && open === w.provider ? <WalletDetails key={`${w.provider}-${w.environment}`} w={w} accounts={accounts} busy={busy} run={run} /> : null}
              </li>
            );
          })}
        </ul>
      ) : null}
    </section>
  );
}

function WalletDetails({ w, accounts, busy, run }: {
  w: Wallet;
  accounts: Account[] | null;
  busy: boolean;
  run: (send: () => Promise<unknown>, failed: string) => Promise<boolean>;
}) {
  const [environment, setEnvironment] = useState(w.environment);
  const [where, setWhere] = useState(w.money_location_id ?? "");
  const [typed, setTyped] = useState<Record<string, string>>(() => startValues(w));
  const body = () => walletBody(w, environment, typed, where);
  const clearSecrets = () => setTyped((t) => ({ ...t, ...Object.fromEntries(w.fields.filter((f) => f.secret).map((f) => [f.key, ""])) }));
  return (
    <div className="vek-pr-panel" role="group" aria-label={`${w.name} details`}>
      <label className="vek-kit-field">
        {W.mode}
        <select value={environment} onChange={(e) => setEnvironment(e.target.value === "live" ? "live" : "sandbox")}>
          <option value="sandbox">{W.sandbox}</option>
          <option value="live">{W.live}</option>
        </select>
      </label>
      <AccountSelect label={W.inBooks} accounts={accounts} value={where} onChange={setWhere} />
      {w.fields.map((f) => (
        <label key={f.key} className="vek-kit-field">
          {f.label}
          <input
            type={f.secret ? "password" : "text"}
            autoComplete={f.secret ? "new-password" : "off"}
            placeholder={f.secret && f.is_set ? W.savedSecret : undefined}
            value={typed[f.key] ?? ""}
            onChange={(e) => setTyped((t) => ({ ...t, [f.key]: e.target.value }))}
          />
        </label>
      ))}
      <p className="vek-muted vek-pr-wide">{W.help(w.name)}</p>
      <div className="vek-pr-row-actions vek-pr-wide">
        <button type="button" className="vek-primary" disabled={busy} onClick={() => void run(() => api.saveWallet(w.provider, body()), W.failed).then((ok) => ok && clearSecrets())}>
          {W.save}
        </button>
        <button
          type="button"
          disabled={busy}
          onClick={() =>
            void run(async () => {
              await api.saveWallet(w.provider, body());
              clearSecrets();
              try {
                await api.checkWallet(w.provider);
              } catch (e) {
                throw isNoConnection(e) ? e : new Error(errorText(e, W.checkFailed));
              }
            }, W.checkFailed)
          }
        >
          {W.check}
        </button>
      </div>
    </div>
  );
}
