// One role: its status and careers-page switch, the pipeline board or list,
// and the job ad; "new" writes a new role.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { copyText } from "@ui/shared/menus";
import { PageLink } from "@ui/shared/page-link";
import { navigate } from "@ui/shared/router";
import { useRouteParams } from "@ui/shared/router-hooks";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusiness, useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { NEEDS_CONNECTION, runWrite, pageWrite } from "@web/lib/page-kit/write";
import { MOVE_FAILED, ROLE_STATUS_WORDS, movedText, planMove, roleHref, type CandidateRow, type Stage } from "../../hiring-logic";
import { CandidatesTable } from "../../candidates-table";
import { Insights } from "../../insights";
import { RejectDialog } from "../../reject-dialog";
import { SharePanel } from "../../share-panel";
import { Board } from "./board";
import { JobAdForm, formOf, type RoleAd } from "./job-ad";
import { AD, DRAFT_PATH, ROLE, adBody, draftBody, newRoleChoices, pipelineTab, roleChoices, roleLine, withDraft, type AdForm, type DirectoryChoices } from "./role-logic";
import "../../hiring.css";
import { isRecordAnswer, rows } from "@web/lib/page-kit/answer";

// The role page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

interface RoleAnswer extends RoleAd {
  id: string;
  status: string;
  applicants: number;
  views: number;
  days_open: number;
  currency: string;
  url: string | null;
  careers_enabled: boolean;
  candidates: CandidateRow[];
  options: { departments: Array<{ id: string; name: string }>; branches?: Array<{ id: string; name: string }>; people?: Array<{ id: string; name: string }> };
}

type Tab = "Pipeline" | "Job ad" | "Share" | "Insights";

