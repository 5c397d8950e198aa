// The assistant's packs on the to-do tab: what the books need in batch, a
// preview of the tasks a pack would create, and the run that creates them.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { NEEDS_CONNECTION, runWrite } from "@web/lib/page-kit/write";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { sendPack } from "./api";
import {
  assigneeText,
  executeChoice,
  packAction,
  packBody,
  PACK_EXECUTE_PATH,
  PACK_PREVIEW_PATH,
  PACKS,
  PACKS_PATH,
  packsDetail,
  packsOf,
  previewItems,
  resultText,
  shownItems,
  type CollabPack,
  type PackPreview,
  type PackResult,
  type PacksAnswer,
} from "./packs-logic";
import type { PageLines } from "./lines";

// The pack's own failure text, or that a connection is needed.
const failureText = (error: string, text: string) => (error === NEEDS_CONNECTION ? error : text);

export function PacksPanel({ account, lines, onCreated }: { account: PageAccount; lines: PageLines; onCreated: () => void }) {
  const d = useBusinessData<PacksAnswer>(account, PACKS_PATH);
  const [preparing, setPreparing] = useState<string | null>(null);
  const [preview, setPreview] = useState<{ pack: CollabPack; answer: PackPreview } | null>(null);
  const packs = packsOf(d.data);

  const open = async (pack: CollabPack) => {
    setPreparing(pack.pack_key);
    const out = await runWrite(() => sendPack<PackPreview>(PACK_PREVIEW_PATH, packBody(pack.pack_key)), { failed: PACKS.previewFailed });
    setPreparing(null);
    if (out.kind === "saved") setPreview({ pack, answer: out.data });
    else if (out.kind === "failed") lines.fail(failureText(out.error, PACKS.previewFailed));
  };

  return (
    <section className="vek-co-packs" aria-label={PACKS.title}>
      <h2>{PACKS.title}</h2>
      <p className="vek-muted">{packsDetail(d.data)}</p>
      {!d.data ? (
        <p className={d.error ? "vek-danger" : "vek-muted"} role="status">{d.error ?? PACKS.checking}</p>
      ) : packs.length === 0 ? (
        <p className="vek-muted">{PACKS.none}</p>
      ) : (
        <ul className="vek-co-packlist">
          {packs.map((p) => (
            <li key={p.pack_key} className="vek-co-pack">
              <div>
                <strong>{p.label}</strong> <span className="vek-co-tag">{p.count}</span>
                {p.detail ? <p className="vek-muted">{p.detail}</p> : null}
              </div>
              <button type="button" disabled={p.count === 0 || preparing !== null} onClick={() => void open(p)}>
                {preparing === p.pack_key ? PACKS.preparing : packAction(p)}
              </button>
            </li>
          ))}
        </ul>
      )}
      {preview ? (
        <PreviewDialog
          pack={preview.pack}
          answer={preview.answer}
          lines={lines}
          onClose={() => setPreview(null)}
          onDone={() => {
            setPreview(null);
            d.reload();
            onCreated();
          }}
        />
      ) : null}
    </section>
  );
}

interface PreviewProps {
  pack: CollabPack;
  answer: PackPreview;
  lines: PageLines;
  onClose: () => void;
  onDone: () => void;
}

function PreviewDialog({ pack, answer, lines, onClose, onDone }: PreviewProps) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const choice = executeChoice(answer);
  const run = async () => {
    setBusy(true);
    setError(null);
    const out = await runWrite(() => sendPack<PackResult>(PACK_EXECUTE_PATH, packBody(pack.pack_key)), { failed: PACKS.runFailed });
    setBusy(false);
    if (out.kind === "failed") return setError(failureText(out.error, PACKS.runFailed));
    lines.done(resultText(out.data));
    onDone();
  };
  return (
    <ModalDialog title={PACKS.dialog} onClose={onClose}>
      <div className="vek-co-dialog vek-co-preview">
        <p className="vek-co-eyebrow">{pack.label}</p>
        {answer.headline ? <h3>{answer.headline}</h3> : null}
        {answer.detail ? <p>{answer.detail}</p> : null}
        {answer.owner_brief ? <p className="vek-co-brief">{answer.owner_brief}</p> : null}
        <h3>{PACKS.tasks(previewItems(answer).length)}</h3>
        <ul className="vek-co-previewlist">
          {shownItems(answer).map((i, n) => (
            <li key={n}>
              <strong>{i.task_title ?? ""}</strong>
              <span className="vek-muted">
                {i.title ? ` ${i.title}` : ""}
                {assigneeText(i)}
              </span>
            </li>
          ))}
        </ul>
        {error ? <p className="vek-danger" role="alert">{error}</p> : null}
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>{PACKS.cancel}</button>
          {choice.allowed ? (
            <button type="button" className="vek-primary" disabled={busy} onClick={() => void run()}>
              {busy ? PACKS.creating : choice.label}
            </button>
          ) : (
            <span className="vek-danger">{choice.reason}</span>
          )}
        </footer>
      </div>
    </ModalDialog>
  );
}
