// The background engine the desktop shell mounts once: it decides when to send
// the offline queue and when to refresh the cache. It renders nothing.

import { useEffect } from "react";
import { apiRequest, drainOfflineQueue } from "./client";
import { loadOfflineCache } from "./cache";
import { env, fireWindowEvent } from "./env";
import { patchOfflineSyncState } from "./queue";
import { warmOfflineCache } from "./warm";
import { getWebToken } from "./web-token";

const FIRST_WARM_MS = 1_500;
const SIGNED_IN_WARM_MS = 800;
const PROBE_MS = 20_000;
const DRAIN_EVERY_MS = 30_000;
const WARM_EVERY_MS = 600_000;

// Starts the engine's listeners and timers; returns the function that stops all of them.
export function startOfflineEngine(): () => void {
  const timers = new Set<ReturnType<typeof setTimeout>>();
  let probe: ReturnType<typeof setInterval> | null = null;
  const later = (ms: number, fn: () => void) => {
    const t = setTimeout(() => {
      timers.delete(t);
      fn();
    }, ms);
    timers.add(t);
  };
  const quiet = (p: Promise<unknown>) => void p.catch(() => undefined);
  const drain = () => quiet(drainOfflineQueue());
  const warm = () => quiet(warmOfflineCache());
  const stopProbe = () => {
    if (probe !== null) clearInterval(probe);
    probe = null;
  };

  const onOnline = () => {
    patchOfflineSyncState({ isOnline: true });
    quiet(
      drainOfflineQueue().then(() => {
        fireWindowEvent("vek:workspace-changed");
        warm();
      }),
    );
  };
  const onOffline = () => void patchOfflineSyncState({ isOnline: false });
  const onVisible = () => {
    if (env.pageVisible() && env.browserOnline()) {
      quiet(drainOfflineQueue().then(() => warm()));
    }
  };
  const onDown = () => {
    if (probe !== null) return;
    probe = setInterval(() => {
      quiet(apiRequest("/auth/me", { token: getWebToken() }));
    }, PROBE_MS);
  };
  const onUp = () => {
    stopProbe();
    onOnline();
  };
  const onSignedIn = () => later(SIGNED_IN_WARM_MS, warm);

  window.addEventListener("online", onOnline);
  window.addEventListener("offline", onOffline);
  document.addEventListener("visibilitychange", onVisible);
  window.addEventListener("vek:network-down", onDown);
  window.addEventListener("vek:network-up", onUp);
  window.addEventListener("vek:signed-in", onSignedIn);
  const drainTimer = setInterval(() => {
    if (env.browserOnline()) drain();
  }, DRAIN_EVERY_MS);
  const warmTimer = setInterval(() => {
    if (env.browserOnline() && env.pageVisible()) warm();
  }, WARM_EVERY_MS);

  quiet(
    loadOfflineCache().then(() => {
      const online = env.browserOnline();
      patchOfflineSyncState({ isOnline: online });
      if (online) drain();
      later(FIRST_WARM_MS, warm);
    }),
  );

  return () => {
    window.removeEventListener("online", onOnline);
    window.removeEventListener("offline", onOffline);
    document.removeEventListener("visibilitychange", onVisible);
    window.removeEventListener("vek:network-down", onDown);
    window.removeEventListener("vek:network-up", onUp);
    window.removeEventListener("vek:signed-in", onSignedIn);
    clearInterval(drainTimer);
    clearInterval(warmTimer);
    stopProbe();
    for (const t of timers) clearTimeout(t);
    timers.clear();
  };
}

export function OfflineEngine(): null {
  useEffect(() => startOfflineEngine(), []);
  return null;
}
