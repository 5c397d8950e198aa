// What the customer-facing window shows, built by the till after every change,
// and where that window opens. Money arrives there already as text.
import { scaledText } from "./exact";
import type { LocalSale } from "./records";
import { isWeighed, lineTotal, ticketTotals, type Ticket } from "./ticket";

export interface DisplayLine {
  name: string;
  qty: string;
  total: string;
}

export type DisplayState =
  | { kind: "idle"; business: string }
  | { kind: "ticket"; business: string; currency: string; items: number; total: string; lines: DisplayLine[] }
  | { kind: "paid"; business: string; total: string; method: string; change: string | null };

export const DISPLAY_EVENT = "display:state";
export const DISPLAY_LABEL = "display";

export interface DisplayInput {
  ticket: Ticket;
  currency: string;
  business: string | null | undefined;
  // The sale whose done panel is open, if any.
  sale: LocalSale | null;
  formatAmount: (minor: number, currency: string) => string;
}

// Paid while a sale-done panel is open, idle for an empty ticket, else the
// ticket with every line.
export function displayState(input: DisplayInput): DisplayState {
  const business = input.business ?? "";
  const fmt = input.formatAmount;
  const sale = input.sale;
  if (sale) {
    const code = sale.currency;
    return {
      kind: "paid",
      business,
      total: `${code} ${fmt(sale.total_minor + sale.rounding_minor, code)}`,
      method: sale.money_location_label,
      change: sale.change_minor !== null && sale.change_minor > 0 ? `${code} ${fmt(sale.change_minor, code)}` : null,
    };
  }
  const { ticket, currency } = input;
  if (ticket.lines.length === 0) return { kind: "idle", business };
  const totals = ticketTotals(ticket);
  return {
    kind: "ticket",
    business,
    currency,
    items: totals.items,
    total: `${currency} ${fmt(totals.total, currency)}`,
    lines: ticket.lines.map((line) => ({
      name: line.product.name,
      qty: isWeighed(line.product)
        ? `${scaledText(line.qty, line.product.unit_scale, 3)} ${line.product.unit}`
        : `${line.qty} ×`,
      total: fmt(lineTotal(line, ticket.discountPct), currency),
    })),
  };
}

// The display page shows the last eight lines.
export function shownLines(state: Extract<DisplayState, { kind: "ticket" }>): DisplayLine[] {
  return state.lines.slice(-8);
}

export function toPayLabel(items: number): string {
  return `To pay · ${items} ${items === 1 ? "item" : "items"}`;
}

// A state received from the event, kept only when it has a known kind.
export function readDisplayState(payload: unknown): DisplayState | null {
  if (typeof payload !== "object" || payload === null) return null;
  const kind = (payload as { kind?: unknown }).kind;
  return kind === "idle" || kind === "ticket" || kind === "paid" ? (payload as DisplayState) : null;
}

export interface Monitor {
  name: string | null;
  position: { x: number; y: number };
  scaleFactor: number;
}

export interface DisplayWindowOptions {
  url: string;
  title: string;
  width: number;
  height: number;
  backgroundColor: string;
  // With a second monitor: its corner plus 40 logical pixels, borderless.
  x?: number;
  y?: number;
  decorations: boolean;
}

export interface DisplayWindowPlan {
  label: string;
  options: DisplayWindowOptions;
  // Switched to full screen once created (on a second monitor only).
  fullscreen: boolean;
}

// The first listed monitor whose name differs from the primary's.
export function targetMonitor(monitors: readonly Monitor[], primary: Monitor | null): Monitor | null {
  return monitors.find((m) => m.name !== (primary?.name ?? null)) ?? null;
}

export function displayWindowPlan(target: Monitor | null): DisplayWindowPlan {
  const base = { url: "/display", title: "VEK Desktop · customer display", width: 1024, height: 640, backgroundColor: "#0b2622" };
  if (!target) return { label: DISPLAY_LABEL, options: { ...base, decorations: true }, fullscreen: false };
  const scale = target.scaleFactor || 1;
  return {
    label: DISPLAY_LABEL,
    options: { ...base, x: target.position.x / scale + 40, y: target.position.y / scale + 40, decorations: false },
    fullscreen: true,
  };
}

export const IDLE_TITLE = "Karibu";
export const IDLE_TEXT = "Welcome. Your items will appear here.";
export const THANK_YOU = "Thank you. Webale nnyo. Asante.";
