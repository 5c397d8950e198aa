// The classes page: the projects, branches and grants entries are tagged
// with, how much is filed against each, and adding, editing or retiring one.
import { useState } from "react";
import type { WriteAnswer } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId, listOf } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { runWrite } from "@web/lib/page-kit/write";
import { createClass, editClass, setClassActive } from "./api";
import { ClassRow } from "./class-row";
import {
  canSave,
  classBody,
  countText,
  EMPTY_BODY,
  EMPTY_TITLE,
  FAILED,
  inactiveToggleText,
  INTRO,
  openSuggestions,
  SUBTITLE,
  SUGGESTIONS_NOTE,
  SUGGESTIONS_PATH,
  suggestionsHeading,
  TITLE,
  UNUSED_ADVICE,
  unusedText,
  USAGE_PATH,
  type ClassUsage,
} from "./classes-logic";
import { PAGE } from "./classes-texts";
import "./classes.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

// The classes page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function ClassesPage() {
  const auth = useAuthSession();
  const token = auth.token;
  const scope = businessId(auth);
  const base = ((auth.session?.active_business ?? null) as { base_currency?: string } | null)?.base_currency || "UGX";
  const usage = usePageData<unknown>(token ? USAGE_PATH : null, token, { scope });
  const suggested = usePageData<unknown>(token ? SUGGESTIONS_PATH : null, token, { scope });
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const [busy, setBusy] = useState<string | null>(null);
  const [showInactive, setShowInactive] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();

  if (!token) return null;
  const classes = listOf<ClassUsage>(usage.data);
  const active = classes.filter((c) => c.is_active);
  const inactive = classes.filter((c) => !c.is_active);
  const unused = unusedText(classes);
  const suggestions = openSuggestions(listOf<unknown>(suggested.data), classes);

  // One write at a time; the page's error and notice lines are cleared first.
  const write = async (key: string, send: () => Promise<WriteAnswer<unknown>>, failed: string): Promise<boolean> => {
    if (busy) return false;
    setBusy(key);
    setError(null);
    showNotice(null);
    const done = await runWrite(send, { failed });
    setBusy(null);
    if (done.kind === "failed") {
      setError(done.error);
      return false;
    }
    if (done.kind === "queued" && done.notice) showNotice(done.notice);
    usage.reload();
    suggested.reload();
    return true;
  };

  const add = async () => {
    if (!canSave(name)) return;
    if (await write("add", () => createClass(classBody(name, description)), FAILED.create)) {
      setName("");
      setDescription("");
    }
  };
  const addKeys = (e: React.KeyboardEvent) => {
    if (e.key === "Enter") {
      e.preventDefault();
      void add();
    }
  };
  const shown = showInactive ? [...active, ...inactive] : active;

  return (
    <PageHeader title={TITLE} subtitle={SUBTITLE}>
      <LoadError error={usage.error} isAuthError={usage.isAuthError} onRetry={usage.reload} stale={usage.data !== null} what={PAGE.loadWhat} />
      <section className="vek-cl-intro">
        <span className="vek-cl-eyebrow">{INTRO.eyebrow}</span>
        <h2>{INTRO.heading}</h2>
        <p>{INTRO.body}</p>
        {unused ? (
          <p className="vek-cl-unused">
            <strong>{unused}</strong> {UNUSED_ADVICE}
          </p>
        ) : null}
      </section>
      <section className="vek-cl-add" aria-label={PAGE.addHeading}>
        <h2>{PAGE.addHeading}</h2>
        <div className="vek-row vek-wrap">
          <input aria-label={PAGE.className} placeholder={PAGE.namePlaceholder} value={name} onChange={(e) => setName(e.target.value)} onKeyDown={addKeys} />
          <input
            aria-label={PAGE.covers}
            placeholder={PAGE.covers}
            value={description}
            onChange={(e) => setDescription(e.target.value)}
            onKeyDown={addKeys}
          />
          <button type="button" className="vek-primary" disabled={!canSave(name) || busy !== null} onClick={() => void add()}>
            {busy === "add" ? PAGE.adding : PAGE.addClass}
          </button>
        </div>
        {suggestions.length > 0 ? (
          <div className="vek-cl-suggest">
            <span className="vek-muted">{suggestionsHeading(classes.length > 0)}</span>
            <div className="vek-row vek-wrap">
              {suggestions.map((s) => (
                <button key={s} type="button" disabled={busy !== null} onClick={() => void write(`s:${s}`, () => createClass({ name: s, description: null }), FAILED.suggestion)}>
                  {busy === `s:${s}` ? PAGE.adding : PAGE.suggestion(s)}
                </button>
              ))}
            </div>
            <span className="vek-muted">{SUGGESTIONS_NOTE}</span>
          </div>
        ) : null}
      </section>
      {error ? (
        <p role="alert" className="vek-cl-error">
          {error}
        </p>
      ) : null}
      <NoticeLine notice={notice} faded={faded} className="vek-notice" />
      <section className="vek-cl-list" aria-label={PAGE.list}>
        <div className="vek-row vek-between">
          <h2>{countText(active.length)}</h2>
          {inactive.length > 0 ? (
            <button type="button" onClick={() => setShowInactive((v) => !v)}>
              {inactiveToggleText(inactive.length, showInactive)}
            </button>
          ) : null}
        </div>
        {usage.data === null && usage.isLoading ? (
          <p className="vek-muted">{PAGE.loading}</p>
        ) : classes.length === 0 && !usage.error ? (
          <div className="vek-cl-empty">
            <strong>{EMPTY_TITLE}</strong>
            <p>{EMPTY_BODY}</p>
          </div>
        ) : (
          <ul className="vek-cl-rows">
            {shown.map((c) => (
              <ClassRow
                key={c.id}
                c={c}
                base={base}
                busy={busy !== null}
                onSave={(body) => write(`e:${c.id}`, () => editClass(c.id, classBody(body.name, body.description)), FAILED.update)}
                onActive={(on) => void write(`a:${c.id}`, () => setClassActive(c.id, on), FAILED.update)}
              />
            ))}
          </ul>
        )}
      </section>
    </PageHeader>
  );
}
