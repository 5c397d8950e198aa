// Phones as scanners: the till's pairing calls (below "/pos/scanners") and the
// phone's own calls (below "/scan"), so a scripted phone can join a pairing,
// scan and read its answers the way a phone's page would.
import { randomBytes } from "node:crypto";

import { ApiFail, bodyObject, ok, textField, type Context, type Route } from "../http.js";
import type { DemoState } from "../state.js";
import { nextId, nowText } from "../state.js";
import { activeBusiness, signedIn } from "./common.js";
import { joinUrl, type Pairing, recordScan, type ScannerDevice, type ScannerEvent, scannerPairings } from "../state/scanners.js";

const JOIN_CODE_MS = 3 * 60_000;
const PAIRING_MS = 12 * 60 * 60_000;

function later(state: DemoState, ms: number): string {
  return new Date(state.now().getTime() + ms).toISOString();
}

function newCode(): string {
  return randomBytes(9).toString("base64url");
}

// The caller's own open pairing in its active business.
function ownPairing(ctx: Context): Pairing {
  const user = signedIn(ctx);
  const business = activeBusiness(ctx);
  const p = scannerPairings(ctx.state).find((x) => x.id === ctx.params.id);
  if (!p || p.closed || p.user_id !== user.id || p.business_id !== business.id) throw new ApiFail(404, "Pairing not found.");
  if (p.expires_at <= nowText(ctx.state)) throw new ApiFail(404, "Pairing not found.");
  return p;
}

function deviceRecord(d: ScannerDevice) {
  const { token: _secret, ...rest } = d;
  return rest;
}

function eventRecord(e: ScannerEvent) {
  const { device_id: _id, ...rest } = e;
  return rest;
}

function phoneByToken(state: DemoState, token: string | undefined): { pairing: Pairing; device: ScannerDevice } {
  for (const pairing of scannerPairings(state)) {
    const device = pairing.devices.find((d) => d.token === token);
    if (device && !pairing.closed) return { pairing, device };
  }
  throw new ApiFail(404, "Unknown phone.");
}

