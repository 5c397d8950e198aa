// The entries behind one statement line, beside the statements.
import { PageLink } from "@ui/shared/page-link";
import { pagePathFor } from "@ui/shared/server-paths";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { SidePanel } from "@web/lib/page-kit/side-panel";
import { drillCountText, drillEntryLine, money } from "./reports-logic";
import type { DrillEntry } from "./reports-types";

export const DRILL_EMPTY = "Nothing behind this figure in the period.";

export function DrillPanel({ account, path, name, rangeLabel, currency, onClose }: {
  account: PageAccount;
  path: string;
  name: string;
  rangeLabel: string;
  currency: string;
  onClose: () => void;
}) {
  const d = useBusinessData<{ entries?: DrillEntry[] }>(account, path);
  const entries = Array.isArray(d.data?.entries) ? d.data.entries : null;
  return (
    <SidePanel label={`Entries behind ${name}`} title={name} subtitle={rangeLabel} onClose={onClose} className="vek-rp-drill">
      {entries ? <div className="vek-muted">{drillCountText(entries.map((e) => e.amount_minor), currency)}</div> : null}
      {d.error && !entries ? <p className="vek-rp-bad">{d.error}</p> : null}
      {!entries ? (
        d.error ? null : <p className="vek-muted">Loading…</p>
      ) : entries.length === 0 ? (
        <p className="vek-muted">{DRILL_EMPTY}</p>
      ) : (
        <ul className="vek-plain vek-rp-entries">
          {entries.map((e) => {
            const body = (
              <>
                <span className="vek-rp-entry-main">
                  <span>{e.title}</span>
                  <small className="vek-muted">{drillEntryLine(e)}</small>
                </span>
                <span className="vek-num">{money(e.amount_minor, currency)}</span>
              </>
            );
            return (
              <li key={e.source_id}>
                {e.href ? (
                  <PageLink className="vek-rp-entry" href={pagePathFor(e.href)}>
                    {body}
                  </PageLink>
                ) : (
                  <div className="vek-rp-entry">{body}</div>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </SidePanel>
  );
}
