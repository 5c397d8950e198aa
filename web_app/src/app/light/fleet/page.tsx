// The fleet page: how every till and cashier did over the last 7, 30 or 90
// days, the patterns the server finds worth a look and the cash variance at
// shift close. It only reads; the server works out every figure.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { isRecordAnswer, record, rows, shownAmount, shownCount, text } from "@web/lib/page-kit/answer";
import { businessId } from "@web/lib/page-kit/data";
import {
  cashierLine,
  FIRST_PERIOD,
  fleetCurrency,
  fleetPath,
  loadFailure,
  PERIODS,
  periodLabel,
  shiftsLine,
  TEXTS,
  tillLine,
  varianceText,
  type FleetPeriod,
  type FleetReport,
} from "./fleet-logic";
import "./fleet.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function FleetPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const [days, setDays] = useState<FleetPeriod>(FIRST_PERIOD);
  const report = usePageData<FleetReport>(token && scope ? fleetPath(days) : null, token, { scope, accept: isRecordAnswer });
  if (!token) return null;

  const base = (auth.session?.active_business as { base_currency?: string | null } | null | undefined)?.base_currency;
  const r = report.data === null ? null : record(report.data);
  const totals = record(r?.totals);
  const currency = fleetCurrency({ currency: text(r?.currency) }, base);
  const money = (minor: unknown) => shownAmount(minor, (m) => formatMoneyMinor(m, currency));

  return (
    <PageHeader title={TEXTS.title} subtitle={TEXTS.subtitle}>
      <div className="vek-fleet-periods" role="group" aria-label={TEXTS.period}>
        {PERIODS.map((d) => (
          <button key={d} type="button" className="vek-kit-tab" aria-pressed={days === d} onClick={() => setDays(d)}>
            {periodLabel(d)}
          </button>
        ))}
      </div>
      {report.error && report.isAuthError ? <LoadError error={report.error} isAuthError /> : null}
      {report.error && !report.isAuthError ? (
        <p role="alert" className="vek-fleet-error">
          {loadFailure(report.error)}
        </p>
      ) : null}
      {!r && report.isLoading ? <p className="vek-muted">{TEXTS.loading}</p> : null}
      {r ? (
        <>
          <dl className="vek-fleet-figures">
            <Figure label={TEXTS.revenue} value={money(totals.revenue_minor)} />
            <Figure label={TEXTS.sales} value={shownCount(totals.sales_count)} />
            <Figure label={TEXTS.tills} value={shownCount(totals.tills)} />
            <Figure label={TEXTS.cashiers} value={shownCount(totals.cashiers)} />
          </dl>
          {rows(r.anomalies).length > 0 ? (
            <section className="vek-fleet-card vek-fleet-look" aria-label={TEXTS.worthALook}>
              <h2>{TEXTS.worthALook}</h2>
              <ul>
                {rows(r.anomalies).map((a, i) => (
                  <li key={`${a.user_id}-${a.kind}-${i}`}>{a.message}</li>
                ))}
              </ul>
              <p className="vek-muted">{TEXTS.patterns}</p>
            </section>
          ) : null}
          <section className="vek-fleet-card" aria-label={TEXTS.tills}>
            <h2>{TEXTS.tills}</h2>
            {rows(r.tills).length === 0 ? (
              <p className="vek-muted">{TEXTS.noTills}</p>
            ) : (
              <ul className="vek-fleet-rows">
                {rows(r.tills).map((t) => (
                  <Row key={t.money_location_id} name={t.label} line={tillLine(t)} amount={money(t.revenue_minor)} />
                ))}
              </ul>
            )}
          </section>
          <section className="vek-fleet-card" aria-label={TEXTS.cashiers}>
            <h2>{TEXTS.cashiers}</h2>
            {rows(r.cashiers).length === 0 ? (
              <p className="vek-muted">{TEXTS.noCashiers}</p>
            ) : (
              <ul className="vek-fleet-rows">
                {rows(r.cashiers).map((c) => (
                  <Row key={c.user_id} name={c.operator_name} line={cashierLine(c)} amount={money(c.revenue_minor)} />
                ))}
              </ul>
            )}
          </section>
          {rows(r.cash_variance).length > 0 ? (
            <section className="vek-fleet-card" aria-label={TEXTS.variance}>
              <h2>{TEXTS.variance}</h2>
              <ul className="vek-fleet-rows">
                {rows(r.cash_variance).map((v) => (
                  <Row key={v.money_location_id} name={v.label} line={shiftsLine(v.shifts)} amount={shownAmount(v.variance_minor, (m) => varianceText(m, currency))} />
                ))}
              </ul>
            </section>
          ) : null}
        </>
      ) : null}
    </PageHeader>
  );
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div className="vek-fleet-figure">
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

function Row({ name, line, amount }: { name: string; line: string; amount: string }) {
  return (
    <li className="vek-fleet-row">
      <span className="vek-fleet-name">{name}</span>
      <span className="vek-muted">{line}</span>
      <span className="vek-fleet-amount">{amount}</span>
    </li>
  );
}
