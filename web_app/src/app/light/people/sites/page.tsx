// The client sites people are put on: each site's details and clock-in
// location rule, and its posts with the shifts and people each needs.
import { useCallback, useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { PostDialog, SiteDialog } from "./site-forms";
import {
  coverHref,
  directoryPeople,
  DIRECTORY_PATH,
  headline,
  locationRule,
  needsText,
  postBody,
  postForm,
  postPath,
  postSaved,
  postsPath,
  readSites,
  shiftsLine,
  siteAdded,
  siteBody,
  siteForm,
  siteLine,
  sitePath,
  SITES_PATH,
  TEXT,
  type PostForm,
  type Site,
  type SiteForm,
} from "./sites-logic";
import "./sites.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

const ROUTE = "/light/people/sites";
export const ENTRY_KEYS = [] as const;

export default function SitesPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? SITES_PATH : null);
  const answer = useMemo(() => readSites(page.data), [page.data]);
  const runner = usePeopleActionRunner(page.reload);
  const [editing, setEditing] = useState<{ form: SiteForm; original: string } | null>(null);
  const [posting, setPosting] = useState<{ form: PostForm; title: string } | null>(null);
  const [showClosed, setShowClosed] = useState(false);
  const directory = useBusinessData<unknown>(auth, auth.session && editing ? DIRECTORY_PATH : null);
  const people = useMemo(() => directoryPeople(directory.data), [directory.data]);
  const add = useCallback(() => setEditing({ form: siteForm(null), original: "" }), []);
  usePageKeys({ onNew: add });
  if (!auth.token) return null;
  const answered = page.data !== null;
  const anyClosed = answer.sites.some((s) => !s.is_active);
  const shown = answer.sites.filter((s) => s.is_active || showClosed);
  const closeForms = () => {
    setEditing(null);
    setPosting(null);
    runner.setError(null);
  };

  const saveSite = async (f: SiteForm) => {
    const body = siteBody(f);
    const done = f.id
      ? await runner.run("site", () => pageWrite(sitePath(f.id!), { method: "PATCH", body, queue: "never" }), TEXT.siteSaved)
      : await runner.run("site", () => pageWrite(SITES_PATH, { method: "POST", body, queue: "never" }), siteAdded(body.name));
    if (done !== null) closeForms();
  };
  const toggleOpen = async (f: SiteForm) => {
    if (!f.id) return;
    const done = await runner.run("site", () => pageWrite(sitePath(f.id!), { method: "PATCH", body: { is_active: !f.isActive }, queue: "never" }), TEXT.siteSaved);
    if (done !== null) closeForms();
  };
  const savePost = async (f: PostForm) => {
    const body = postBody(f);
    const send = () => (f.id ? pageWrite(postPath(f.id), { method: "PATCH", body, queue: "never" }) : pageWrite(postsPath(f.siteId), { method: "POST", body, queue: "never" }));
    if ((await runner.run("post", send, postSaved(body.name))) !== null) closeForms();
  };
  const closePost = async (f: PostForm) => {
    if (!f.id) return;
    const done = await runner.run("post", () => pageWrite(postPath(f.id!), { method: "PATCH", body: { is_active: false }, queue: "never" }), TEXT.postClosed);
    if (done !== null) closeForms();
  };

  const editSite = (s: Site) => setEditing({ form: siteForm(s), original: s.name });

  return (
    <PageHeader title={TEXT.title} subtitle={answered ? headline(answer.sites) : TEXT.detailNone} actions={[{ label: TEXT.newSite, icon: "plus", primary: true, onClick: add }]}>
      <PeopleTabStrip current={ROUTE} />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={TEXT.loadWhat} />
      {runner.error && !editing && !posting ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      {answered && answer.sites.length === 0 ? (
        <div className="vek-site-empty">
          <h2>{TEXT.emptyTitle}</h2>
          <p className="vek-muted">{TEXT.emptyDetail}</p>
          <button type="button" className="vek-primary" onClick={add}>
            {TEXT.emptyAdd}
          </button>
        </div>
      ) : null}
      {answered && anyClosed ? (
        <div className="vek-row">
          <button type="button" onClick={() => setShowClosed((x) => !x)}>
            {showClosed ? TEXT.hideClosed : TEXT.showClosed}
          </button>
        </div>
      ) : null}
      <ul className="vek-site-list" aria-label={TEXT.title}>
        {shown.map((s) => (
          <li key={s.id} className={s.is_active ? "vek-site-card" : "vek-site-card vek-site-closed"} aria-label={s.name}>
            <div className="vek-site-top">
              <div className="vek-site-main">
                <h2>{s.name}</h2>
                <p className="vek-muted">{siteLine(s)}</p>
                <p className="vek-site-rule">{locationRule(s)}</p>
              </div>
              <div className="vek-row vek-site-actions">
                <PageLink className="vek-kit-button" href={coverHref(s.id)}>
                  {TEXT.cover}
                </PageLink>
                <button type="button" disabled={runner.busy !== null} onClick={() => editSite(s)}>
                  {TEXT.edit}
                </button>
                <button type="button" disabled={runner.busy !== null || !s.is_active} onClick={() => setPosting({ form: postForm(s.id, null), title: TEXT.addPost })}>
                  {TEXT.addPost}
                </button>
              </div>
            </div>
            {s.posts.length === 0 ? (
              <p className="vek-muted">{TEXT.noPosts}</p>
            ) : (
              <ul className="vek-site-posts" aria-label={`Posts at ${s.name}`}>
                {s.posts.map((p) => (
                  <li key={p.id}>
                    <div className="vek-site-main">
                      <strong>{p.name}</strong>
                      {p.required_credential_type ? <span className="vek-site-needs"> {needsText(answer.credentialTypes, p.required_credential_type)}</span> : null}
                      <p className="vek-muted">{shiftsLine(p)}</p>
                    </div>
                    <button type="button" aria-label={`${TEXT.edit} ${p.name}`} disabled={runner.busy !== null} onClick={() => setPosting({ form: postForm(s.id, p), title: `${TEXT.edit} ${p.name}` })}>
                      {TEXT.edit}
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </li>
        ))}
      </ul>
      {editing ? (
        <SiteDialog
          start={editing.form}
          original={editing.original}
          customers={answer.customers}
          people={people}
          busy={runner.busy !== null}
          error={runner.error}
          onClose={closeForms}
          onSave={(f) => void saveSite(f)}
          onToggleOpen={(f) => void toggleOpen(f)}
        />
      ) : null}
      {posting ? (
        <PostDialog
          start={posting.form}
          title={posting.title}
          types={answer.credentialTypes}
          busy={runner.busy !== null}
          error={runner.error}
          onClose={closeForms}
          onSave={(f) => void savePost(f)}
          onClosePost={(f) => void closePost(f)}
        />
      ) : null}
    </PageHeader>
  );
}
