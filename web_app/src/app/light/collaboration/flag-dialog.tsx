// Flag a transaction: a new task on one of the 50 latest transactions.
import { useState } from "react";
import { getWebToken } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { usePageData } from "@web/lib/page-frame/page-data";
import { listOf } from "@web/lib/page-kit/data";
import { runWrite } from "@web/lib/page-kit/write";
import { addTask, TRANSACTIONS_PATH } from "./api";
import { FLAG, FLAG_TASK_TYPES } from "./collab-texts";
import { canPost, MIN_TASK_TITLE, newTaskBody, transactionLabel, type Person } from "./collab-logic";
import type { TransactionRow } from "./collab-types";

export function FlagDialog({ people, onClose, onCreated }: { people: Person[]; onClose: () => void; onCreated: (notice: string) => void }) {
  const list = usePageData<unknown>(TRANSACTIONS_PATH, getWebToken());
  const rows = listOf<TransactionRow>(list.data);
  const [picked, setPicked] = useState<string | null>(null);
  const [type, setType] = useState("follow_up");
  const [assignee, setAssignee] = useState("");
  const [title, setTitle] = useState("");
  const [detail, setDetail] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const transactionId = picked ?? rows[0]?.id ?? "";

  const create = async () => {
    if (!transactionId) return setError(FLAG.pickTransaction);
    if (!canPost(title, MIN_TASK_TITLE)) return setError(FLAG.shortTitle);
    setError(null);
    setBusy(true);
    const t = title.trim();
    const out = await runWrite(() => addTask(transactionId, newTaskBody(type, t, detail, assignee || null)), { failed: FLAG.failed });
    setBusy(false);
    if (out.kind === "failed") return setError(out.error);
    onCreated(out.kind === "queued" ? out.notice : FLAG.created(t));
  };

  return (
    <ModalDialog title={FLAG.title} onClose={onClose} wide>
      <div className="vek-co-dialog">
        <p className="vek-co-eyebrow">{FLAG.eyebrow}</p>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <label>
          {FLAG.transaction}
          <select value={transactionId} onChange={(e) => setPicked(e.target.value)}>
            {rows.length === 0 ? <option value="">{FLAG.noTransactions}</option> : null}
            {rows.map((r) => <option key={r.id} value={r.id}>{transactionLabel(r)}</option>)}
          </select>
        </label>
        <label>
          {FLAG.taskType}
          <select value={type} onChange={(e) => setType(e.target.value)}>
            {FLAG_TASK_TYPES.map(([k, l]) => <option key={k} value={k}>{l}</option>)}
          </select>
        </label>
        <label>
          {FLAG.assign}
          <select value={assignee} onChange={(e) => setAssignee(e.target.value)}>
            <option value="">{FLAG.anyone}</option>
            {people.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
          </select>
        </label>
        <label>
          {FLAG.what}
          <input placeholder={FLAG.whatPlaceholder} value={title} onChange={(e) => setTitle(e.target.value)} />
        </label>
        <label>
          {FLAG.context}
          <textarea rows={2} placeholder={FLAG.contextPlaceholder} value={detail} onChange={(e) => setDetail(e.target.value)} />
        </label>
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>{FLAG.cancel}</button>
          <button type="button" className="vek-primary" disabled={busy} onClick={() => void create()}>{busy ? FLAG.creating : FLAG.create}</button>
        </footer>
      </div>
    </ModalDialog>
  );
}
