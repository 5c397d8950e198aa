// What everybody has left: a row a person and kind of leave.
import { balanceCells, BALANCE_COLUMNS, TEXT, typeLabel, type Balance } from "./leave-logic";

export function BalancesTable({ balances, currency }: { balances: readonly Balance[]; currency: string | null }) {
  if (balances.length === 0) return <p className="vek-muted">{TEXT.noBalance}</p>;
  return (
    <div className="vek-leave-table-box">
      <table className="vek-leave-table">
        <thead>
          <tr>
            {BALANCE_COLUMNS.map((c) => (
              <th key={c} scope="col">
                {c}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {balances.map((b) => {
            const c = balanceCells(b, currency);
            return (
              <tr key={`${b.employee_id}|${b.leave_type}`}>
                <th scope="row">{b.employee_name}</th>
                <td>{typeLabel(b.leave_type)}</td>
                <td>{c.thisYear}</td>
                <td>{c.earned}</td>
                <td title={c.lostHint ?? undefined}>{c.carried}</td>
                <td>{c.taken}</td>
                <td>{c.left}</td>
                <td>{c.worth}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
