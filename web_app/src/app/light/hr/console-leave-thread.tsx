// The Operations section's leave queue: each waiting request can open its
// discussion thread, read the comments and add one.
import { useState, type FormEvent } from "react";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { consoleDate } from "./console-logic";
import { THREAD, commentBody, commentPath, readThread, threadPath, type ThreadComment } from "./console-operations-logic";
import { requestLines, type LeaveRequest } from "./hr-logic";
import "./hr-console-a.css";

export function LeaveQueue({ account, requests }: { account: PageAccount; requests: readonly LeaveRequest[] }) {
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const toggle = (id: string) =>
    setOpen((s) => {
      const next = new Set(s);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  return (
    <section aria-label={THREAD.queue}>
      <h3>{THREAD.queue}</h3>
      {requests.length === 0 ? (
        <p className="vek-muted">{THREAD.none}</p>
      ) : (
        <ul className="vek-hr-list">
          {requests.map((l) => {
            const [title, detail] = requestLines({ kind: "leave", row: l });
            const shown = open.has(l.id);
            return (
              <li key={l.id} className="vek-hrc-thread-row" aria-label={`${l.employee_name ?? ""} · ${title}`}>
                <div className="vek-hr-row">
                  <span className="vek-hrc-stack-cell">
                    <strong>
                      {l.employee_name} · {title}
                    </strong>
                    <small className="vek-muted">{detail}</small>
                  </span>
                  <button type="button" aria-expanded={shown} onClick={() => toggle(l.id)}>
                    {shown ? THREAD.close : THREAD.discuss}
                  </button>
                </div>
                {shown ? <LeaveThread account={account} leaveId={l.id} /> : null}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}

function LeaveThread({ account, leaveId }: { account: PageAccount; leaveId: string }) {
  const page = useBusinessData<unknown>(account, threadPath(leaveId));
  const [posted, setPosted] = useState<ThreadComment[] | null>(null);
  const [typed, setTyped] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const comments = posted ?? (page.data ? readThread(page.data) : null);

  const post = async (e: FormEvent) => {
    e.preventDefault();
    const body = commentBody(typed);
    if (!body || busy) return;
    setBusy(true);
    const out = await runWrite(() => pageWrite<unknown>(commentPath(leaveId), { method: "POST", body, queue: "never" }), { failed: THREAD.postFailed });
    setBusy(false);
    if (out.kind !== "saved") return setError(out.kind === "failed" ? out.error : THREAD.postFailed);
    // the answer is the whole thread
    setPosted(readThread(out.data));
    setTyped("");
    setError(null);
    page.reload();
  };

  return (
    <div className="vek-hrc-thread" role="group" aria-label="Thread">
      {comments === null ? (
        page.error ? (
          <p role="alert" className="vek-danger">
            {THREAD.loadFailed}
          </p>
        ) : (
          <p className="vek-muted">{THREAD.loading}</p>
        )
      ) : comments.length === 0 ? (
        <p className="vek-muted">{THREAD.empty}</p>
      ) : (
        <ul className="vek-hrc-comments">
          {comments.map((c) => (
            <li key={c.id}>
              <small className="vek-muted">
                <strong>{c.author}</strong> · {consoleDate(c.created_at)}
              </small>
              <p>{c.body}</p>
            </li>
          ))}
        </ul>
      )}
      <PageMessages error={error} notice={null} />
      <form className="vek-hrc-comment-form" onSubmit={(e) => void post(e)}>
        <input aria-label="Comment" placeholder={THREAD.placeholder} value={typed} onChange={(e) => setTyped(e.target.value)} disabled={busy} />
        <button type="submit" disabled={busy || !commentBody(typed)}>
          {busy ? THREAD.posting : THREAD.post}
        </button>
      </form>
    </div>
  );
}
