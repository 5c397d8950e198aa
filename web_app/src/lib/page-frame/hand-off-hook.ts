// A page's side of the hand-off: offered after each render until the handler
// says it used it. `keys` lists the page's own entry keys (`issue`, `do`…).
import { useEffect, useRef, useState } from "react";
import { clearHandOff, currentHandOff, HAND_OFF_EVENT } from "./hand-off";
import { useLatest } from "@ui/shared/use-latest";

export interface HandOffOptions {
  keys?: readonly string[];
}

export function useHandOff(handler: (query: URLSearchParams) => boolean, options: HandOffOptions = {}): void {
  const keys = options.keys ?? [];
  const keyText = keys.join(",");
  const [pending, setPending] = useState<URLSearchParams | null>(() => currentHandOff(keys));
  const latest = useLatest({ handler, keys });
  useEffect(() => {
    const read = () => setPending(currentHandOff(latest.current.keys));
    window.addEventListener(HAND_OFF_EVENT, read);
    return () => window.removeEventListener(HAND_OFF_EVENT, read);
  }, [keyText, latest]);
  // Offered after every render until the page takes it (its data may come later).
  const taken = useRef<URLSearchParams | null>(null);
  useEffect(() => {
    if (!pending || taken.current === pending) return;
    if (latest.current.handler(pending)) {
      clearHandOff(latest.current.keys);
      taken.current = pending;
    }
  });
}
