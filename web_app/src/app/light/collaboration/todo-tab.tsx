// The to-do tab: the queues with their filter and search, each task's line
// and its actions (thread, comment, reassign, entry, resolve).
import { useMemo, useState } from "react";
import { getWebToken } from "@ui/api";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { navigate } from "@ui/shared/router";
import { relativeTimeText } from "@web/lib/page-helpers";
import { SearchBox, useDebouncedSearch } from "@web/lib/page-kit/list-toolbar";
import { runWrite, WAITS_TEXT, waitsOnThisComputer } from "@web/lib/page-kit/write";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { WindowedList } from "@web/lib/page-kit/windowed-list";
import { postComment, reassignTask, resolveTask } from "./api";
import { TODO } from "./collab-texts";
import { amountOf, canPost, commentBody, filterQueues, keptSearchTexts, personButtonText, personName, resolveBody, slaOverdue, taskTypeText, type Person, type Queue } from "./collab-logic";
import type { Task } from "./collab-types";
import type { PageLines } from "./lines";
import { PACKS } from "./packs-logic";
import { PacksPanel } from "./packs-panel";
import type { PageAccount } from "@web/lib/page-kit/data";

const ROW_HEIGHT = 80;
const LIST_HEIGHT = 460;

// The task a waiting resolve or reassignment names.
const TASK_WRITE = /^\/transactions\/[^/]+\/tasks\/([^/?]+)\/(?:resolve|assignment)/;
function taskOfPath(path: string): string | null {
  const m = TASK_WRITE.exec(path);
  return m ? decodeURIComponent(m[1]!) : null;
}

export interface TodoTabProps {
  account: PageAccount;
  queues: Queue[];
  people: Person[];
  lines: PageLines;
  onOpenThread: (transactionId: string) => void;
  onChanged: () => void;
  onFlag: () => void;
  onInvite: () => void;
}

export function TodoTab({ account, queues, people, lines, onOpenThread, onChanged, onFlag, onInvite }: TodoTabProps) {
  const [packsOpen, setPacksOpen] = useState(false);
  const [chosen, setChosen] = useState<string | null>(null);
  const search = useDebouncedSearch(() => {});
  const texts = useMemo(() => keptSearchTexts(queues, null), [queues]);
  const shown = useMemo(() => filterQueues(queues, chosen, search.applied, texts), [queues, chosen, search.applied, texts]);
  const [acting, setActing] = useState<{ task: Task; kind: "comment" | "reassign" } | null>(null);
  const [resolving, setResolving] = useState<string | null>(null);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const waiting = useWaitingIds(getWebToken(), taskOfPath);
  const total = queues.reduce((n, q) => n + q.tasks.length, 0);
  const now = new Date();

  const resolve = (t: Task) =>
    setAsk({
      title: TODO.resolveTitle(t.title),
      detail: TODO.resolveDetail,
      reason: { label: TODO.resolveNote, placeholder: TODO.resolveNotePlaceholder, optional: true },
      confirmLabel: TODO.resolveConfirm,
      onConfirm: async (note) => {
        setResolving(t.id);
        const out = await runWrite(() => resolveTask(t.transaction_id, t.id, resolveBody(note)), { failed: TODO.resolveFailed });
        setResolving(null);
        if (out.kind === "failed") lines.fail(out.error);
        else lines.done(out.kind === "queued" ? out.notice : TODO.resolved(t.title));
        onChanged();
      },
    });

  // the packs are asked for only once opened
  const packs = (
    <>
      <div className="vek-co-packsbar">
        <button type="button" aria-expanded={packsOpen} onClick={() => setPacksOpen(!packsOpen)}>
          {packsOpen ? PACKS.hide : PACKS.show}
        </button>
      </div>
      {packsOpen ? <PacksPanel account={account} lines={lines} onCreated={onChanged} /> : null}
    </>
  );

  if (total === 0) {
    return (
      <div className="vek-co-todo">
        {packs}
        <Empty title={TODO.emptyTitle} detail={TODO.emptyDetail} onFlag={onFlag} onInvite={onInvite} />
      </div>
    );
  }

  return (
    <div className="vek-co-todo">
      {packs}
      <div className="vek-co-filter" role="group" aria-label="Queues">
        <button type="button" aria-pressed={chosen === null} onClick={() => setChosen(null)}>
          {`${TODO.allQueues} · ${total}`}
        </button>
        {queues.filter((q) => q.tasks.length > 0).map((q) => (
          <button key={q.key} type="button" aria-pressed={chosen === q.key} onClick={() => setChosen(chosen === q.key ? null : q.key)}>
            {`${q.title} · ${q.tasks.length}`}
          </button>
        ))}
        <SearchBox label={TODO.search} value={search.typed} onChange={search.setTyped} />
      </div>
      {acting ? (
        <TaskAction key={acting.task.id + acting.kind} {...acting} people={people} lines={lines} onDone={() => (setActing(null), onChanged())} onCancel={() => setActing(null)} />
      ) : null}
      {shown.length === 0 ? <Empty title={TODO.noMatchTitle} detail={TODO.noMatchDetail} onFlag={onFlag} onInvite={onInvite} /> : null}
      {shown.map((q) => (
        <section key={q.key} className="vek-co-queue" aria-label={q.title}>
          <header>
            <h2>{q.title}</h2>
            <p className="vek-muted">{q.blurb}</p>
            <span className="vek-co-count">{TODO.open(q.tasks.length)}</span>
          </header>
          <WindowedList
            items={q.tasks}
            rowHeight={ROW_HEIGHT}
            height={LIST_HEIGHT}
            label={q.title}
            keyOf={(t) => t.id}
            renderRow={(t) => {
              const waits = waitsOnThisComputer(t.id, waiting);
              return (
                <div className="vek-co-task">
                  <div className="vek-co-task-head">
                    <button type="button" className="vek-co-link" onClick={() => onOpenThread(t.transaction_id)}>{t.title}</button>
                    <span className="vek-co-tag">{taskTypeText(t.task_type)}</span>
                    {slaOverdue(t, now) ? <span className="vek-co-tag vek-co-late">{TODO.overdue}</span> : null}
                    {waits ? <span className="vek-co-tag">{WAITS_TEXT}</span> : null}
                  </div>
                  <p className="vek-co-task-line">
                    {TODO.transaction(t.transaction?.title || "", amountOf(t.transaction))}
                    {t.detail ? ` · ${t.detail}` : ""} {TODO.assigned(personName(t.assigned_to))} {TODO.created(relativeTimeText(t.created_at, now))}
                  </p>
                  <div className="vek-co-task-actions">
                    <button type="button" onClick={() => onOpenThread(t.transaction_id)}>{TODO.thread}</button>
                    <button type="button" onClick={() => setActing({ task: t, kind: "comment" })}>{TODO.comment}</button>
                    <button type="button" onClick={() => setActing({ task: t, kind: "reassign" })}>{TODO.reassign}</button>
                    <button type="button" onClick={() => navigate(`/light/transactions/${encodeURIComponent(t.transaction_id)}`)}>{TODO.entry}</button>
                    <button type="button" className="vek-primary" disabled={waits || resolving === t.id} onClick={() => resolve(t)}>
                      {resolving === t.id ? TODO.resolving : TODO.resolve}
                    </button>
                  </div>
                </div>
              );
            }}
          />
        </section>
      ))}
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </div>
  );
}

