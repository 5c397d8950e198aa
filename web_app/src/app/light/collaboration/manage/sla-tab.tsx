// SLA & Turnaround: four whole-day targets from 1 to 60. The page starts from
// the usual targets and takes the server's once they arrive.
import { useState, type FormEvent } from "react";
import { runWrite } from "@web/lib/page-kit/write";
import { saveSla } from "./api";
import type { SlaPolicy } from "./collab-types";
import { SLA, SLA_DEFAULTS, SLA_FIELDS, SLA_MAX, SLA_MIN, slaDays, slaInBounds, failureText } from "./collab-settings-logic";

interface Props {
  loaded: SlaPolicy | null;
  done: (text: string) => void;
  fail: (text: string) => void;
}

export function SlaTab({ loaded, done, fail }: Props) {
  const [typed, setTyped] = useState<{ base: SlaPolicy | null; sla: SlaPolicy } | null>(null);
  const [saving, setSaving] = useState(false);
  const sla = typed && typed.base === loaded ? typed.sla : (loaded ?? SLA_DEFAULTS);

  const submit = async (e: FormEvent<HTMLFormElement>) => {
    e.preventDefault();
    // A value past 60 stays in its field for the bounds to point at.
    if (!e.currentTarget.checkValidity() || !slaInBounds(sla)) {
      e.currentTarget.reportValidity();
      return;
    }
    setSaving(true);
    const out = await runWrite(() => saveSla(sla), { failed: SLA.failed });
    setSaving(false);
    if (out.kind === "failed") fail(failureText(out.error, SLA.failed));
    else done(SLA.saved);
  };

  return (
    <section className="vek-cs-card" aria-label={SLA.title}>
      <h2>{SLA.title}</h2>
      <p className="vek-muted">{SLA.subtitle}</p>
      <p>{SLA.help}</p>
      <form className="vek-cs-sla" onSubmit={(e) => void submit(e)}>
        {SLA_FIELDS.map((f) => (
          <div key={f.key} className="vek-cs-field">
            <label htmlFor={`vek-cs-${f.key}`}>{f.label}</label>
            <input
              id={`vek-cs-${f.key}`}
              aria-describedby={`vek-cs-${f.key}-help`}
              type="number"
              inputMode="numeric"
              min={SLA_MIN}
              max={SLA_MAX}
              step={1}
              value={sla[f.key]}
              onChange={(e) => setTyped({ base: loaded, sla: { ...sla, [f.key]: slaDays(e.target.value) } })}
            />
            <small id={`vek-cs-${f.key}-help`} className="vek-muted">
              {f.help}
            </small>
          </div>
        ))}
        <div>
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? SLA.saving : SLA.save}
          </button>
        </div>
      </form>
    </section>
  );
}
