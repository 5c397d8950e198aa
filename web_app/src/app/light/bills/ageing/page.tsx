// The creditors' ageing: each supplier's unpaid bills by how long past due.
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { apiFileRequest, saveBlob } from "@web/lib/page-kit/api-file";
import { useBusinessData } from "@web/lib/page-kit/data";
import {
  AGEING_CSV_PATH,
  AGEING_PATH,
  ageingFileName,
  amountOf,
  billsLine,
  bucketTone,
  cellText,
  statementHref,
  TEXT,
  totalLabel,
  type Ageing,
} from "./ageing-logic";
import "../bill-pages.css";

export const ENTRY_KEYS = [] as const;

// A failed answer saves nothing.
async function downloadCsv() {
  try {
    const res = await apiFileRequest(AGEING_CSV_PATH);
    if (!res.ok) return;
    saveBlob(await res.blob(), ageingFileName(new Date()));
  } catch {
    // no connection: nothing to save
  }
}

export default function AgeingPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const answer = useBusinessData<Ageing>(auth, AGEING_PATH);
  if (!auth.token) return null;
  const data = answer.data;
  const buckets = data?.buckets ?? [];
  const rows = data?.suppliers ?? [];
  const totals = data?.totals ?? [];

  return (
    <PageHeader title={TEXT.heading} subtitle={TEXT.lead} actions={[{ label: TEXT.download, icon: "download" as const, onClick: () => void downloadCsv() }]}>
      <PageLink href="/light/bills" className="vek-bp-back">
        {TEXT.back}
      </PageLink>
      <LoadError error={answer.error} isAuthError={answer.isAuthError} onRetry={answer.reload} stale={!!data} what={TEXT.loadWhat} />
      {!data ? null : rows.length === 0 ? (
        <section className="vek-bp-empty">
          <h2>{TEXT.emptyTitle}</h2>
          <p className="vek-muted">{TEXT.emptyDetail}</p>
        </section>
      ) : (
        <div className="vek-bp-scroll">
          <table className="vek-bp-table">
            <thead>
              <tr>
                <th>{TEXT.supplier}</th>
                {buckets.map((b) => (
                  <th key={b.key} className="vek-bp-n">
                    {b.label}
                  </th>
                ))}
                <th className="vek-bp-n">{TEXT.total}</th>
              </tr>
            </thead>
            <tbody>
              {rows.map((r) => (
                <tr key={`${r.supplier_name}\u0000${r.currency}`}>
                  <td>
                    <PageLink href={statementHref(r.supplier_name)}>{r.supplier_name}</PageLink>
                    <div className="vek-muted vek-bp-small">{billsLine(r)}</div>
                  </td>
                  {buckets.map((b) => (
                    <td key={b.key} className={`vek-bp-n${amountOf(r, b.key) === 0 ? "" : ` vek-bp-${bucketTone(b.key)}`}`}>
                      {cellText(r, b.key, r.currency)}
                    </td>
                  ))}
                  <td className="vek-bp-n">{cellText(r, "total", r.currency)}</td>
                </tr>
              ))}
            </tbody>
            <tfoot>
              {totals.map((t) => {
                const currency = String(t.currency ?? "");
                return (
                  <tr key={currency}>
                    <th scope="row">{totalLabel(currency, totals.length)}</th>
                    {buckets.map((b) => (
                      <td key={b.key} className="vek-bp-n">
                        {cellText(t, b.key, currency)}
                      </td>
                    ))}
                    <td className="vek-bp-n">{cellText(t, "total", currency)}</td>
                  </tr>
                );
              })}
            </tfoot>
          </table>
        </div>
      )}
    </PageHeader>
  );
}
