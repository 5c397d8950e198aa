// The approvals tab: the people and payroll pages' approval threads with
// open tasks, and one thread's tasks and comments.
import { useState } from "react";
import { getWebToken } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { usePageData } from "@web/lib/page-frame/page-data";
import { relativeTimeText, shortDateTime } from "@web/lib/page-helpers";
import { runWrite } from "@web/lib/page-kit/write";
import { approvalComment, approvalResolve, MODULE_THREADS_PATH } from "./api";
import { APPROVALS } from "./collab-texts";
import { approvalBase, approvalResolvable, canPost, MIN_THREAD_COMMENT, personName } from "./collab-logic";
import type { ApprovalThreadRow, ApprovalThreadView } from "./collab-types";

export function ApprovalsTab() {
  const list = usePageData<ApprovalThreadRow[]>(MODULE_THREADS_PATH, getWebToken());
  const [open, setOpen] = useState<ApprovalThreadRow | null>(null);
  const rows = Array.isArray(list.data) ? list.data : [];
  return (
    <section className="vek-co-card">
      <header className="vek-co-cardhead">
        <span>
          <p className="vek-co-eyebrow">{APPROVALS.title}</p>
          <h2>{APPROVALS.heading}</h2>
          <p className="vek-muted">{APPROVALS.detail}</p>
        </span>
        <span>
          <PageLink href="/light/people">{APPROVALS.openPeople}</PageLink>
          <PageLink href="/light/payroll">{APPROVALS.openPay}</PageLink>
        </span>
      </header>
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={list.data !== null} what="the approval threads" />
      {list.data === null && list.isLoading ? <p role="status" className="vek-muted">{APPROVALS.loading}</p> : null}
      {list.data !== null && rows.length === 0 ? (
        <div className="vek-co-empty">
          <h2>{APPROVALS.emptyTitle}</h2>
          <p>{APPROVALS.emptyDetail}</p>
          <span>
            <PageLink href="/light/people">{APPROVALS.goPeople}</PageLink>
            <PageLink href="/light/payroll">{APPROVALS.goPay}</PageLink>
          </span>
        </div>
      ) : null}
      <ul className="vek-co-members" aria-label={APPROVALS.heading}>
        {rows.map((t) => (
          <li key={t.thread_id}>
            <span className="vek-co-who">
              <strong>{t.title}</strong>
              <small className="vek-muted">{APPROVALS.line(t.open_task_count, t.comment_count, relativeTimeText(t.created_at))}</small>
            </span>
            <button type="button" onClick={() => setOpen(t)}>{APPROVALS.openThread}</button>
          </li>
        ))}
      </ul>
      {open ? <ApprovalThreadDialog row={open} onClose={() => setOpen(null)} onChanged={list.reload} /> : null}
    </section>
  );
}

function ApprovalThreadDialog({ row, onClose, onChanged }: { row: ApprovalThreadRow; onClose: () => void; onChanged: () => void }) {
  const base = approvalBase(row.module_type, row.record_id);
  const thread = usePageData<ApprovalThreadView>(base ? `${base}/comments` : null, getWebToken());
  const [text, setText] = useState("");
  const [busy, setBusy] = useState(false);
  const [line, setLine] = useState<{ text: string; error: boolean } | null>(null);
  const data = thread.data;
  const resolvable = approvalResolvable(row.module_type);

  const after = (out: { kind: string; error?: string; notice?: string }, done: string) => {
    if (out.kind === "failed") return setLine({ text: out.error ?? "", error: true });
    setLine({ text: out.kind === "queued" ? (out.notice ?? done) : done, error: false });
    thread.reload();
    onChanged();
  };
  const post = async () => {
    if (!base || !canPost(text, MIN_THREAD_COMMENT)) return;
    setBusy(true);
    const out = await runWrite(() => approvalComment(base, text.trim()), { failed: APPROVALS.commentFailed });
    setBusy(false);
    if (out.kind !== "failed") setText("");
    after(out, APPROVALS.posted);
  };
  const resolve = async (taskId: string) => {
    if (!base) return;
    setBusy(true);
    const out = await runWrite(() => approvalResolve(base, taskId), { failed: APPROVALS.resolveFailed });
    setBusy(false);
    after(out, APPROVALS.resolved);
  };

  return (
    <ModalDialog title={row.title} onClose={onClose} wide>
      <div className="vek-co-dialog vek-co-thread">
        {line ? <p role={line.error ? "alert" : "status"} className={line.error ? "vek-danger" : "vek-muted"}>{line.text}</p> : null}
        <LoadError error={thread.error} isAuthError={thread.isAuthError} onRetry={thread.reload} stale={data !== null} what="this thread" />
        {!data && thread.isLoading ? <p role="status" className="vek-muted">{APPROVALS.threadLoading}</p> : null}
        {data ? (
          <>
            <h3>{APPROVALS.tasks(data.tasks.length)}</h3>
            <ul className="vek-co-thread-tasks">
              {data.tasks.map((k) => (
                <li key={k.id}>
                  <span>{k.title}</span>
                  {resolvable && k.status !== "resolved" ? (
                    <button type="button" disabled={busy} onClick={() => void resolve(k.id)}>{APPROVALS.resolve}</button>
                  ) : (
                    <small className="vek-muted">{k.status}</small>
                  )}
                </li>
              ))}
            </ul>
            <h3>{APPROVALS.comments(data.comments.length)}</h3>
            <ul className="vek-co-history">
              {data.comments.map((c) => (
                <li key={c.id}>
                  <strong>{personName(c.author)}</strong> <small className="vek-muted">{shortDateTime(c.created_at)}</small>
                  <br />
                  {c.body}
                </li>
              ))}
            </ul>
            <div className="vek-co-newcomment">
              <textarea aria-label={APPROVALS.addComment} placeholder={APPROVALS.addComment} rows={2} value={text} onChange={(e) => setText(e.target.value)} />
              <button type="button" disabled={busy || !canPost(text, MIN_THREAD_COMMENT)} onClick={() => void post()}>{APPROVALS.comment}</button>
            </div>
          </>
        ) : null}
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>{APPROVALS.close}</button>
        </footer>
      </div>
    </ModalDialog>
  );
}
