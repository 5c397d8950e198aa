// Phones paired as scanners (in memory only, never in the state file), the join
// address each new code makes, and the scan events a phone adds.
import { ApiFail, intField, textField, type Context } from "../http.js";
import { nowText, type DemoState, type Product } from "../state.js";
import { productRecord } from "./catalog.js";

export interface ScannerDevice {
  id: string;
  name: string;
  status: "pending" | "approved" | "denied" | "revoked";
  user_agent: string;
  created_at: string;
  last_seen_at: string | null;
  event_count: number;
  can_sell: boolean;
  can_stock: boolean;
  // The phone's secret for its own calls.
  token: string;
}

export interface ScannerEvent {
  seq: number;
  kind: string;
  device_id: string;
  device_name: string;
  barcode: string;
  qty: number;
  product: ReturnType<typeof productRecord> | null;
  ticket: string | null;
  mode: "sell" | "stock";
  name: string | null;
  price_major: number | null;
  at: string;
}

export interface Pairing {
  id: string;
  business_id: string;
  user_id: string;
  join_code: string;
  join_expires_at: string;
  expires_at: string;
  closed: boolean;
  devices: ScannerDevice[];
  events: ScannerEvent[];
  acks: Map<number, { ok: boolean; message: string }>;
  // The till's last ticket summary, as the phones see it.
  ticket: unknown;
}

export const pairingsOf = new WeakMap<DemoState, Pairing[]>();

// Told each new join address (the standalone demo writes it to its log, so a
// scripted phone can be pointed at it without a camera).
export let joinListener: ((joinUrl: string) => void) | null = null;

export function onJoinAddress(fn: ((joinUrl: string) => void) | null): void {
  joinListener = fn;
}

export function scannerPairings(state: DemoState): Pairing[] {
  let list = pairingsOf.get(state);
  if (!list) {
    list = [];
    pairingsOf.set(state, list);
  }
  return list;
}

export function joinUrl(ctx: Context, code: string): string {
  const url = `http://${ctx.headers.host ?? "127.0.0.1"}/v1/scan/join/${code}`;
  joinListener?.(url);
  return url;
}

export function matchProduct(state: DemoState, businessId: string, barcode: string): Product | null {
  const text = barcode.trim().toLowerCase();
  if (text === "") return null;
  return (
    state.products.find(
      (p) => p.business_id === businessId && p.is_active && (p.barcode?.toLowerCase() === text || p.sku?.toLowerCase() === text),
    ) ?? null
  );
}

// Adds an event as a phone would; the phone's rights are checked first.
export function recordScan(state: DemoState, pairing: Pairing, device: ScannerDevice, body: Record<string, unknown>): ScannerEvent {
  const kind = typeof body.kind === "string" ? body.kind : "scan";
  const mode = body.mode === "stock" ? "stock" : "sell";
  const allowed = device.status === "approved" && (kind === "new_product" || (mode === "stock" ? device.can_stock : device.can_sell));
  if (!allowed) throw new ApiFail(403, "This phone is not allowed to do that.");
  const barcode = textField(body, "barcode") ?? "";
  const qty = intField(body, "qty", { min: 1, optional: true }) ?? 1;
  const product = matchProduct(state, pairing.business_id, barcode);
  const event: ScannerEvent = {
    seq: (pairing.events.at(-1)?.seq ?? 0) + 1,
    kind,
    device_id: device.id,
    device_name: device.name,
    barcode,
    qty: Math.min(qty, 9999),
    product: product ? productRecord(product) : null,
    ticket: typeof body.ticket === "string" && body.ticket !== "" ? body.ticket : null,
    mode,
    name: typeof body.name === "string" ? body.name : null,
    price_major: typeof body.price_major === "number" ? body.price_major : null,
    at: nowText(state),
  };
  pairing.events.push(event);
  device.event_count += 1;
  device.last_seen_at = event.at;
  return event;
}
