// Pieces every section of the settings page shares: the card, its message
// line, a switch, and the busy flag with its message.
import { useCallback, useRef, useState, type ReactNode } from "react";
import { errorText } from "../start/bridge";

export interface SectionMessage {
  text: string;
  tone: "success" | "error";
}

export function Section({ eyebrow, title, badge, children, label }: {
  eyebrow: string;
  title?: string;
  badge?: ReactNode;
  label: string;
  children?: ReactNode;
}) {
  return (
    <section className="device-section" aria-label={label}>
      <div className="device-section__head">
        <div className="device-eyebrow">{eyebrow}</div>
        {badge ? <span className="device-badge">{badge}</span> : null}
      </div>
      {title ? <h2 className="device-section__title">{title}</h2> : null}
      {children}
    </section>
  );
}

export function MessageLine({ message }: { message: SectionMessage | null }) {
  if (!message) return null;
  return (
    <p className={`device-message device-message--${message.tone}`} role={message.tone === "error" ? "alert" : "status"}>
      {message.text}
    </p>
  );
}

export function Switch({ title, text, checked, disabled, onChange }: {
  title: string;
  text?: string;
  checked: boolean;
  disabled?: boolean;
  onChange: (next: boolean) => void;
}) {
  return (
    <label className={disabled ? "device-switch device-switch--off" : "device-switch"}>
      <input type="checkbox" role="switch" checked={checked} disabled={disabled} onChange={(e) => onChange(e.target.checked)} />
      <span>
        <span className="device-switch__title">{title}</span>
        {text ? <span className="device-switch__text">{text}</span> : null}
      </span>
    </label>
  );
}

export interface SectionAction {
  busy: string | null; // which action runs
  message: SectionMessage | null;
  setMessage: (m: SectionMessage | null) => void;
  // Runs `work` as `name` unless another runs; a rejection becomes the error line.
  run: <T>(name: string, work: () => Promise<T>, success?: (value: T) => string | null) => Promise<T | undefined>;
}

export function useSectionAction(): SectionAction {
  const [busy, setBusy] = useState<string | null>(null);
  const [message, setMessage] = useState<SectionMessage | null>(null);
  const running = useRef(false);
  const run = useCallback(
    async <T,>(name: string, work: () => Promise<T>, success?: (value: T) => string | null): Promise<T | undefined> => {
      if (running.current) return undefined;
      running.current = true;
      setBusy(name);
      try {
        const value = await work();
        const text = success ? success(value) : null;
        if (text) setMessage({ text, tone: "success" });
        return value;
      } catch (e) {
        setMessage({ text: errorText(e), tone: "error" });
        return undefined;
      } finally {
        running.current = false;
        setBusy(null);
      }
    },
    [],
  );
  return { busy, message, setMessage, run };
}