function Empty({ title, detail, onFlag, onInvite }: { title: string; detail: string; onFlag: () => void; onInvite: () => void }) {
  return (
    <section className="vek-co-empty">
      <h2>{title}</h2>
      <p>{detail}</p>
      <span>
        <button type="button" onClick={onFlag}>{TODO.flagOne}</button>
        <button type="button" onClick={onInvite}>{TODO.inviteOne}</button>
      </span>
    </section>
  );
}

interface TaskActionProps {
  task: Task;
  kind: "comment" | "reassign";
  people: Person[];
  lines: PageLines;
  onDone: () => void;
  onCancel: () => void;
}

// The comment box or the assignee choice for one task, above the queues.
function TaskAction({ task, kind, people, lines, onDone, onCancel }: TaskActionProps) {
  const [text, setText] = useState("");
  const [decision, setDecision] = useState(false);
  const [busy, setBusy] = useState(false);

  const post = async () => {
    if (!canPost(text) || busy) return;
    setBusy(true);
    const out = await runWrite(() => postComment(task.transaction_id, commentBody(text, decision)), { failed: TODO.commentFailed });
    setBusy(false);
    if (out.kind === "failed") return lines.fail(out.error);
    lines.done(out.kind === "queued" ? out.notice : decision ? TODO.decisionPosted : TODO.commentPosted);
    onDone();
  };

  const assign = async (p: Person | null) => {
    setBusy(true);
    const out = await runWrite(() => reassignTask(task.transaction_id, task.id, p?.id ?? null), { failed: TODO.reassignFailed });
    setBusy(false);
    if (out.kind === "failed") return lines.fail(out.error);
    lines.done(out.kind === "queued" ? out.notice : TODO.assignedNotice(task.title, p ? p.name : TODO.unassignedQueue));
    onDone();
  };

  return (
    <div className="vek-co-action" aria-label={task.title}>
      <strong>{task.title}</strong>
      {kind === "comment" ? (
        <>
          <input
            aria-label={TODO.commentBox}
            placeholder={TODO.commentBox}
            value={text}
            onChange={(e) => setText(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") void post();
            }}
          />
          <button type="button" className="vek-primary" disabled={busy || !canPost(text)} onClick={() => void post()}>{busy ? TODO.posting : TODO.post}</button>
          <label className="vek-co-tick">
            <input type="checkbox" checked={decision} onChange={(e) => setDecision(e.target.checked)} /> {TODO.decisionTick}
          </label>
        </>
      ) : (
        <span className="vek-co-assign">
          {TODO.assignTo}
          {people.map((p) => (
            <button key={p.id} type="button" disabled={busy} onClick={() => void assign(p)}>{personButtonText(p)}</button>
          ))}
          <button type="button" disabled={busy} onClick={() => void assign(null)}>{TODO.unassign}</button>
        </span>
      )}
      <button type="button" aria-label={TODO.dismiss} onClick={onCancel}>✕</button>
    </div>
  );
}
