// What the lock screen does with the digits typed: pure steps the screen runs.

export const PIN_MAX = 8;
export const PIN_MIN = 4;

export type HasPin = "unknown" | "yes" | "no";

export function appendDigit(entry: string, digit: string): string {
  return entry.length < PIN_MAX ? entry + digit : entry;
}

export function lockTitle(hasPin: HasPin, firstChoice: string | null): string {
  if (hasPin === "unknown") return "";
  if (hasPin === "yes") return "Locked";
  return firstChoice === null ? "Choose a PIN for this computer" : "Confirm the PIN";
}

// Filled flags of the dots: at least four, one per digit beyond that.
export function pinDots(typed: number): boolean[] {
  return Array.from({ length: Math.max(PIN_MIN, typed) }, (_, i) => i < typed);
}

export const LOCK_TEXTS = {
  confirm: "Type it once more to confirm.",
  mismatch: "Those didn't match. Choose a PIN again.",
  saved: "PIN saved. The screen is locked: type it to come back in.",
  footnote: "Sales keep syncing while the screen is locked.",
} as const;

export const KEYPAD: readonly string[] = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "⌫", "0", "↵"];
