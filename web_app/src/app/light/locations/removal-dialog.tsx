// "Remove {label}": what removing would do, asked of the server first, then
// the move of what is left and the delete or archive, after a tick.
import { useEffect, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { runWrite } from "@web/lib/page-kit/write";
import { removalPlan, removeLocation } from "./api";
import {
  historyLines, mayRemove, moneyToMove, outcomeText, preselectedTarget, REMOVAL_TEXTS as T, removeBody, removeButton, removeTitle,
  targetLabel, tickText, type MoneyRail, type RemovalPlan,
} from "./locations-logic";

export function RemovalDialog({ location, onClose, onRemoved }: { location: MoneyRail; onClose: () => void; onRemoved: () => void }) {
  const [plan, setPlan] = useState<RemovalPlan | null>(null);
  const [planFailed, setPlanFailed] = useState(false);
  const [target, setTarget] = useState<string | null>(null);
  const [ticked, setTicked] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    removalPlan(location.id).then(
      (p) => {
        if (!live) return;
        setPlan(p);
        setTarget(preselectedTarget(p));
      },
      () => live && setPlanFailed(true),
    );
    return () => {
      live = false;
    };
  }, [location.id]);

  const amount = plan ? formatMoneyMinor(plan.balance_minor, plan.location.currency) : "";
  const go = async () => {
    if (!plan || busy) return;
    setBusy(true);
    setError(null);
    const done = await runWrite(() => removeLocation(location.id, removeBody(plan, target)), { failed: T.failed });
    setBusy(false);
    if (done.kind === "failed") setError(done.error);
    else onRemoved();
  };

  return (
    <ModalDialog title={removeTitle(location.label)} onClose={onClose}>
      {planFailed ? <p role="alert" className="vek-loc-error">{T.planFailed}</p> : null}
      {!plan && !planFailed ? <p className="vek-muted">{T.checking}</p> : null}
      {plan ? (
        <div className="vek-loc-removal">
          <h3>{T.step1}</h3>
          {!plan.needs_transfer ? (
            <p>{T.nothingToMove}</p>
          ) : (
            <>
              <p>{moneyToMove(amount)}</p>
              {plan.targets.length === 0 ? (
                <p>{T.noTargets}</p>
              ) : (
                <div role="radiogroup" aria-label={T.step1}>
                  {plan.targets.map((t) => (
                    <label key={t.id} className="vek-loc-target">
                      <input type="radio" name="target" checked={target === t.id} onChange={() => setTarget(t.id)} /> {targetLabel(t)}
                    </label>
                  ))}
                </div>
              )}
            </>
          )}
          <h3>{T.step2}</h3>
          <p>{outcomeText(plan)}</p>
          {historyLines(plan).length > 0 ? (
            <ul className="vek-loc-history">
              {historyLines(plan).map((line) => (
                <li key={line}>{line}</li>
              ))}
            </ul>
          ) : null}
          {plan.blockers.map((b) => (
            <p key={b} className="vek-loc-error">
              {b}
            </p>
          ))}
          {plan.can_proceed ? (
            <label className="vek-loc-switch">
              <input type="checkbox" checked={ticked} onChange={(e) => setTicked(e.target.checked)} /> {tickText(plan, amount)}
            </label>
          ) : null}
          {error ? (
            <p role="alert" className="vek-loc-error">
              {error}
            </p>
          ) : null}
          <div className="vek-loc-actions">
            <button type="button" onClick={onClose}>
              Cancel
            </button>
            <button type="button" className="vek-loc-danger" disabled={busy || !mayRemove(plan, ticked, target)} onClick={() => void go()}>
              {busy ? T.working : removeButton(plan)}
            </button>
          </div>
        </div>
      ) : null}
    </ModalDialog>
  );
}
