// A phone driven by a test or a demo script: it joins a pairing through the
// code's address and then scans, takes back and proposes through the phone's
// own calls, exactly as a phone's page would over the network.
import type { DemoState } from "./state.js";
import { recordScan, scannerPairings, type ScannerEvent } from "./state/scanners.js";

export interface PhoneAck {
  seq: number;
  ok: boolean;
  message: string;
}

export interface PhoneView {
  status: string;
  can_sell: boolean;
  can_stock: boolean;
  acks: PhoneAck[];
  ticket: unknown;
}

export interface ScanOptions {
  qty?: number;
  mode?: "sell" | "stock";
  // Name of an order (a held ticket) to add to.
  ticket?: string | null;
}

export interface ScriptedPhone {
  deviceId: string;
  scan: (barcode: string, opts?: ScanOptions) => Promise<number>;
  undo: (barcode: string, opts?: ScanOptions) => Promise<number>;
  propose: (barcode: string, name: string, priceMajor: number, opts?: ScanOptions) => Promise<number>;
  view: () => Promise<PhoneView>;
  // Waits until the till has acknowledged event `seq`.
  ackOf: (seq: number, timeoutMs?: number) => Promise<PhoneAck>;
}

async function send(url: string, body?: unknown): Promise<any> {
  const res = await fetch(url, {
    method: body === undefined ? "GET" : "POST",
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  const json = text ? JSON.parse(text) : null;
  if (!res.ok) throw new Error(`${res.status}: ${typeof json?.detail === "string" ? json.detail : text}`);
  return json;
}

export async function joinPhone(
  joinUrl: string,
  opts: { name?: string; userAgent?: string } = {},
): Promise<ScriptedPhone> {
  const joined = await send(joinUrl, {
    name: opts.name ?? "Scripted phone",
    user_agent: opts.userAgent ?? "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/126 Mobile",
  });
  const base = joinUrl.replace(/\/scan\/join\/[^/]+$/, `/scan/phone/${joined.token}`);
  const post = async (body: Record<string, unknown>) => (await send(`${base}/events`, body)).seq as number;
  const view = () => send(base) as Promise<PhoneView>;
  return {
    deviceId: joined.device_id,
    scan: (barcode, o = {}) => post({ kind: "scan", barcode, qty: o.qty ?? 1, mode: o.mode ?? "sell", ticket: o.ticket ?? null }),
    undo: (barcode, o = {}) => post({ kind: "undo", barcode, qty: o.qty ?? 1, mode: "sell", ticket: o.ticket ?? null }),
    propose: (barcode, name, priceMajor, o = {}) =>
      post({ kind: "new_product", barcode, qty: o.qty ?? 1, mode: o.mode ?? "sell", name, price_major: priceMajor }),
    view,
    ackOf: async (seq, timeoutMs = 10_000) => {
      const until = Date.now() + timeoutMs;
      for (;;) {
        const found = (await view()).acks.find((a) => a.seq === seq);
        if (found) return found;
        if (Date.now() > until) throw new Error(`no acknowledgement for event ${seq}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
  };
}

// Puts an event into a pairing as if a phone had sent it, skipping the server's
// checks of the phone's rights (a forged or stale event, for the till's own checks).
export function forgeScannerEvent(
  state: DemoState,
  pairingId: string,
  event: Partial<ScannerEvent> & { device_name: string; barcode: string },
): number {
  const pairing = scannerPairings(state).find((p) => p.id === pairingId);
  if (!pairing) throw new Error(`no pairing ${pairingId}`);
  const fake = {
    id: "forged",
    name: event.device_name,
    status: "approved" as const,
    user_agent: "",
    created_at: "",
    last_seen_at: null,
    event_count: 0,
    can_sell: true,
    can_stock: true,
    token: "",
  };
  const seq = recordScan(state, pairing, fake, { kind: "scan", mode: "sell", qty: 1, ...event }).seq;
  return seq;
}
