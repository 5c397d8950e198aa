// A page's side of the hand-off: offered after each render until the handler
// says it used it.
import { useEffect, useRef, useState } from "react";
import { clearHandOff, currentHandOff, HAND_OFF_EVENT } from "./hand-off";

export function useHandOff(handler: (query: URLSearchParams) => boolean): void {
  const [pending, setPending] = useState<URLSearchParams | null>(() => currentHandOff());
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    const read = () => setPending(currentHandOff());
    window.addEventListener(HAND_OFF_EVENT, read);
    return () => window.removeEventListener(HAND_OFF_EVENT, read);
  }, []);
  useEffect(() => {
    if (!pending) return;
    if (latest.current(pending)) {
      clearHandOff();
      setPending(null);
    }
  });
}
