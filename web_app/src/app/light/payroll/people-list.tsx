// "On the payroll": each person with their pay and due state, and for active
// people the extras, advance-or-loan and one-off panels (one open at a time).
import { memo, useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import { relativeTimeText } from "@web/lib/page-helpers";
import { PANEL_BUTTONS, type PanelKind } from "./extras-logic";
import { ExtrasPanel, OneOffPanel } from "./person-panels";
import { PAGE, personAmount, personDue, personLine, type PayrollPerson } from "./payroll-logic";
import { AdvancePanel } from "./recoveries";

type Send = (body: unknown, done: string, failed?: string) => Promise<boolean>;

export interface PeopleActions {
  onAdd: () => void;
  saveExtras: Send;
  addRecovery: Send;
  addOneOff: Send;
}

// Drawn again only when its people, currency or actions change: with two
// thousand people a redraw is most of a run's opening.
export const PeopleList = memo(function PeopleList({ employees, currency, actions }: {
  employees: PayrollPerson[];
  currency: string;
  actions: PeopleActions;
}) {
  const { onAdd, saveExtras, addRecovery, addOneOff } = actions;
  const [panel, setPanel] = useState<{ id: string; kind: PanelKind } | null>(null);
  const close = (ok: boolean) => {
    if (ok) setPanel(null);
    return ok;
  };
  return (
    <section className="vek-pr-section" aria-label={PAGE.onPayroll}>
      <div className="vek-pr-section-head">
        <h2>{PAGE.onPayroll}</h2>
        {employees.length > 0 ? (
          <button type="button" onClick={onAdd}>
            {PAGE.addSomebody}
          </button>
        ) : null}
      </div>
      {employees.length === 0 ? (
        <div className="vek-pr-empty">
          <strong>{PAGE.emptyTitle}</strong>
          <p>{PAGE.emptyDetail}</p>
          <button type="button" className="vek-primary" onClick={onAdd}>
            {PAGE.addSomebody}
          </button>
        </div>
      ) : (
        <ul className="vek-pr-people">
          {employees.map((p) => {
            const open = panel?.id === p.id ? panel.kind : null;
            return (
              <li key={p.id} className={p.due_state === "overdue" ? "vek-pr-owed" : undefined}>
                <div>
                  <strong>{p.full_name}</strong>
                  <div className="vek-muted">{personLine(p)}</div>
                </div>
                <span className="vek-num">{personAmount(p)}</span>
                <span className="vek-pr-due">{personDue(p, (t) => relativeTimeText(t))}</span>
                {p.is_active ? (
                  <span className="vek-pr-row-actions">
                    {PANEL_BUTTONS.map(([kind, word]) => (
                      <button key={kind} type="button" aria-expanded={open === kind} onClick={() => setPanel(open === kind ? null : { id: p.id, kind })}>
                        {word}
                      </button>
                    ))}
                    <PageLink href={`/light/people/${encodeURIComponent(p.id)}`}>{PAGE.theirFile}</PageLink>
                  </span>
                ) : (
                  <span />
                )}
                {open === "extras" ? <ExtrasPanel person={p} currency={currency} onSave={(body, done, failed) => saveExtras(body, done, failed).then(close)} /> : null}
                {open === "recovery" ? <AdvancePanel person={p} currency={currency} onRecord={(body, done) => addRecovery(body, done).then(close)} /> : null}
                {open === "oneoff" ? <OneOffPanel person={p} currency={currency} onAdd={(body, done, failed) => addOneOff(body, done, failed).then(close)} /> : null}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
});
