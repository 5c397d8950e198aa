// The connection test: three checks, shown as they came back.
import { useState } from "react";
import { runCheck } from "./api";
import type { SectionProps } from "./act";
import { lastTestedText } from "./efris-logic";
import { CONNECTION } from "./efris-texts";
import type { Check, EfrisStatus } from "./efris-types";

export function ConnectionSection({ status, busy, act }: SectionProps & { status: EfrisStatus }) {
  const [checks, setChecks] = useState<Check[] | null>(null);
  const test = () =>
    void act("check", runCheck, CONNECTION.failed, (a) => {
      setChecks(a?.checks ?? []);
      return null;
    });
  return (
    <section className="vek-ef-card" aria-label={CONNECTION.heading}>
      <h2>{CONNECTION.heading}</h2>
      <p className="vek-muted">{CONNECTION.intro}</p>
      <button type="button" disabled={busy !== null} onClick={test}>
        {busy === "check" ? CONNECTION.checking : CONNECTION.test}
      </button>
      {checks ? (
        <ul className="vek-ef-checks">
          {checks.map((c) => (
            <li key={c.name} className={c.ok ? "vek-ef-done" : "vek-ef-failed"}>
              <span className="vek-ef-mark" aria-hidden="true">
                {c.ok ? CONNECTION.ok : CONNECTION.bad}
              </span>
              <div>
                <span>
                  <strong>{c.name}</strong>
                  {c.interface && c.interface !== "—" ? <span className="vek-muted"> {c.interface}</span> : null}
                </span>
                <span>{c.detail}</span>
                {c.hint ? <span className="vek-muted">{c.hint}</span> : null}
              </div>
            </li>
          ))}
        </ul>
      ) : status.last_check ? (
        <p className="vek-muted">{lastTestedText(status.last_check)}</p>
      ) : null}
    </section>
  );
}