export const scannerRoutes: Route[] = [
  {
    method: "POST",
    pattern: "/pos/scanners",
    handler: (ctx) => {
      const user = signedIn(ctx);
      const business = activeBusiness(ctx);
      const pairing: Pairing = {
        id: nextId(ctx.state, "scn"),
        business_id: business.id,
        user_id: user.id,
        join_code: newCode(),
        join_expires_at: later(ctx.state, JOIN_CODE_MS),
        expires_at: later(ctx.state, PAIRING_MS),
        closed: false,
        devices: [],
        events: [],
        acks: new Map(),
        ticket: null,
      };
      scannerPairings(ctx.state).push(pairing);
      return ok(
        {
          pairing_id: pairing.id,
          join_url: joinUrl(ctx, pairing.join_code),
          join_expires_at: pairing.join_expires_at,
          expires_at: pairing.expires_at,
        },
        201,
      );
    },
  },
  {
    method: "POST",
    pattern: "/pos/scanners/:id/join-code",
    handler: (ctx) => {
      const p = ownPairing(ctx);
      p.join_code = newCode();
      p.join_expires_at = later(ctx.state, JOIN_CODE_MS);
      return ok({ join_url: joinUrl(ctx, p.join_code), join_expires_at: p.join_expires_at });
    },
  },
  {
    method: "GET",
    pattern: "/pos/scanners/:id",
    handler: (ctx) => {
      const p = ownPairing(ctx);
      const after = Number(ctx.query.get("after") ?? "0");
      const cursor = Number.isFinite(after) ? after : 0;
      return ok({
        devices: p.devices.map(deviceRecord),
        events: p.events.filter((e) => e.seq > cursor).map(eventRecord),
        join_expires_at: p.join_expires_at,
        expires_at: p.expires_at,
      });
    },
  },
  {
    method: "POST",
    pattern: "/pos/scanners/:id/acks",
    handler: (ctx) => {
      const p = ownPairing(ctx);
      const body = bodyObject(ctx);
      const acks = Array.isArray(body.acks) ? body.acks : [];
      if (acks.length > 100) throw new ApiFail(422, "At most 100 acknowledgements at once.");
      for (const a of acks) {
        if (typeof a !== "object" || a === null) continue;
        const { seq, ok: good, message } = a as Record<string, unknown>;
        if (typeof seq === "number") p.acks.set(seq, { ok: good === true, message: typeof message === "string" ? message : "" });
      }
      if ("ticket" in body) p.ticket = body.ticket ?? null;
      return ok({ ok: true });
    },
  },
  {
    method: "POST",
    pattern: "/pos/scanners/:id/devices/:device",
    handler: (ctx) => {
      const p = ownPairing(ctx);
      const d = p.devices.find((x) => x.id === ctx.params.device);
      if (!d) throw new ApiFail(404, "Phone not found.");
      const body = bodyObject(ctx);
      const action = textField(body, "action");
      if (action === "approve" || action === "update") {
        if (action === "approve" && d.status !== "pending") throw new ApiFail(409, "This phone is no longer waiting.");
        if (action === "update" && d.status !== "approved") throw new ApiFail(409, "This phone is not connected.");
        if (typeof body.can_sell === "boolean") d.can_sell = body.can_sell;
        if (typeof body.can_stock === "boolean") d.can_stock = body.can_stock;
        if (typeof body.name === "string" && body.name.trim() !== "") d.name = body.name.trim().slice(0, 60);
        d.status = "approved";
      } else if (action === "deny") {
        d.status = "denied";
      } else if (action === "revoke") {
        d.status = "revoked";
      } else {
        throw new ApiFail(422, "Unknown action.");
      }
      return ok(deviceRecord(d));
    },
  },
  {
    method: "POST",
    pattern: "/pos/scanners/:id/close",
    handler: (ctx) => {
      const p = ownPairing(ctx);
      p.closed = true;
      return ok({ ok: true });
    },
  },

  // The phone's side: join with the code, then scan with the phone's token.
  {
    method: "POST",
    pattern: "/scan/join/:code",
    public: true,
    handler: (ctx) => {
      const p = scannerPairings(ctx.state).find((x) => !x.closed && x.join_code === ctx.params.code);
      if (!p) throw new ApiFail(404, "This code is not valid.");
      if (p.join_expires_at <= nowText(ctx.state)) throw new ApiFail(410, "This code has expired. Ask for a new one.");
      const body = bodyObject(ctx);
      const name = (textField(body, "name", { optional: true }) ?? "").trim().slice(0, 60) || "Phone";
      const device: ScannerDevice = {
        id: nextId(ctx.state, "phone"),
        name,
        status: "pending",
        user_agent: (textField(body, "user_agent", { optional: true }) ?? ctx.headers["user-agent"] ?? "").slice(0, 300),
        created_at: nowText(ctx.state),
        last_seen_at: nowText(ctx.state),
        event_count: 0,
        can_sell: false,
        can_stock: false,
        token: randomBytes(18).toString("base64url"),
      };
      p.devices.push(device);
      return ok({ device_id: device.id, token: device.token }, 201);
    },
  },
  {
    method: "GET",
    pattern: "/scan/phone/:token",
    public: true,
    handler: (ctx) => {
      const { pairing, device } = phoneByToken(ctx.state, ctx.params.token);
      device.last_seen_at = nowText(ctx.state);
      const acks = pairing.events
        .filter((e) => e.device_id === device.id && pairing.acks.has(e.seq))
        .map((e) => ({ seq: e.seq, ...pairing.acks.get(e.seq)! }));
      return ok({
        status: device.status,
        can_sell: device.can_sell,
        can_stock: device.can_stock,
        acks,
        ticket: device.status === "approved" ? pairing.ticket : null,
      });
    },
  },
  {
    method: "POST",
    pattern: "/scan/phone/:token/events",
    public: true,
    handler: (ctx) => {
      const { pairing, device } = phoneByToken(ctx.state, ctx.params.token);
      const event = recordScan(ctx.state, pairing, device, bodyObject(ctx));
      return ok({ seq: event.seq }, 201);
    },
  },
];
