// The texts of the floating button and the panel, from the controller's state.
import type { ScanDevice, ScanState, TrayItem } from "./controller";

export const ACTIVE_MS = 15_000;

export type DotTone = "green" | "amber" | "red" | "grey";

export function pendingPhones(state: ScanState): ScanDevice[] {
  return state.devices.filter((d) => d.status === "pending");
}

export function approvedPhones(state: ScanState): ScanDevice[] {
  return state.devices.filter((d) => d.status === "approved");
}

export function buttonLabel(state: ScanState): string {
  if (!state.enabled) return "Scan & Sell";
  if (state.paused) return "Phones paused";
  if (state.status === "offline") return "Scan & Sell · offline";
  const waiting = pendingPhones(state).length;
  if (waiting > 0) return `${waiting} wants to connect`;
  const phones = approvedPhones(state).length;
  if (phones > 0) return `${phones} ${phones === 1 ? "phone" : "phones"} scanning`;
  return "Waiting for a phone";
}

export function dotTone(state: ScanState): DotTone {
  if (!state.enabled) return "grey";
  if (state.status === "live") return "green";
  if (state.status === "offline") return "amber";
  return "red";
}

export function badgeCount(state: ScanState): number {
  return state.tray.length + state.proposals.length;
}

export function headerLine(state: ScanState): string {
  if (!state.enabled) return "Phones as scanners for this till";
  switch (state.status) {
    case "live":
      return "On · phones can ask to connect";
    case "offline":
      return "Can't reach the server. Phones need internet too.";
    case "starting":
      return "Starting…";
    default:
      return state.error ?? "";
  }
}

// "iPhone · Safari", "{model} · Android", else the first 40 characters.
export function deviceText(userAgent: string): string {
  if (/iPhone/.test(userAgent)) return "iPhone · Safari";
  const android = /Android [^;)]+; ([^;)]+)/.exec(userAgent);
  if (android) return `${android[1]!.trim()} · Android`;
  return userAgent.slice(0, 40);
}

export function ago(time: string | null, now: number): string {
  if (!time) return "never";
  const at = Date.parse(time);
  if (Number.isNaN(at)) return "never";
  const seconds = Math.max(0, (now - at) / 1000);
  if (seconds < 45) return "just now";
  if (seconds < 3600) return `${Math.max(1, Math.round(seconds / 60))} min ago`;
  return `${Math.round(seconds / 3600)} h ago`;
}

export function seenRecently(device: ScanDevice, now: number): boolean {
  if (!device.last_seen_at) return false;
  const at = Date.parse(device.last_seen_at);
  return !Number.isNaN(at) && now - at < ACTIVE_MS;
}

// "{n} scan · active" or "{n} scans · seen 3 min ago".
export function phoneLine(device: ScanDevice, now: number): string {
  const n = device.event_count;
  const count = `${n} ${n === 1 ? "scan" : "scans"}`;
  return `${count} · ${seenRecently(device, now) ? "active" : `seen ${ago(device.last_seen_at, now)}`}`;
}

export function trayTitle(tray: readonly TrayItem[]): string {
  const units = tray.filter((t) => t.product).reduce((sum, t) => sum + t.qty, 0);
  return `Stock tray · ${units} ${units === 1 ? "unit" : "units"}`;
}

// "New code in 2:05" until the code runs out.
export function countdown(expiresAt: string, now: number): { text: string; expired: boolean } {
  const left = Math.max(0, Math.ceil((Date.parse(expiresAt) - now) / 1000));
  const safe = Number.isNaN(left) ? 0 : left;
  const m = Math.floor(safe / 60);
  const s = String(safe % 60).padStart(2, "0");
  return { text: `New code in ${m}:${s}`, expired: safe === 0 };
}

// The newest activity shown above the closed button: "{device} · {text}".
export function toastText(state: ScanState): string | null {
  const newest = state.activity[0];
  return newest ? `${newest.device} · ${newest.text}` : null;
}
