// One statement as a table: sections, headings, lines that open their
// entries, totals and results, with the change against the comparison. Only
// the rows in view are drawn, so a statement of thousands of lines stays quick.
import { contextMenuProps } from "@ui/shared/menus";
import { useCopy } from "./copy-failed";
import { useRowWindow } from "@web/lib/page-kit/row-window";
import { changeCell, money, percentOf, type Row } from "./reports-logic";

export const ROW_PX = 32;

export interface StatementTableProps {
  caption: string;
  hint?: string;
  rows: readonly Row[];
  currency: string;
  amountLabel: string;
  comparisonLabel: string;
  tab: string;
  // "% of revenue" column when given
  revenue?: number | null;
  onOpen: (code: string, name: string) => void;
}

export function StatementTable({ caption, hint, rows, currency, amountLabel, comparisonLabel, tab, revenue = null, onOpen }: StatementTableProps) {
  const { onScroll, first, last, padTop, padBottom } = useRowWindow(rows.length, ROW_PX);
  const cols = revenue === null ? 4 : 5;
  return (
    <section className="vek-rp-statement" aria-label={caption}>
      <div className="vek-rp-statement-head">
        <h3>{caption}</h3>
        {hint ? <span className="vek-muted">{hint}</span> : null}
      </div>
      <div className="vek-rp-scroll" onScroll={onScroll}>
        <table className="vek-rp-table">
          <thead>
            <tr>
              <th>Line</th>
              <th className="vek-num">{amountLabel}</th>
              {revenue !== null ? <th className="vek-num">% of revenue</th> : null}
              <th className="vek-num">{comparisonLabel}</th>
              <th className="vek-num">Change</th>
            </tr>
          </thead>
          <tbody>
            {padTop > 0 ? <tr aria-hidden="true" style={{ height: padTop }} /> : null}
            {rows.slice(first, last).map((r, i) => (
              <StatementRow key={first + i} row={r} cols={cols} currency={currency} revenue={revenue} tab={tab} onOpen={onOpen} />
            ))}
            {padBottom > 0 ? <tr aria-hidden="true" style={{ height: padBottom }} /> : null}
          </tbody>
        </table>
      </div>
    </section>
  );
}

function StatementRow({ row, cols, currency, revenue, tab, onOpen }: { row: Row; cols: number; currency: string; revenue: number | null; tab: string; onOpen: (code: string, name: string) => void }) {
  const copy = useCopy();
  if (row.kind === "section" || row.kind === "group") {
    return (
      <tr className={row.kind === "section" ? "vek-rp-section" : "vek-rp-group"}>
        <td colSpan={cols}>{row.label}</td>
      </tr>
    );
  }
  const [name, now, prev, goodUp, result] = row.kind === "line" ? [row.line.name, row.line.amount_minor, row.line.previous_amount_minor, row.goodUp, false] : [row.label, row.amount, row.previous, row.goodUp, !!row.result];
  const change = changeCell(now, prev, currency, goodUp);
  const drill = row.kind === "line" ? row.drill : null;
  const open = drill ? () => onOpen(drill, name) : undefined;
  const menu =
    row.kind === "line"
      ? contextMenuProps(
          [
            ...(open ? [{ kind: "item" as const, label: "Show the entries behind it", onSelect: open }] : []),
            { kind: "item" as const, label: "Copy amount", onSelect: () => copy(money(now, currency)) },
            { kind: "item" as const, label: "Copy line", onSelect: () => copy(`${name}\t${tab}\t${money(now, currency)}`) },
          ],
          name,
        )
      : {};
  return (
    <tr
      className={`${row.kind === "total" ? (result ? "vek-rp-result" : "vek-rp-total") : "vek-rp-line"}${open ? " vek-rp-open" : ""}`}
      tabIndex={open ? 0 : undefined}
      onClick={open}
      onKeyDown={open ? (e) => e.key === "Enter" && open() : undefined}
      {...menu}
    >
      <td title={name}>{name}</td>
      <td className="vek-num">{money(now, currency)}</td>
      {revenue !== null ? <td className="vek-num">{`${percentOf(now, revenue)}${result && revenue !== 0 ? " margin" : ""}`}</td> : null}
      <td className="vek-num">{money(prev, currency)}</td>
      <td className={`vek-num${change.tone ? ` vek-rp-${change.tone}` : ""}`}>
        {change.text}
        {change.percent ? <span className="vek-rp-pct"> {change.percent}</span> : null}
      </td>
    </tr>
  );
}