export default function RolePage() {
  const auth = useAuthSession({ requireBusiness: true });
  const params = useRouteParams();
  const id = params.id || decodeURIComponent(window.location.pathname.split("/").pop() ?? "");
  const isNew = id === "new";
  const page = useBusinessData<RoleAnswer>(auth, auth.session && !isNew ? `/hr/roles/${encodeURIComponent(id)}` : null, { accept: isRecordAnswer });
  const business = useBusiness(auth);
  // a new role's choices come from the staff sheet
  const directory = useBusinessData<DirectoryChoices>(auth, auth.session && isNew ? "/hr/directory" : null);
  const role = page.data;
  const currency = role?.currency ?? business.data?.base_currency ?? "UGX";
  const [tab, setTab] = useState<Tab>(isNew ? "Job ad" : "Pipeline");
  const [view, setView] = useState<"board" | "list">("board");
  const [form, setForm] = useState<AdForm>(() => formOf(null, currency));
  const [loadedFor, setLoadedFor] = useState<string | null>(null);
  const [rejecting, setRejecting] = useState<CandidateRow | null>(null);
  const [saving, setSaving] = useState(false);
  const [writing, setWriting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  // the job ad starts from each role's answer once
  if (role && loadedFor !== role.id) {
    setLoadedFor(role.id);
    setForm(formOf(role, role.currency));
  }

  if (!auth.token) return null;
  const say = (text: string | null, failed: string | null) => {
    setError(failed);
    setNotice(text);
  };

  const patch = async (body: Record<string, unknown>, done: string) => {
    const out = await runWrite(() => pageWrite(`/hr/roles/${encodeURIComponent(id)}`, { method: "PATCH", body, queue: "never" }), { failed: ROLE.saveFailed });
    if (out.kind === "failed") return say(null, out.error);
    say(done, null);
    page.reload();
  };

  const move = async (c: CandidateRow, to: Stage) => {
    const plan = planMove(c.stage, to, c.full_name);
    if (plan.kind === "none") return;
    if (plan.kind === "reject") return setRejecting(c);
    if (plan.kind === "hint") return say(plan.text, null);
    const out = await runWrite(() => pageWrite(`/hr/hiring/candidates/${encodeURIComponent(c.id)}/move`, { method: "POST", body: plan.body, queue: "never" }), { failed: MOVE_FAILED });
    if (out.kind === "failed") return say(null, out.error);
    say(movedText(c.full_name, to), null);
    page.reload();
  };

  const saveAd = async () => {
    setSaving(true);
    const body = adBody(form, currency, isNew);
    const out = await runWrite(
      () => pageWrite<{ id: string }>(isNew ? "/hr/roles" : `/hr/roles/${encodeURIComponent(id)}`, { method: isNew ? "POST" : "PATCH", body, queue: "never" }),
      { failed: ROLE.saveFailed },
    );
    setSaving(false);
    if (out.kind === "failed") return say(null, out.error);
    if (isNew) {
      if (out.data?.id) navigate(roleHref(out.data.id));
      return;
    }
    say(AD.saved, null);
    page.reload();
  };

  const writeAd = async (notes: string) => {
    if (writing) return;
    setWriting(true);
    const out = await runWrite(() => pageWrite<unknown>(DRAFT_PATH, { method: "POST", body: draftBody(form, notes), queue: "never" }), { failed: AD.draftFailed });
    setWriting(false);
    // the writer's own refusal is not shown: the ad's text says what happened
    if (out.kind === "failed") return say(null, out.error === NEEDS_CONNECTION ? out.error : AD.draftFailed);
    setForm((f) => withDraft(f, out.data));
    say(AD.drafted, null);
  };

  const title = isNew ? ROLE.newHeading : (role?.title ?? ROLE.loading);
  return (
    <PageHeader title={title} subtitle={role ? roleLine(role) : undefined}>
      <PeopleTabStrip current="/light/people/recruitment" />
      <div className="vek-hiring-back">
        <PageLink href={ROLE.backHref}>{ROLE.back}</PageLink>
      </div>
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={role !== null} what={ROLE.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {role ? (
        <div className="vek-hiring-card vek-hiring-actions">
          <label className="vek-kit-field">
            {ROLE.status}
            <select value={role.status} onChange={(e) => void patch({ status: e.target.value }, ROLE.statusSaved)}>
              {Object.entries(ROLE_STATUS_WORDS).map(([k, w]) => (
                <option key={k} value={k}>
                  {w}
                </option>
              ))}
            </select>
          </label>
          <label className="vek-kit-field">
            <input type="checkbox" checked={role.is_public} onChange={(e) => void patch({ is_public: e.target.checked }, e.target.checked ? ROLE.putOn : ROLE.takenOff)} />
            {ROLE.onCareers}
          </label>
          {role.is_public && role.careers_enabled && role.url ? (
            <>
              <button type="button" onClick={() => void copyText(role.url ?? "").then(() => say("Copied ✓", null))}>
                {ROLE.copyLink}
              </button>
              <a href={role.url} target="_blank" rel="noopener noreferrer">
                {ROLE.seeIt}
              </a>
            </>
          ) : !role.is_public ? (
            <span className="vek-muted">{ROLE.tickHint}</span>
          ) : (
            <span className="vek-muted">
              Switch on your careers page on <PageLink href={ROLE.backHref}>Hiring</PageLink> to get a link.
            </span>
          )}
        </div>
      ) : null}
      {!isNew && role ? (
        <div className="vek-kit-tabs vek-hiring-tabs" role="tablist" aria-label="Role">
          {(["Pipeline", "Job ad", "Share", "Insights"] as const).map((t) => (
            <button key={t} type="button" role="tab" className="vek-kit-tab" aria-selected={tab === t} onClick={() => setTab(t)}>
              {t === "Pipeline" ? pipelineTab(role?.applicants ?? 0) : t}
            </button>
          ))}
        </div>
      ) : null}
      {!isNew && tab === "Pipeline" && role ? (
        <>
          <div className="vek-kit-tabs vek-hiring-tabs" role="tablist" aria-label="View">
            <button type="button" role="tab" className="vek-kit-tab" aria-selected={view === "board"} onClick={() => setView("board")}>
              {ROLE.board}
            </button>
            <button type="button" role="tab" className="vek-kit-tab" aria-selected={view === "list"} onClick={() => setView("list")}>
              {ROLE.list}
            </button>
          </div>
          {view === "board" ? <Board rows={rows(role.candidates)} onMove={(c, to) => void move(c, to)} /> : <CandidatesTable account={auth} roles={null} roleId={role.id} onNotice={say} />}
        </>
      ) : null}
      {tab === "Job ad" && (isNew || role) ? (
        <JobAdForm form={form} setForm={setForm} currency={currency} choices={role ? roleChoices(role.options) : newRoleChoices(directory.data)} isNew={isNew} saving={saving} onSave={() => void saveAd()} writing={writing} onWrite={(n) => void writeAd(n)} />
      ) : null}
      {!isNew && role && tab === "Share" ? (
        role.is_public && role.careers_enabled ? (
          <div className="vek-hiring-card">
            <SharePanel account={auth} roleId={role.id} />
          </div>
        ) : !role.is_public ? (
          <p className="vek-muted">{ROLE.tickHintAbove}</p>
        ) : (
          <p className="vek-muted">
            Switch on your careers page on <PageLink href={ROLE.backHref}>Hiring</PageLink> first.
          </p>
        )
      ) : null}
      {!isNew && role && tab === "Insights" ? <Insights account={auth} roleId={role.id} /> : null}
      {rejecting ? (
        <RejectDialog
          account={auth}
          candidates={[rejecting]}
          onClose={() => setRejecting(null)}
          onDone={(text) => {
            setRejecting(null);
            say(text, null);
            page.reload();
          }}
        />
      ) : null}
    </PageHeader>
  );
}
