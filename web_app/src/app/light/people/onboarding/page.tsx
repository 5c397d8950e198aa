// Joining and leaving: who is settling in and who is on the way out, their
// steps, and the checklists written once for everybody after.
import { useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { ChecklistDialog, GiveDialog } from "./checklist-dialogs";
import {
  J, ONBOARDING_PATH, emptyChecklist, formOfTemplate, headingText, personLine, progressPercent, readOnboarding, stepDue, templateLine, type ChecklistForm, type Person,
} from "./onboarding-logic";
import "./onboarding.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

function PersonCard({ p, leaving, busy, tick }: { p: Person; leaving: boolean; busy: boolean; tick: (id: string, done: boolean) => void }) {
  return (
    <li className="vek-join-person" aria-label={p.employee_name}>
      <header>
        <div>
          <strong>{p.employee_name}</strong>
          <div className="vek-muted">{personLine(p, leaving)}</div>
        </div>
        <span>{`${p.done_count}/${p.total_count}`}</span>
      </header>
      <div className="vek-join-bar" aria-hidden="true">
        <span style={{ width: `${progressPercent(p)}%` }} />
      </div>
      {leaving && p.steps.length === 0 ? <p className="vek-muted">{J.noSteps}</p> : null}
      <ul>
        {p.steps.map((s) => (
          <li key={s.id}>
            <label>
              <input type="checkbox" checked={s.status === "completed"} disabled={busy} onChange={(e) => tick(s.id, e.target.checked)} /> {s.title}
              {stepDue(s) ? <span className="vek-muted"> {stepDue(s)}</span> : null}
            </label>
          </li>
        ))}
      </ul>
    </li>
  );
}

export default function OnboardingPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? ONBOARDING_PATH : null);
  const o = useMemo(() => readOnboarding(page.data), [page.data]);
  const [editing, setEditing] = useState<ChecklistForm | null>(null);
  const [giving, setGiving] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();

  if (!auth.token) return null;
  const answered = page.data !== null;
  const done = (text: string) => {
    setEditing(null);
    setGiving(false);
    setError(null);
    setNotice(text);
    page.reload();
  };
  const tick = async (id: string, completed: boolean) => {
    setBusy(true);
    const out = await runWrite(() => pageWrite(`/hr/checklist-items/${encodeURIComponent(id)}`, { method: "PATCH", body: { status: completed ? "completed" : "pending" }, queue: "never" }), { failed: J.tickFailed });
    setBusy(false);
    if (out.kind === "failed") return setError(out.error);
    setError(null);
    page.reload();
  };

  return (
    <PageHeader
      title={J.title}
      subtitle={answered ? headingText(o) : J.quiet}
      actions={[
        { label: J.newChecklist, icon: "plus", primary: true, onClick: () => setEditing(emptyChecklist()) },
        { label: J.hiring, href: J.hiringHref },
      ]}
    >
      <PeopleTabStrip current="/light/people/onboarding" />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={J.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {!answered ? (
        page.error ? null : <p className="vek-muted">{J.loading}</p>
      ) : (
        <div className="vek-join">
          {o.summary.using_defaults ? (
            <div className="vek-join-card vek-join-defaults">
              <p>{J.defaults}</p>
              <button type="button" onClick={() => setEditing(emptyChecklist())}>
                {J.writeOwn}
              </button>
            </div>
          ) : null}
          <section className="vek-join-card" aria-label={J.settling}>
            <header className="vek-join-head">
              <h2>{J.settling}</h2>
              {o.employees.length > 0 ? (
                <button type="button" onClick={() => setGiving(true)}>
                  {J.give}
                </button>
              ) : null}
            </header>
            {o.joining.length === 0 ? (
              <div className="vek-join-empty">
                <strong>{J.nobodyJoining}</strong>
                <p className="vek-muted">{J.nobodyJoiningText}</p>
              </div>
            ) : (
              <ul className="vek-join-people">
                {o.joining.map((p) => (
                  <PersonCard key={p.employee_id} p={p} leaving={false} busy={busy} tick={(id, d) => void tick(id, d)} />
                ))}
              </ul>
            )}
          </section>
          <section className="vek-join-card" aria-label={J.leaving}>
            <h2>{J.leaving}</h2>
            {o.leaving.length === 0 ? (
              <div className="vek-join-empty">
                <strong>{J.nobodyLeaving}</strong>
                <p className="vek-muted">{J.nobodyLeavingText}</p>
              </div>
            ) : (
              <ul className="vek-join-people">
                {o.leaving.map((p) => (
                  <PersonCard key={p.employee_id} p={p} leaving busy={busy} tick={(id, d) => void tick(id, d)} />
                ))}
              </ul>
            )}
          </section>
          <section className="vek-join-card" aria-label={J.yours}>
            <h2>{J.yours}</h2>
            {o.templates.length === 0 ? <p className="vek-muted">{J.noneWritten}</p> : null}
            <ul className="vek-join-templates">
              {o.templates.map((t) => (
                <li key={t.id}>
                  <div>
                    <strong>{t.name}</strong>
                    <div className="vek-muted">{templateLine(t, o.job_roles)}</div>
                  </div>
                  <button type="button" onClick={() => setEditing(formOfTemplate(t))}>
                    {J.edit}
                  </button>
                </li>
              ))}
            </ul>
          </section>
        </div>
      )}
      {editing ? <ChecklistDialog start={editing} roles={o.job_roles} onClose={() => setEditing(null)} onDone={done} /> : null}
      {giving ? <GiveDialog people={o.employees} onClose={() => setGiving(false)} onDone={done} /> : null}
    </PageHeader>
  );
}
