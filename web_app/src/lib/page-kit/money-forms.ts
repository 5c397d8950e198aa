// The money forms' typed fields (the entry form and the transfer dialog): the
// amount and the datetime-local time.
import { readTypedAmount } from "@web/lib/page-helpers";

// Amounts typed into the form, by the one amount reader (grouping by commas or blanks).
export function readEntryAmount(text: string, currency: string): number {
  return readTypedAmount(text, currency) ?? 0;
}

// The datetime-local text of a moment, in local time.
export function localInputText(d: Date): string {
  const p = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}T${p(d.getHours())}:${p(d.getMinutes())}`;
}

// The time to send: the stored moment while the field still shows its prefill
// (the field drops seconds), else the field read as local time; null when unreadable.
export function occurredAtFor(text: string, prefill: { text: string; iso: string }): string | null {
  if (text === prefill.text) return prefill.iso;
  if (!/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?$/.test(text)) return null;
  const d = new Date(text);
  return Number.isNaN(d.getTime()) ? null : d.toISOString();
}
