// One external thread: its guest link, evidence, messages, and closing or
// reopening it. Everything the guest wrote is shown as plain text.
import { useState } from "react";
import { getWebToken } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { LoadError } from "@ui/shared/widgets";
import { usePageData } from "@web/lib/page-frame/page-data";
import { shortDateTime } from "@web/lib/page-helpers";
import { runWrite, type WriteOutcome } from "@web/lib/page-kit/write";
import { externalEvidence, externalMessage, externalStatus, externalThreadPath } from "./api";
import {
  evidenceBody, EXTERNAL, isOpen, messageBody, participantRoleText, senderSide, statusText, type ExternalThreadRow,
} from "./external-logic";
import { copyGuestLink, guestLinkOf } from "./guest-link";

export function ExternalThreadDialog({ threadId, onClose, onChanged }: { threadId: string; onClose: () => void; onChanged: () => void }) {
  const thread = usePageData<ExternalThreadRow>(externalThreadPath(threadId), getWebToken());
  const [label, setLabel] = useState("");
  const [detail, setDetail] = useState("");
  const [message, setMessage] = useState("");
  const [busy, setBusy] = useState(false);
  const [line, setLine] = useState<{ text: string; error: boolean } | null>(null);
  const t = thread.data;

  const run = async (send: () => Promise<WriteOutcome<unknown>>, done: string): Promise<boolean> => {
    setBusy(true);
    const out = await send();
    setBusy(false);
    if (out.kind === "failed") {
      setLine({ text: out.error, error: true });
      return false;
    }
    setLine({ text: done, error: false });
    thread.reload();
    onChanged();
    return true;
  };
  const addEvidence = async () => {
    if (!label.trim()) return;
    if (await run(() => runWrite(() => externalEvidence(threadId, evidenceBody(label, detail)), { failed: EXTERNAL.evidenceFailed }), EXTERNAL.evidenceAdded)) {
      setLabel("");
      setDetail("");
    }
  };
  const send = async () => {
    if (!message.trim() || busy) return;
    if (await run(() => runWrite(() => externalMessage(threadId, messageBody(message)), { failed: EXTERNAL.sendFailed }), EXTERNAL.sent)) setMessage("");
  };
  const toggle = (closing: boolean) =>
    void run(() => runWrite(() => externalStatus(threadId, closing ? "close" : "reopen"), { failed: EXTERNAL.statusFailed }), EXTERNAL.statusChanged(closing));
  const copy = async () => {
    if (!t) return;
    setLine((await copyGuestLink(t)) ? { text: EXTERNAL.copied, error: false } : { text: EXTERNAL.copyFailed, error: true });
  };

  const open = t ? isOpen(t) : false;
  const evidence = t?.evidence ?? [];
  const messages = t?.messages ?? [];
  return (
    <ModalDialog title={t?.title ?? EXTERNAL.threadEyebrow} onClose={onClose} wide>
      <div className="vek-co-dialog vek-co-thread">
        <p className="vek-co-eyebrow">{EXTERNAL.threadEyebrow}</p>
        {line ? <p role={line.error ? "alert" : "status"} className={line.error ? "vek-danger" : "vek-muted"}>{line.text}</p> : null}
        <LoadError error={thread.error} isAuthError={thread.isAuthError} onRetry={thread.reload} stale={t !== null} what="this thread" />
        {!t && thread.isLoading ? <p role="status" className="vek-muted">{EXTERNAL.threadLoading}</p> : null}
        {t ? (
          <>
            <p className="vek-muted">{EXTERNAL.withLine(t.external_participant_name, participantRoleText(t.external_participant_role), statusText(t.status))}</p>
            <div className="vek-co-digest">
              <span>
                <strong>{EXTERNAL.linkHeading}</strong>
                <br />
                <code className="vek-co-guestlink">{guestLinkOf(t) ?? EXTERNAL.linkOffline}</code>
              </span>
              <button type="button" onClick={() => void copy()}>{EXTERNAL.copyLink}</button>
            </div>
            <h3>{EXTERNAL.evidence(evidence.length)}</h3>
            <ul className="vek-co-history" aria-label={EXTERNAL.evidence(evidence.length)}>
              {evidence.map((e) => (
                <li key={e.id}>
                  <strong>{e.label}</strong>
                  {e.description ? <p className="vek-muted">{e.description}</p> : null}
                </li>
              ))}
            </ul>
            {open ? (
              <div className="vek-co-newtask">
                <input aria-label={EXTERNAL.evidenceLabel} placeholder={EXTERNAL.evidenceLabel} value={label} onChange={(e) => setLabel(e.target.value)} />
                <input aria-label={EXTERNAL.evidenceDetail} placeholder={EXTERNAL.evidenceDetail} value={detail} onChange={(e) => setDetail(e.target.value)} />
                <button type="button" disabled={busy || !label.trim()} onClick={() => void addEvidence()}>{EXTERNAL.addEvidence}</button>
              </div>
            ) : null}
            <h3>{EXTERNAL.messages(messages.length)}</h3>
            <ul className="vek-co-history" aria-label={EXTERNAL.messages(messages.length)}>
              {messages.map((m) => (
                <li key={m.id}>
                  <strong>{m.sender_name || senderSide(m)}</strong> <small className="vek-muted">({senderSide(m)}) {shortDateTime(m.created_at)}</small>
                  <p>{m.body}</p>
                </li>
              ))}
            </ul>
            {open ? (
              <div className="vek-co-newcomment">
                <textarea
                  aria-label={EXTERNAL.messageBox}
                  placeholder={EXTERNAL.messageBox}
                  rows={2}
                  value={message}
                  onChange={(e) => setMessage(e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === "Enter" && !e.shiftKey) {
                      e.preventDefault();
                      void send();
                    }
                  }}
                />
                <button type="button" disabled={busy || !message.trim()} onClick={() => void send()}>{EXTERNAL.send}</button>
              </div>
            ) : null}
          </>
        ) : null}
        <footer className="vek-row vek-end">
          {t ? (
            <button type="button" disabled={busy} onClick={() => toggle(open)}>{open ? EXTERNAL.close : EXTERNAL.reopen}</button>
          ) : null}
          <button type="button" className="vek-primary" onClick={onClose}>{EXTERNAL.done}</button>
        </footer>
      </div>
    </ModalDialog>
  );
}
