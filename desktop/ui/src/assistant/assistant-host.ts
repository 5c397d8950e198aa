// The workspace's side of the assistant: whether the panel is open and the
// question pages hand it through "vek:wendari-ask".
import { useCallback, useEffect, useState } from "react";

export const ASK_EVENT = "vek:wendari-ask";

// Any page asks the assistant a question through this.
export function askWendari(message: string): void {
  window.dispatchEvent(new CustomEvent(ASK_EVENT, { detail: { message } }));
}

export interface AssistantHost {
  open: boolean;
  setOpen: (open: boolean) => void;
  toggle: () => void;
  pendingQuestion: string | null;
  takePending: () => void;
}

// Mount once for the workspace's life.
export function useAssistantHost(): AssistantHost {
  const [open, setOpen] = useState(false);
  const [pendingQuestion, setPending] = useState<string | null>(null);

  useEffect(() => {
    const onAsk = (e: Event) => {
      const message = (e as CustomEvent<{ message?: unknown }>).detail?.message;
      setOpen(true);
      if (typeof message === "string" && message.trim() !== "") setPending(message);
    };
    window.addEventListener(ASK_EVENT, onAsk);
    return () => window.removeEventListener(ASK_EVENT, onAsk);
  }, []);

  const toggle = useCallback(() => setOpen((o) => !o), []);
  const takePending = useCallback(() => setPending(null), []);
  return { open, setOpen, toggle, pendingQuestion, takePending };
}
