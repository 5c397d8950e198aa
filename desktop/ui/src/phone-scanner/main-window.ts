// The main window's one controller, wired to the native till commands, the
// window's local storage, its clock and router.
import { fireWindowEvent } from "../api/env";
import { loadCatalog } from "../shared/page-catalog";
import { navigate } from "../shared/router";
import { bridge } from "../start/bridge";
import type { CartLine } from "../till/records";
import { playSound, soundsOn, SOUND_KEY, type AudioLike } from "../till/sounds";
import { createScanController, type ScanController } from "./controller";
import { defaultScannerRequest } from "./scanner-api";
import { serverClock } from "./server-clock";

let audio: AudioLike | null = null;

function chime(): void {
  if (typeof window === "undefined" || !soundsOn(window.localStorage.getItem(SOUND_KEY))) return;
  try {
    audio ??= new AudioContext() as unknown as AudioLike;
  } catch {
    audio = null;
  }
  playSound(audio, "paid");
}

let current: ScanController | null = null;
// Hears the server's Date on every answer, so the code's countdown and the phones' ages read right.
const clock = serverClock();
let currency: () => string | null = () => null;

// The business's base currency, for products the phones propose; the workspace
// hands it over whenever the session changes.
export function setScannerCurrency(read: () => string | null): void {
  currency = read;
}

export function mainWindowScanner(): ScanController {
  current ??= createScanController({
    request: defaultScannerRequest(clock),
    native: {
      products: () => loadCatalog(),
      holds: () => bridge.holds(),
      holdSave: (a: { label: string; customerName: string | null; lines: CartLine[] }) => bridge.holdSave(a),
      holdTake: (a: { id: string }) => bridge.holdTake(a),
      syncNow: () => bridge.syncNow(),
    },
    storage: window.localStorage,
    ticker: {
      setInterval: (fn, ms) => window.setInterval(fn, ms),
      clearInterval: (h) => window.clearInterval(h as number),
    },
    now: () => Date.now(),
    serverNow: clock.now,
    navigate: (path) => navigate(path),
    chime,
    fireEvent: (name) => fireWindowEvent(name),
    baseCurrency: () => currency(),
  });
  return current;
}
