// One transaction's thread: its tasks (resolve, add), its comments and
// decision notes, and the assistant's digest of it.
import { useState } from "react";
import { getWebToken } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { navigate } from "@ui/shared/router";
import { LoadError } from "@ui/shared/widgets";
import { usePageData } from "@web/lib/page-frame/page-data";
import { shortDateTime, wordsForCode } from "@web/lib/page-helpers";
import { runWrite, WAITS_TEXT } from "@web/lib/page-kit/write";
import { WindowedList } from "@web/lib/page-kit/windowed-list";
import { addTask, postComment, resolveTask, summarize, threadPath } from "./api";
import { THREAD, THREAD_TASK_TYPES, TODO } from "./collab-texts";
import { amountOf, canPost, commentBody, commentMark, dayText, MIN_TASK_TITLE, MIN_THREAD_COMMENT, newTaskBody, personName, taskStatusText, taskTypeText, type Person } from "./collab-logic";
import type { Comment, Task, Thread } from "./collab-types";

const COMMENT_ROW = 64;
const COMMENTS_HEIGHT = 300;
// A transaction can carry hundreds of tasks: only those in view are drawn.
const TASK_ROW = 48;
const TASKS_HEIGHT = 240;

export interface ThreadDialogProps {
  transactionId: string;
  people: Person[];
  onClose: () => void;
  onChanged: () => void;
}

