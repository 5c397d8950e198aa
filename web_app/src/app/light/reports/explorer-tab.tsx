// Money in and out grouped by a key the owner picks, sorted, with bars, a
// menu per row and its CSV.
import { useState } from "react";
import { contextMenuProps } from "@ui/shared/menus";
import { useCopy } from "./copy-failed";
import { downloadText } from "@web/lib/csv";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { money } from "./reports-logic";
import type { Explorer, ExplorerRow, Workspace } from "./reports-types";
import { askWendari } from "./reports-texts";
import {
  barWidth,
  EXPLORER,
  explorerCsv,
  explorerFileName,
  explorerPath,
  explorerQuestion,
  GROUPS,
  groupLabel,
  SIDES,
  sortable,
  SORTS,
  sortRows,
  type GroupKey,
  type SideKey,
  type SortKey,
} from "./trend-explorer-logic";

export function ExplorerTab({ account, ws, currency, classId }: { account: PageAccount; ws: Workspace | null; currency: string; classId: string | null }) {
  const [group, setGroup] = useState<GroupKey>("category");
  const [side, setSide] = useState<SideKey>("all");
  const [sort, setSort] = useState<SortKey>("biggest");
  // nothing is asked before the statements give the period: without it the answer is all-time
  const d = useBusinessData<Explorer>(account, ws ? explorerPath({ from: ws.period_start, to: ws.period_end, classId, group, side }) : null);
  const answer = d.data && Array.isArray(d.data.rows) ? d.data : null;
  const rows = answer ? sortRows(answer.rows, sort, group) : [];
  const largest = rows.reduce((m, r) => Math.max(m, r.in_minor, r.out_minor), 0);
  return (
    <div className="vek-rp-tab">
      <div className="vek-row vek-wrap">
        <label className="vek-kit-field">
          Group by
          <select value={group} onChange={(e) => setGroup(e.target.value as GroupKey)}>
            {GROUPS.map((g) => (
              <option key={g.key} value={g.key}>
                {g.label}
              </option>
            ))}
          </select>
        </label>
        <div className="vek-kit-tabs" role="group" aria-label="Direction">
          {SIDES.map((s) => (
            <button key={s.key} type="button" className="vek-kit-tab" aria-pressed={side === s.key} onClick={() => setSide(s.key)}>
              {s.label}
            </button>
          ))}
        </div>
        {sortable(group) ? (
          <select aria-label="Sort" value={sort} onChange={(e) => setSort(e.target.value as SortKey)}>
            {SORTS.map((s) => (
              <option key={s.key} value={s.key}>
                {s.label}
              </option>
            ))}
          </select>
        ) : null}
        {answer && rows.length > 0 ? (
          <button type="button" onClick={() => downloadText(explorerCsv(rows, group, currency), explorerFileName(group))}>
            CSV
          </button>
        ) : null}
      </div>
      {!answer ? (
        <p className={d.error ? "vek-rp-bad" : "vek-muted"}>{d.error ?? EXPLORER.adding}</p>
      ) : rows.length === 0 ? (
        <p className="vek-muted">{EXPLORER.empty}</p>
      ) : (
        <table className="vek-rp-table" aria-label="Explorer">
          <thead>
            <tr>
              <th>{groupLabel(group)}</th>
              <th className="vek-num">Money in</th>
              <th className="vek-num">Money out</th>
              <th className="vek-num">Net</th>
              <th className="vek-num">Entries</th>
              <th aria-label="Bars" />
            </tr>
          </thead>
          <tbody>
            {rows.map((r) => (
              <ExplorerLine key={r.key} row={r} group={group} currency={currency} largest={largest} />
            ))}
          </tbody>
          <tfoot>
            <tr className="vek-rp-total">
              <td>Total</td>
              <td className="vek-num">{money(answer.totals.in_minor, currency)}</td>
              <td className="vek-num">{money(answer.totals.out_minor, currency)}</td>
              <td className="vek-num">{money(answer.totals.in_minor - answer.totals.out_minor, currency)}</td>
              <td className="vek-num">{answer.totals.count}</td>
              <td />
            </tr>
          </tfoot>
        </table>
      )}
      {answer && answer.unconverted_count > 0 ? <p className="vek-muted">{EXPLORER.unconverted(answer.unconverted_count)}</p> : null}
      <p className="vek-muted">{EXPLORER.transfers}</p>
    </div>
  );
}

function ExplorerLine({ row, group, currency, largest }: { row: ExplorerRow; group: GroupKey; currency: string; largest: number }) {
  const copy = useCopy();
  const menu = contextMenuProps(
    [
      { kind: "item", label: "Ask Wendari about it", onSelect: () => askWendari(explorerQuestion(row, group, currency)) },
      {
        kind: "item",
        label: "Copy line",
        onSelect: () => copy([row.label, money(row.in_minor, currency), money(row.out_minor, currency), money(row.net_minor, currency), String(row.count)].join("\t")),
      },
    ],
    row.label,
  );
  return (
    <tr {...menu}>
      <td>{row.label}</td>
      <td className="vek-num">{money(row.in_minor, currency)}</td>
      <td className="vek-num">{money(row.out_minor, currency)}</td>
      <td className={`vek-num${row.net_minor < 0 ? " vek-rp-bad" : ""}`}>{money(row.net_minor, currency)}</td>
      <td className="vek-num">{row.count}</td>
      <td className="vek-rp-bars" aria-hidden="true">
        <span className="vek-rp-in" style={{ width: `${barWidth(row.in_minor, largest)}%` }} />
        <span className="vek-rp-out" style={{ width: `${barWidth(row.out_minor, largest)}%` }} />
      </td>
    </tr>
  );
}
