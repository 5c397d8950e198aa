// The confirmation and reason dialogs of the screens and business pages.
import { useEffect, useId, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { usePageKeys } from "./page-keys";
import { useScrollLock } from "./scroll-lock";

const DANGER = "#b42318";
const DARK = "#1f1b16";

const backdrop: CSSProperties = {
  position: "fixed",
  inset: 0,
  background: "rgba(20, 16, 12, 0.45)",
  display: "flex",
  alignItems: "center",
  justifyContent: "center",
  zIndex: 1000,
};

const card: CSSProperties = {
  background: "#fff",
  borderRadius: 12,
  padding: 20,
  width: "min(420px, calc(100vw - 32px))",
  boxShadow: "0 12px 40px rgba(0,0,0,0.25)",
};

const buttonBase: CSSProperties = { borderRadius: 8, padding: "8px 14px", border: "1px solid #d6cfc4", cursor: "pointer" };

function confirmStyle(colour: string): CSSProperties {
  return { ...buttonBase, background: colour, borderColor: colour, color: "#fff" };
}

// A modal card: Escape or a click on the backdrop closes it. Escape goes to
// the top layer of the page keys, so a dialog over a panel closes first.
export function Modal({ titleId, onDismiss, children, wide = false }: { titleId: string; onDismiss: () => void; children: ReactNode; wide?: boolean }) {
  useScrollLock(true);
  usePageKeys({ escape: onDismiss, modal: true });
  return (
    <div
      style={backdrop}
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onDismiss();
      }}
    >
      <div role="dialog" aria-modal="true" aria-labelledby={titleId} className="vek-modal" style={wide ? { ...card, width: "min(640px, calc(100vw - 32px))" } : card}>
        {children}
      </div>
    </div>
  );
}

// A titled modal for the pages' own dialogs.
export function ModalDialog({ title, onClose, children, wide }: { title: ReactNode; onClose: () => void; children: ReactNode; wide?: boolean }) {
  const titleId = useId();
  return (
    <Modal titleId={titleId} onDismiss={onClose} wide={wide}>
      <h2 id={titleId} style={{ margin: "0 0 6px", fontSize: 17 }}>
        {title}
      </h2>
      {children}
    </Modal>
  );
}

// Runs an action; the dialog closes when it completes and stays open when it fails.
// A confirmation whose action fails stays open and says why inside itself:
// the action rejects with the page's failure sentence (or the server's).
export const DIALOG_FAILED = "That did not work.";

function useRunner(onClose: () => void) {
  const [running, setRunning] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const alive = useRef(true);
  useEffect(
    () => () => {
      alive.current = false;
    },
    [],
  );
  const run = async (action: () => unknown) => {
    if (running) return;
    setRunning(true);
    setFailure(null);
    try {
      await action();
      onClose();
    } catch (e) {
      // the dialog stays for another try, with the failure in it
      if (alive.current) setFailure(e instanceof Error && e.message && !(e instanceof TypeError) ? e.message : DIALOG_FAILED);
    } finally {
      if (alive.current) setRunning(false);
    }
  };
  return { running, failure, run };
}

function FailureLine({ text }: { text: string | null }) {
  return text ? (
    <p role="alert" style={{ margin: "12px 0 0", color: DANGER }}>
      {text}
    </p>
  ) : null;
}

export interface ConfirmRequest {
  title: ReactNode;
  message: ReactNode;
  // "default" for an ordinary question; anything else is a destructive action.
  tone?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  onConfirm: () => unknown;
}

export function ConfirmDialog({ request, onClose }: { request: ConfirmRequest | null; onClose: () => void }) {
  if (!request) return null;
  return <ConfirmCard request={request} onClose={onClose} />;
}

