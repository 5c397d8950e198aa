// The Operations section's self-service preview: what a chosen person sees in
// their own workspace.
import { useId, useState } from "react";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { C } from "./console-logic";
import { SELF_SERVICE, readSelfService, selfServicePath } from "./console-operations-logic";
import type { HrEmployee } from "./hr-logic";
import "./hr-console-a.css";

export function SelfServicePreview({ account, people }: { account: PageAccount; people: readonly HrEmployee[] }) {
  const id = useId();
  const [picked, setPicked] = useState("");
  // a person the department scope has left out is no longer shown
  const chosen = people.some((p) => p.id === picked) ? picked : "";
  const page = useBusinessData<unknown>(account, chosen ? selfServicePath(chosen) : null);
  const view = page.data ? readSelfService(page.data) : null;
  return (
    <section className="vek-hrc-self" aria-label={SELF_SERVICE.title}>
      <h3>{SELF_SERVICE.title}</h3>
      <p className="vek-muted">{SELF_SERVICE.intro}</p>
      <div className="vek-hrc-field">
        <label htmlFor={id}>{SELF_SERVICE.pick}</label>
        <select id={id} value={chosen} onChange={(e) => setPicked(e.target.value)}>
          <option value="">{C.selectEmployee}</option>
          {people.map((p) => (
            <option key={p.id} value={p.id}>
              {p.full_name}
            </option>
          ))}
        </select>
      </div>
      {!chosen ? null : !view ? (
        page.error ? (
          <p role="alert" className="vek-danger">
            {SELF_SERVICE.failed}
          </p>
        ) : (
          <p className="vek-muted">{SELF_SERVICE.loading}</p>
        )
      ) : (
        <div className="vek-hrc-self-card">
          <strong>{view.name}</strong>
          <span className="vek-muted">{view.line}</span>
          {view.balances.length === 0 ? (
            <p className="vek-muted">{SELF_SERVICE.noBalances}</p>
          ) : (
            <ul className="vek-hrc-self-balances">
              {view.balances.map((b) => (
                <li key={b}>{b}</li>
              ))}
            </ul>
          )}
          <dl className="vek-hrc-self-counts">
            {view.counts.map((c) => (
              <div key={c.label}>
                <dt>{c.label}</dt>
                <dd>{c.value}</dd>
              </div>
            ))}
          </dl>
        </div>
      )}
    </section>
  );
}
