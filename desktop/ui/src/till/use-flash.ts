// The ticket side's short message, gone after a few seconds.
import { useCallback, useEffect, useRef, useState } from "react";
import type { Flash } from "./components/ticket-view";

const FLASH_MS = 2800;

export function useFlash() {
  const [flash, setFlashState] = useState<Flash | null>(null);
  const flashTimer = useRef<number | null>(null);
  const setFlash = useCallback((f: Flash | null) => {
    setFlashState(f);
    if (flashTimer.current !== null) window.clearTimeout(flashTimer.current);
    flashTimer.current = f ? window.setTimeout(() => setFlashState(null), FLASH_MS) : null;
  }, []);
  useEffect(() => () => void (flashTimer.current !== null && window.clearTimeout(flashTimer.current)), []);
  const bad = useCallback((text: string) => setFlash({ text, tone: "bad" }), [setFlash]);
  return { flash, setFlash, bad };
}
