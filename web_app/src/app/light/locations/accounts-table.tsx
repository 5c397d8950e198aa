// The locations of the chosen kind as a table; a row's editor opens under it.
import { Fragment } from "react";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { LocationEditor } from "./location-editor";
import { baseLine, COLUMNS, kindLine, kindOf, lastActivity, TEXTS, topCategory, type MoneyRail } from "./locations-logic";

interface Props {
  rows: MoneyRail[];
  base: string;
  stale: boolean;
  openId: string | null;
  onOpen: (id: string | null) => void;
  onDone: () => void;
  onReload: () => void;
  onNotice: (text: string) => void;
}

export function AccountsTable({ rows, base, stale, openId, onOpen, onDone, onReload, onNotice }: Props) {
  return (
    <table className="vek-loc-table">
      <thead>
        <tr>
          {COLUMNS.map((c, i) => (
            <th key={i} scope="col">
              {c}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((l) => {
          const open = openId === l.id;
          const money = (minor: number) => formatMoneyMinor(minor, l.currency);
          const approx = baseLine(l, base, stale);
          return (
            <Fragment key={l.id}>
              <tr className={open ? "vek-loc-open" : undefined} onClick={() => onOpen(open ? null : l.id)}>
                <td>
                  <span aria-hidden="true" className={`vek-loc-icon vek-loc-kind-${l.type}`}>{kindOf(l.type)?.icon ?? "•"}</span> <strong>{l.label}</strong>{" "}
                  <span className="vek-muted">{l.health.status_label}</span>
                  {l.is_active ? null : <span className="vek-loc-badge">{TEXTS.inactive}</span>}
                </td>
                <td>{kindLine(l)}</td>
                <td className="vek-loc-num">
                  {money(l.balance_minor)}
                  {approx ? <small className="vek-muted">{approx}</small> : null}
                </td>
                <td className="vek-loc-num">{money(l.health.total_in_minor)}</td>
                <td className="vek-loc-num">{money(l.health.total_out_minor)}</td>
                <td className="vek-loc-num">{l.health.transaction_count}</td>
                <td>{lastActivity(l.health)}</td>
                <td>{topCategory(l.health)}</td>
                <td>
                  <button
                    type="button"
                    aria-expanded={open}
                    aria-label={`${open ? TEXTS.close : TEXTS.edit} ${l.label}`}
                    onClick={(e) => {
                      e.stopPropagation();
                      onOpen(open ? null : l.id);
                    }}
                  >
                    {open ? TEXTS.close : TEXTS.edit}
                  </button>
                </td>
              </tr>
              {open ? (
                <tr className="vek-loc-editor-row">
                  <td colSpan={COLUMNS.length}>
                    <LocationEditor location={l} onDone={onDone} onReload={onReload} onNotice={onNotice} />
                  </td>
                </tr>
              ) : null}
            </Fragment>
          );
        })}
      </tbody>
    </table>
  );
}
