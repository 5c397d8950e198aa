// One supplier's statement: every bill, payment and credit with the running
// balance, newest first, and its printout.
import { useState } from "react";
import { apiRequest } from "@ui/api";
import { buildDocumentHtml } from "@ui/printable/document";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { useQueryParams } from "@ui/shared/router-hooks";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { BUSINESS_PATH, useBusinessData, type BusinessRecord } from "@web/lib/page-kit/data";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { openPreparedPrint, PRINT_WINDOW_BLOCKED } from "@web/lib/page-kit/prepared-print";
import { headingOf, screenRows, statementDocument, statementPath, summaryLine, TEXT, type Statement } from "./statement-logic";
import "../bill-pages.css";

// `supplier` names the statement for as long as the address holds it; it is no hand-off key.
export const ENTRY_KEYS = [] as const;

export default function StatementPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const supplier = useQueryParams().get("supplier")?.trim() || null;
  const answer = useBusinessData<Statement>(auth, statementPath(supplier));
  const business = useBusinessData<BusinessRecord>(auth, BUSINESS_PATH);
  const [error, setError] = useState<string | null>(null);
  if (!auth.token) return null;
  const data = supplier ? answer.data : null;
  const name = headingOf(data, supplier);

  const print = () => {
    if (!data) return;
    setError(null);
    const win = openPreparedPrint(TEXT.preparing);
    if (!win) {
      setError(PRINT_WINDOW_BLOCKED);
      return;
    }
    const shown = data;
    void apiRequest<BusinessRecord>(BUSINESS_PATH)
      .catch(() => business.data)
      .then((b) => win.show(buildDocumentHtml(statementDocument(shown, name, b ?? null))));
  };

  return (
    <PageHeader title={name} subtitle={summaryLine(data ?? null)} actions={data ? [{ label: TEXT.print, icon: "print" as const, onClick: print }] : []}>
      <PageLink href="/light/bills/ageing" className="vek-bp-back">
        {TEXT.back}
      </PageLink>
      {supplier ? <LoadError error={answer.error} isAuthError={answer.isAuthError} onRetry={answer.reload} stale={!!data} what={TEXT.loadWhat} /> : null}
      <PageMessages error={error} notice={null} />
      {data ? (
        <div className="vek-bp-scroll">
          <table className="vek-bp-table" aria-label={TEXT.heading}>
            <thead>
              <tr>
                {TEXT.columns.map((c, i) => (
                  <th key={c} className={i >= 3 ? "vek-bp-n" : undefined}>
                    {c}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {screenRows(data).map((r, i) => (
                <tr key={i}>
                  {r.map((v, j) => (
                    <td key={j} className={j >= 3 ? "vek-bp-n" : undefined}>
                      {v}
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      ) : null}
    </PageHeader>
  );
}
