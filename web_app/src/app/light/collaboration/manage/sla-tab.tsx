// SLA & Turnaround: four whole-day targets from 1 to 60. The page starts from
// the usual targets and takes the server's once they arrive.
import { useState, type FormEvent } from "react";
import { runWrite } from "@web/lib/page-kit/write";
import { saveSla } from "./api";
import type { SlaPolicy } from "./collab-types";
import { SLA, SLA_DEFAULTS, SLA_FIELDS, SLA_MAX, slaDays, slaInBounds, failureText } from "./collab-settings-logic";

interface Props {
  loaded: SlaPolicy | null;
  done: (text: string) => void;
  fail: (text: string) => void;
}

type SlaTexts = Record<keyof SlaPolicy, string>;
const textsOf = (sla: SlaPolicy): SlaTexts => ({
  owner_approval_days: String(sla.owner_approval_days),
  accountant_review_days: String(sla.accountant_review_days),
  evidence_request_days: String(sla.evidence_request_days),
  follow_up_days: String(sla.follow_up_days),
});

export function SlaTab({ loaded, done, fail }: Props) {
  // the fields keep what is typed; the 1-day floor applies when it is saved
  const [typed, setTyped] = useState<{ base: SlaPolicy | null; texts: SlaTexts } | null>(null);
  const [saving, setSaving] = useState(false);
  const texts = typed && typed.base === loaded ? typed.texts : textsOf(loaded ?? SLA_DEFAULTS);
  const sla: SlaPolicy = {
    owner_approval_days: slaDays(texts.owner_approval_days),
    accountant_review_days: slaDays(texts.accountant_review_days),
    evidence_request_days: slaDays(texts.evidence_request_days),
    follow_up_days: slaDays(texts.follow_up_days),
  };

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
              max={SLA_MAX}
              step={1}
              value={texts[f.key]}
              onChange={(e) => setTyped({ base: loaded, texts: { ...texts, [f.key]: e.target.value } })}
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