export function ThreadDialog({ transactionId, people, onClose, onChanged }: ThreadDialogProps) {
  const thread = usePageData<Thread>(threadPath(transactionId), getWebToken());
  const [line, setLine] = useState<{ text: string; error: boolean } | null>(null);
  const [summary, setSummary] = useState<{ summary: string; suggested_actions?: string[] } | null>(null);
  const [summarizing, setSummarizing] = useState(false);
  const [comment, setComment] = useState("");
  const [task, setTask] = useState({ type: "follow_up", title: "", assignee: "" });
  const [busy, setBusy] = useState<string | null>(null);

  const data = thread.data;
  const tx = data?.tasks.find((t) => t.transaction)?.transaction ?? null;
  const changed = () => (thread.reload(), onChanged());
  const said = (text: string, error = false) => setLine({ text, error });

  const digest = async () => {
    setSummarizing(true);
    const out = await runWrite(() => summarize(transactionId), { failed: THREAD.summaryFailed });
    setSummarizing(false);
    if (out.kind === "saved") setSummary(out.data);
    else said(out.kind === "failed" ? out.error : THREAD.summaryFailed, true);
  };

  const resolve = async (taskId: string) => {
    setBusy(taskId);
    const out = await runWrite(() => resolveTask(transactionId, taskId, {}), { failed: THREAD.resolveFailed });
    setBusy(null);
    if (out.kind === "failed") return said(out.error, true);
    said(out.kind === "queued" ? out.notice : THREAD.taskResolved);
    changed();
  };

  const add = async () => {
    if (!canPost(task.title, MIN_TASK_TITLE)) return;
    setBusy("task");
    const title = task.title.trim();
    const out = await runWrite(() => addTask(transactionId, newTaskBody(task.type, title, "", task.assignee || null)), { failed: THREAD.addFailed });
    setBusy(null);
    if (out.kind === "failed") return said(out.error, true);
    said(out.kind === "queued" ? out.notice : THREAD.added(title));
    setTask({ ...task, title: "" });
    changed();
  };

  const post = async (decision: boolean) => {
    if (!canPost(comment, MIN_THREAD_COMMENT)) return;
    setBusy("comment");
    const out = await runWrite(() => postComment(transactionId, commentBody(comment, decision)), { failed: THREAD.commentFailed });
    setBusy(null);
    if (out.kind === "failed") return said(out.error, true);
    said(out.kind === "queued" ? out.notice : decision ? THREAD.decisionDone : THREAD.commentDone);
    setComment("");
    changed();
  };

  const entry = `/light/transactions/${encodeURIComponent(transactionId)}`;
  return (
    <ModalDialog title={THREAD.title} onClose={onClose} wide>
      <div className="vek-co-dialog vek-co-thread">
        <p className="vek-co-thread-title">
          <strong>{tx?.title || THREAD.fallbackTitle(transactionId)}</strong>
          {tx ? <span className="vek-muted">{THREAD.facts(amountOf(tx), dayText(tx.occurred_at), wordsForCode(tx.review_status || "pending"))}</span> : null}
          <button type="button" className="vek-co-link" onClick={() => (onClose(), navigate(entry))}>{THREAD.openEntry}</button>
        </p>
        {line ? <p role={line.error ? "alert" : "status"} className={line.error ? "vek-danger" : "vek-muted"}>{line.text}</p> : null}
        <LoadError error={thread.error} isAuthError={thread.isAuthError} onRetry={thread.reload} stale={data !== null} what="this thread" />
        {!data && thread.isLoading ? <p role="status" className="vek-muted">{THREAD.loading}</p> : null}
        {data ? (
          <>
            <div className="vek-co-digest">
              <span>{THREAD.digest}</span>
              <button type="button" disabled={summarizing} onClick={() => void digest()}>{summarizing ? THREAD.summarizing : THREAD.summarize}</button>
            </div>
            {summary ? (
              <div className="vek-co-summary">
                <strong>{THREAD.summaryTitle}</strong>
                <p>{summary.summary}</p>
                {summary.suggested_actions?.length ? <ul>{summary.suggested_actions.map((a) => <li key={a}>{a}</li>)}</ul> : null}
              </div>
            ) : null}
            <h3>{THREAD.tasks(data.tasks.length)}</h3>
            {data.tasks.length === 0 ? <p className="vek-muted">{THREAD.noTasks}</p> : null}
            <WindowedList
              items={data.tasks}
              rowHeight={TASK_ROW}
              height={TASKS_HEIGHT}
              label={THREAD.tasks(data.tasks.length)}
              className="vek-co-thread-tasklist"
              keyOf={(t) => t.id}
              renderRow={(t) => <TaskRow t={t} busy={busy === t.id} onResolve={resolve} />}
            />
            <div className="vek-co-newtask">
              <select aria-label={THREAD.taskType} value={task.type} onChange={(e) => setTask({ ...task, type: e.target.value })}>
                {THREAD_TASK_TYPES.map(([k, l]) => <option key={k} value={k}>{l}</option>)}
              </select>
              <input aria-label={THREAD.newTaskPlaceholder} placeholder={THREAD.newTaskPlaceholder} value={task.title} onChange={(e) => setTask({ ...task, title: e.target.value })} />
              <select aria-label={THREAD.assignee} value={task.assignee} onChange={(e) => setTask({ ...task, assignee: e.target.value })}>
                <option value="">{THREAD.unassigned}</option>
                {people.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
              </select>
              <button type="button" disabled={busy === "task" || !canPost(task.title, MIN_TASK_TITLE)} onClick={() => void add()}>{THREAD.addTask}</button>
            </div>
            <h3>{THREAD.comments(data.comments.length)}</h3>
            {data.comments.length === 0 ? <p className="vek-muted">{THREAD.noComments}</p> : null}
            <WindowedList items={data.comments} rowHeight={COMMENT_ROW} height={COMMENTS_HEIGHT} label={THREAD.comments(data.comments.length)} keyOf={(c) => c.id} renderRow={(c) => <CommentRow c={c} />} />
            <div className="vek-co-newcomment">
              <textarea aria-label={THREAD.commentField} placeholder={THREAD.commentField} rows={2} value={comment} onChange={(e) => setComment(e.target.value)} />
              <button type="button" disabled={busy === "comment" || !canPost(comment, MIN_THREAD_COMMENT)} onClick={() => void post(false)}>{THREAD.commentButton}</button>
              <button type="button" disabled={busy === "comment" || !canPost(comment, MIN_THREAD_COMMENT)} onClick={() => void post(true)}>{THREAD.decisionButton}</button>
            </div>
          </>
        ) : null}
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>{THREAD.close}</button>
        </footer>
      </div>
    </ModalDialog>
  );
}

function TaskRow({ t, busy, onResolve }: { t: Task; busy: boolean; onResolve: (id: string) => Promise<void> }) {
  return (
    <div className="vek-co-thread-task">
      <span>
        <strong>{t.title}</strong> <span className="vek-co-tag">{taskTypeText(t.task_type)}</span>
        <br />
        <small className="vek-muted">{THREAD.assignedStatus(personName(t.assigned_to), taskStatusText(t))}</small>
        {t.id.startsWith("local-") ? <small> · {WAITS_TEXT}</small> : null}
      </span>
      {t.status === "resolved" ? (
        <span>{THREAD.resolvedMark}</span>
      ) : (
        <button type="button" disabled={busy} onClick={() => void onResolve(t.id)}>{busy ? TODO.resolving : TODO.resolve}</button>
      )}
    </div>
  );
}

function CommentRow({ c }: { c: Comment }) {
  return (
    <div className="vek-co-comment">
      <span>
        <strong>{personName(c.author)}</strong>
        {commentMark(c) ? <span className="vek-co-tag vek-co-decision">{THREAD.formal}</span> : null}
        <small className="vek-muted"> {shortDateTime(c.created_at)}</small>
        {c.id.startsWith("local-") ? <small> · {WAITS_TEXT}</small> : null}
      </span>
      <p title={c.body}>{c.body}</p>
    </div>
  );
}