function ConfirmCard({ request, onClose }: { request: ConfirmRequest; onClose: () => void }) {
  const titleId = useId();
  const confirmRef = useRef<HTMLButtonElement>(null);
  const { running, failure, run } = useRunner(onClose);
  const plain = request.tone === "default";
  useEffect(() => confirmRef.current?.focus(), []);
  return (
    <Modal titleId={titleId} onDismiss={onClose}>
      <div style={{ display: "flex", gap: 12 }}>
        <span aria-hidden="true" style={{ fontSize: 22 }}>
          {plain ? "?" : "🗑"}
        </span>
        <div>
          <h2 id={titleId} style={{ margin: "0 0 6px", fontSize: 17 }}>
            {request.title}
          </h2>
          <div style={{ color: "#5c544a" }}>{request.message}</div>
        </div>
      </div>
      <FailureLine text={failure} />
      <div style={{ display: "flex", justifyContent: "flex-end", gap: 8, marginTop: 18 }}>
        <button type="button" style={buttonBase} onClick={onClose}>
          {request.cancelLabel ?? "Cancel"}
        </button>
        <button
          ref={confirmRef}
          type="button"
          disabled={running}
          style={plain ? confirmStyle(DARK) : confirmStyle(DANGER)}
          onClick={() => void run(request.onConfirm)}
        >
          {running ? "Working…" : (request.confirmLabel ?? "Confirm")}
        </button>
      </div>
    </Modal>
  );
}

export interface ReasonField {
  label: string;
  placeholder?: string;
  initial?: string;
  optional?: boolean;
}

export interface ReasonRequest {
  title: ReactNode;
  detail?: ReactNode;
  reason?: ReasonField | null;
  confirmLabel?: string;
  danger?: boolean;
  onConfirm: (reason: string) => unknown;
}

// Fewest characters a required reason needs, after trimming.
export const REASON_MIN = 3;

export function ReasonDialog({ ask, onClose }: { ask: ReasonRequest | null; onClose: () => void }) {
  if (!ask) return null;
  return <ReasonCard ask={ask} onClose={onClose} />;
}

function ReasonCard({ ask, onClose }: { ask: ReasonRequest; onClose: () => void }) {
  const titleId = useId();
  const fieldId = useId();
  const hintId = useId();
  const [text, setText] = useState(ask.reason?.initial ?? "");
  const fieldRef = useRef<HTMLTextAreaElement>(null);
  const confirmRef = useRef<HTMLButtonElement>(null);
  const { running, failure, run } = useRunner(onClose);
  const field = ask.reason ?? null;
  const enough = text.trim().length >= REASON_MIN;
  const canConfirm = !running && (!field || field.optional || enough);

  useEffect(() => {
    if (!field) {
      confirmRef.current?.focus();
      return;
    }
    const t = setTimeout(() => fieldRef.current?.focus(), 10);
    return () => clearTimeout(t);
  }, [field]);

  const confirm = () => {
    if (!canConfirm) return;
    void run(() => ask.onConfirm(text.trim()));
  };

  return (
    <Modal titleId={titleId} onDismiss={onClose}>
      <h2 id={titleId} style={{ margin: "0 0 6px", fontSize: 17 }}>
        {ask.title}
      </h2>
      {ask.detail ? <div style={{ color: "#5c544a", marginBottom: 12 }}>{ask.detail}</div> : null}
      {field ? (
        <div>
          <label htmlFor={fieldId} style={{ display: "block", fontWeight: 600, marginBottom: 4 }}>
            {field.label}
          </label>
          <textarea
            id={fieldId}
            ref={fieldRef}
            rows={3}
            value={text}
            placeholder={field.placeholder}
            aria-describedby={hintId}
            style={{ width: "100%", boxSizing: "border-box" }}
            onChange={(e) => setText(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter" && !e.shiftKey) {
                e.preventDefault();
                confirm();
              }
            }}
          />
          <p id={hintId} style={{ margin: "4px 0 0", fontSize: 12, color: "#5c544a" }}>
            {enough ? "This is kept on the record." : "A few words, at least."}
          </p>
        </div>
      ) : null}
      <FailureLine text={failure} />
      <div style={{ display: "flex", justifyContent: "flex-end", gap: 8, marginTop: 18 }}>
        <button type="button" style={buttonBase} onClick={onClose}>
          Cancel
        </button>
        <button
          ref={confirmRef}
          type="button"
          disabled={!canConfirm}
          style={confirmStyle(ask.danger ? DANGER : DARK)}
          onClick={confirm}
        >
          {running ? "Working…" : (ask.confirmLabel ?? "Confirm")}
        </button>
      </div>
    </Modal>
  );
}
