// The four summary cards and the debt ageing brackets; each filters the list.
import { bucketFigures, summaryCards, type Bucket, type Tab } from "./credit-logic";
import { LIST } from "./credit-texts";
import type { CreditAccount } from "./credit-types";

export function SummaryCards({ accounts, currency, onPick }: { accounts: readonly CreditAccount[]; currency: string; onPick: (tab: Tab) => void }) {
  return (
    <div className="vek-cb-cards">
      {summaryCards(accounts, currency).map((c) => (
        <button key={c.title} type="button" className={`vek-cb-card vek-cb-card-${c.key}`} onClick={() => onPick(c.key)}>
          <span className="vek-cb-card-title">{c.title}</span>
          <strong className="vek-cb-card-value">{c.value}</strong>
          <span className="vek-cb-card-detail">{c.detail}</span>
        </button>
      ))}
    </div>
  );
}

export function Ageing({ accounts, currency, bucket, onPick }: {
  accounts: readonly CreditAccount[];
  currency: string;
  bucket: Bucket | null;
  onPick: (bucket: Bucket | null) => void;
}) {
  return (
    <section className="vek-cb-ageing" aria-label={LIST.ageing}>
      <div className="vek-cb-ageing-head">
        <h2>{LIST.ageing}</h2>
        <span className="vek-muted">{LIST.ageingHint}</span>
        {bucket ? (
          <button type="button" className="vek-cb-linkish" onClick={() => onPick(null)}>
            {LIST.clearBucket}
          </button>
        ) : null}
      </div>
      <div className="vek-cb-buckets">
        {bucketFigures(accounts, currency).map((b) => (
          <button
            key={b.key}
            type="button"
            aria-pressed={bucket === b.key}
            className={`vek-cb-bucket vek-cb-bucket-${b.key}`}
            onClick={() => onPick(bucket === b.key ? null : b.key)}
          >
            <span className="vek-cb-bucket-label">
              {b.label} <em>{b.tag}</em>
            </span>
            <strong>{b.total}</strong>
            <span className="vek-muted">{b.count}</span>
          </button>
        ))}
      </div>
    </section>
  );
}
