// Busy marks kept per row or record: a write on one row leaves the others
// as they are, and a second press on a row whose write still runs is
// ignored, even before the screen has drawn it busy.
import { useCallback, useRef, useState } from "react";

export interface BusyKeys {
  keys: ReadonlySet<string>;
  // resolves with the work's result, or null when that key was already busy
  run: <T>(key: string, work: () => Promise<T>) => Promise<T | null>;
}

export function useBusyKeys(): BusyKeys {
  const running = useRef(new Set<string>());
  const [keys, setKeys] = useState<ReadonlySet<string>>(() => new Set());
  const run = useCallback(async <T,>(key: string, work: () => Promise<T>): Promise<T | null> => {
    if (running.current.has(key)) return null;
    running.current.add(key);
    setKeys(new Set(running.current));
    try {
      return await work();
    } finally {
      running.current.delete(key);
      setKeys(new Set(running.current));
    }
  }, []);
  return { keys, run };
}
