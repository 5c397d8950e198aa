// The native session view, shared by every screen, and data that reloads with it.
import { createContext, startTransition, useCallback, useContext, useEffect, useRef, useState, type ReactNode } from "react";
import { bridge, errorText, onSession } from "../start/bridge";
import { afterPaint } from "./after-paint";
import type { SessionView } from "../start/native-types";
import { useLatest } from "./use-latest";

export interface SessionStore {
  // null until the first answer.
  session: SessionView | null;
  bridgeError: string | null;
  refresh: () => Promise<void>;
  set: (view: SessionView) => void;
}

const SessionContext = createContext<SessionStore | null>(null);

export function SessionProvider({ children }: { children?: ReactNode }) {
  const [session, setSession] = useState<SessionView | null>(null);
  const [bridgeError, setBridgeError] = useState<string | null>(null);

  const refresh = useCallback(
    () =>
      bridge.session().then(
        (view) => {
          setSession(view);
          setBridgeError(null);
        },
        (e: unknown) => setBridgeError(errorText(e)),
      ),
    [],
  );

  useEffect(() => {
    // The event comes before the answer of the command that caused it (a
    // sale's panel): its redraw yields to that answer's.
    const stop = onSession((view) => startTransition(() => setSession(view)));
    void refresh();
    return stop;
  }, [refresh]);

  const value: SessionStore = { session, bridgeError, refresh, set: setSession };
  return <SessionContext.Provider value={value}>{children}</SessionContext.Provider>;
}

export function useSession(): SessionStore {
  const store = useContext(SessionContext);
  if (!store) throw new Error("useSession needs a SessionProvider");
  return store;
}

// Which session changes reload the data besides the business: the last sync,
// the queued count.
export interface ReloadOn {
  sync: boolean;
  queue: boolean;
}

const EVERY_CHANGE: ReloadOn = { sync: true, queue: true };

// Runs `loader` while a business is active, again whenever the business, the
// last sync or the queued count changes (as `reloadOn` says), and on reload.
// The last data stays on screen while a reload runs; a failure keeps its text
// as the error. A reload for the same business starts after the next frame is
// drawn, so the change that caused it (a sale's panel) is painted before the
// answer is taken in.
export function useSessionData<T>(
  loader: () => Promise<T>,
  initial: T,
  reloadOn: ReloadOn = EVERY_CHANGE,
): [T, () => void, string | null] {
  const { session } = useSession();
  const [data, setData] = useState<T>(initial);
  const [error, setError] = useState<string | null>(null);
  const [round, setRound] = useState(0);
  const loaderRef = useLatest(loader);
  const businessId = session?.business?.id ?? null;
  const lastSync = reloadOn.sync ? (session?.last_sync_at ?? null) : null;
  const queued = reloadOn.queue ? (session?.queue?.queued ?? 0) : 0;

  const loadedFor = useRef<string | null>(null);

  useEffect(() => {
    if (!businessId) return;
    let current = true;
    const load = () =>
      loaderRef.current().then(
        (value) => {
          if (!current) return;
          setData(value);
          setError(null);
        },
        (e: unknown) => {
          if (current) setError(errorText(e));
        },
      );
    const reloading = loadedFor.current === businessId;
    loadedFor.current = businessId;
    if (!reloading) {
      void load();
      return () => {
        current = false;
      };
    }
    const cancel = afterPaint(() => void load());
    return () => {
      current = false;
      cancel();
    };
  }, [businessId, lastSync, queued, round, loaderRef]);

  const reload = useCallback(() => setRound((r) => r + 1), []);
  return [data, reload, error];
}
