// Whether EFRIS is on, and the steps before the first fiscal invoice.
import { saveSettings, registerGoods } from "./api";
import type { SectionProps } from "./act";
import { goodsText, statusState, whereText } from "./efris-logic";
import { READY, STATUS } from "./efris-texts";
import type { EfrisStatus, ReadinessStep } from "./efris-types";

export function StatusSection({ status, busy, act }: SectionProps & { status: EfrisStatus }) {
  const state = statusState(status);
  const toggle = () =>
    void act("enabled", () => saveSettings({ enabled: !status.enabled }), STATUS.failed, () => (status.enabled ? STATUS.nowOff : STATUS.nowOn));
  return (
    <section className="vek-ef-card" aria-label={STATUS.heading}>
      <h2>{STATUS.heading}</h2>
      <p className="vek-ef-state">
        <strong>{state.label}</strong>
      </p>
      <p>{state.detail}</p>
      {status.enabled ? <p className="vek-muted vek-ef-where">{whereText(status)}</p> : null}
      {status.enabled && status.is_production ? (
        <p className="vek-ef-production">
          <strong>{STATUS.production}</strong>
          {STATUS.productionDetail}
        </p>
      ) : null}
      <button type="button" className={status.enabled ? undefined : "vek-primary"} disabled={busy !== null} onClick={toggle}>
        {busy === "enabled" ? STATUS.saving : status.enabled ? STATUS.switchOff : STATUS.switchOn}
      </button>
    </section>
  );
}

export function ReadinessSection({ steps, busy, act }: SectionProps & { steps: ReadinessStep[] }) {
  const register = () => void act("goods", registerGoods, READY.failed, (a) => (a ? goodsText({ registered: a.registered, sent: a.sent, errors: a.errors ?? [] }) : null));
  return (
    <section className="vek-ef-card" aria-label={READY.heading}>
      <h2>{READY.heading}</h2>
      <ul className="vek-ef-steps">
        {steps.map((step) => (
          <li key={step.key} className={step.done ? "vek-ef-done" : undefined}>
            <span className="vek-ef-mark" aria-hidden="true">
              {step.done ? READY.done : READY.todo}
            </span>
            <div>
              <strong>{step.label}</strong>
              <span className="vek-muted">{step.detail}</span>
              {step.key === "goods_registered" && !step.done ? (
                <button type="button" disabled={busy !== null} onClick={register}>
                  {busy === "goods" ? READY.registering : READY.register}
                </button>
              ) : null}
            </div>
          </li>
        ))}
      </ul>
    </section>
  );
}
