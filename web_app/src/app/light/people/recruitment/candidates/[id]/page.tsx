// One candidate: where they came from, the steps, their CV and answers, their
// details, notes, and hiring them onto the staff.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { useRouteParams } from "@ui/shared/router-hooks";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { relativeTimeText } from "@web/lib/page-helpers";
import { useBusinessData } from "@web/lib/page-kit/data";
import { MoneyInput } from "@web/lib/page-kit/money-input";
import { readMoney } from "@web/lib/page-kit/money";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { CANDIDATES_PATH, H, MOVE_FAILED, candidateHref, noteBody, roleHref, stageWord } from "../../hiring-logic";
import { MessageDialog } from "../../message-dialog";
import { RejectDialog } from "../../reject-dialog";
import { Stars } from "../../stars";
import { TagEditor } from "../../tag-editor";
import {
  C, STEPS, backText, detailsBody, flaggedText, headerLine, otherApplicationText, rejectedText, stepLabel, stepReached, telLink, type CandidateAnswer,
} from "./candidate-logic";
import { CvView } from "./cv-view";
import { HireForm } from "./hire-form";
import { HiringPanel } from "./hiring-panel";
import { amountInputText } from "@web/lib/page-helpers";
import "../../hiring.css";

// The candidate page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function CandidatePage() {
  const auth = useAuthSession({ requireBusiness: true });
  const params = useRouteParams();
  const id = params.id || decodeURIComponent(window.location.pathname.split("/").pop() ?? "");
  const page = useBusinessData<CandidateAnswer>(auth, auth.session ? `/hr/hiring/candidates/${encodeURIComponent(id)}` : null);
  const known = useBusinessData<{ tags?: string[] }>(auth, auth.session ? CANDIDATES_PATH : null);
  const [rejecting, setRejecting] = useState(false);
  const [messaging, setMessaging] = useState(false);
  const [busy, setBusy] = useState(false);
  const [note, setNote] = useState("");
  const [details, setDetails] = useState({ fullName: "", phone: "", email: "", note: "", roleId: "", pay: "" });
  const [detailsFor, setDetailsFor] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  const data = page.data;
  const c = data?.candidate ?? null;
  // the details form starts from each candidate's answer once
  if (c && detailsFor !== c.id) {
    setDetailsFor(c.id);
    setDetails({
      fullName: c.full_name, phone: c.phone ?? "", email: c.email ?? "", note: c.note ?? "", roleId: c.job_opening_id ?? "",
      pay: c.expected_pay_minor === null ? "" : amountInputText(c.expected_pay_minor, c.currency),
    });
  }

  if (!auth.token) return null;
  const say = (text: string | null, failed: string | null) => {
    setError(failed);
    setNotice(text);
  };
  const send = async (path: string, method: "POST" | "PATCH", body: unknown, done: string | null, failed: string) => {
    setBusy(true);
    const out = await runWrite(() => pageWrite(path, { method, body, queue: "never" }), { failed });
    setBusy(false);
    if (out.kind === "failed") {
      say(null, out.error);
      return false;
    }
    say(done, null);
    page.reload();
    return true;
  };
  const base = `/hr/hiring/candidates/${encodeURIComponent(id)}`;
  const patch = (body: Record<string, unknown>, done: string | null) => send(base, "PATCH", body, done, C.failed);

  const addNote = async () => {
    const body = noteBody(note);
    if (!body) return;
    if (await send(`/hr/candidates/${encodeURIComponent(id)}/events`, "POST", body, null, C.failed)) setNote("");
  };

  const hired = c?.stage === "hired" || Boolean(c?.employee_id);
  const pay = readMoney(details.pay, c?.currency ?? "UGX");
  const payBad = details.pay.trim() !== "" && !pay.valid;
  return (
    <PageHeader title={c?.full_name ?? "…"} subtitle={c ? headerLine(c, relativeTimeText(c.applied_at)) : undefined}>
      <PeopleTabStrip current="/light/people/recruitment" />
      {c ? (
        <div className="vek-hiring-back">
          <PageLink href={c.job_opening_id ? roleHref(c.job_opening_id) : "/light/people/recruitment"}>{backText(c)}</PageLink>
        </div>
      ) : null}
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={data !== null} what={C.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {c && data ? (
        <>
          <div className="vek-hiring-card vek-hiring-actions">
            <Stars value={c.rating} disabled={busy} onChange={(rating) => void patch({ rating }, null)} />
            <TagEditor tags={c.tags} known={known.data?.tags ?? []} disabled={busy} onChange={(tags) => void patch({ tags }, null)} />
            {c.phone ? <a href={telLink(c.phone)}>{C.call}</a> : null}
            {c.whatsapp_url ? (
              <a href={c.whatsapp_url} target="_blank" rel="noopener noreferrer">
                {C.whatsapp}
              </a>
            ) : null}
            <button type="button" onClick={() => setMessaging(true)}>
              {H.message}
            </button>
            {c.employee_id ? <PageLink href={`/light/people/${encodeURIComponent(c.employee_id)}`}>{C.staffFile}</PageLink> : <a href="#hire-now">{C.hireNow}</a>}
          </div>
          <div className="vek-hiring-card">
            <div className="vek-hiring-steps">
              {STEPS.map((s, i) => (
                <button
                  key={s}
                  type="button"
                  className="vek-hiring-step"
                  aria-pressed={stepReached(c.stage, s)}
                  disabled={hired || busy}
                  onClick={() => c.stage !== s && void send(`${base}/move`, "POST", { stage: s }, `${stageWord(s)}.`, MOVE_FAILED)}
                >
                  {stepLabel(i)}
                </button>
              ))}
              {c.stage !== "rejected" && !hired ? (
                <button type="button" onClick={() => setRejecting(true)}>
                  {C.notThisTime}
                </button>
              ) : null}
              {c.stage === "rejected" ? <span className="vek-hiring-chip">{rejectedText(c.rejected_reason)}</span> : null}
              <label className="vek-kit-field">
                <input type="checkbox" checked={c.in_pool} disabled={busy} onChange={(e) => void patch({ in_pool: e.target.checked }, e.target.checked ? C.inPool : C.outOfPool)} />
                {C.pool}
              </label>
            </div>
            {flaggedText(c.knockout) ? <p className="vek-hiring-flag">{flaggedText(c.knockout)}</p> : null}
            {data.other_applications.length > 0 ? (
              <p>
                {C.alsoApplied}{" "}
                {data.other_applications.map((o, i) => (
                  <span key={o.id}>
                    {i > 0 ? ", " : ""}
                    <PageLink href={candidateHref(o.id)}>{otherApplicationText(o)}</PageLink>
                  </span>
                ))}
              </p>
            ) : null}
          </div>
          <div className="vek-hiring-cols">
            <div>
              <section className="vek-hiring-card" aria-label={C.cv}>
                <h2>{C.cv}</h2>
                {c.has_cv ? <CvView key={c.id} candidateId={c.id} fileName={c.cv_file_name} /> : <p className="vek-muted">{C.noCv}</p>}
              </section>
              {c.answers.length > 0 ? (
                <section className="vek-hiring-card" aria-label={C.answers}>
                  <h2>{C.answers}</h2>
                  <dl className="vek-hiring-facts">
                    {c.answers.map((a) => (
                      <div key={a.question} className={c.knockout.includes(a.question) ? "vek-hiring-flag" : undefined}>
                        <dt>{a.question}</dt>
                        <dd>{a.answer || "—"}</dd>
                      </div>
                    ))}
                  </dl>
                </section>
              ) : null}
              {c.cover_note ? (
                <section className="vek-hiring-card" aria-label={C.note}>
                  <h2>{C.note}</h2>
                  <p>{c.cover_note}</p>
                </section>
              ) : null}
              <section className="vek-hiring-card" aria-label={C.activity}>
                <h2>{C.activity}</h2>
                <form
                  className="vek-hiring-actions"
                  onSubmit={(e) => {
                    e.preventDefault();
                    void addNote();
                  }}
                >
                  <input value={note} placeholder={C.notePlaceholder} aria-label={C.notePlaceholder} onChange={(e) => setNote(e.target.value)} style={{ flex: 1 }} />
                  <button type="submit" disabled={busy || noteBody(note) === null}>
                    {C.add}
                  </button>
                </form>
                <ul className="vek-hiring-activity">
                  {data.activity.map((a) => (
                    <li key={a.id}>
                      <strong>{a.title}</strong>
                      {a.detail ? <div>{a.detail}</div> : null}
                      <div className="vek-muted">{relativeTimeText(a.at)}</div>
                    </li>
                  ))}
                </ul>
              </section>
            </div>
            <div>
              <section className="vek-hiring-card" aria-label={C.details}>
                <h2>{C.details}</h2>
                <form
                  className="vek-hiring-facts"
                  onSubmit={(e) => {
                    e.preventDefault();
                    if (!payBad) void patch(detailsBody({ ...details, payMinor: pay.valid ? pay.minor : null }), C.detailsSaved);
                  }}
                >
                  <label>
                    {C.name}
                    <input value={details.fullName} onChange={(e) => setDetails({ ...details, fullName: e.target.value })} />
                  </label>
                  <label>
                    {C.role}
                    <select value={details.roleId} onChange={(e) => setDetails({ ...details, roleId: e.target.value })}>
                      <option value="">{C.noRole}</option>
                      {data.roles.map((r) => (
                        <option key={r.id} value={r.id}>
                          {r.title}
                        </option>
                      ))}
                    </select>
                  </label>
                  <label>
                    {C.phone}
                    <input value={details.phone} onChange={(e) => setDetails({ ...details, phone: e.target.value })} />
                  </label>
                  <label>
                    {C.email}
                    <input value={details.email} onChange={(e) => setDetails({ ...details, email: e.target.value })} />
                  </label>
                  <label>
                    {C.wants(c.currency)}
                    <MoneyInput label={C.wants(c.currency)} text={details.pay} currency={c.currency} onChange={(r) => setDetails({ ...details, pay: r.text })} />
                  </label>
                  <label>
                    {C.privateNote}
                    <textarea rows={3} value={details.note} onChange={(e) => setDetails({ ...details, note: e.target.value })} />
                  </label>
                  <button type="submit" disabled={busy || payBad}>
                    {C.saveDetails}
                  </button>
                </form>
              </section>
              <HiringPanel account={auth} candidateId={c.id} expectedPay={c.expected_pay_minor} />
              {!hired ? <HireForm c={c} onFailed={(e) => say(null, e)} /> : null}
            </div>
          </div>
        </>
      ) : null}
      {messaging && c ? (
        <MessageDialog
          account={auth}
          people={[c]}
          onClose={() => setMessaging(false)}
          onDone={(text) => {
            setMessaging(false);
            say(text, null);
            page.reload();
          }}
        />
      ) : null}
      {rejecting && c ? (
        <RejectDialog
          account={auth}
          candidates={[c]}
          onClose={() => setRejecting(false)}
          onDone={(text) => {
            setRejecting(false);
            say(text, null);
            page.reload();
          }}
        />
      ) : null}
    </PageHeader>
  );
}
