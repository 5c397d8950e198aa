// Small helpers over cached answers: lists that are arrays or {items}, upserts
// that copy rather than change a cached answer, provisional identifiers.

import { env, freshUuidOrStamp, isRecord, nowIso } from "./env";
import { readCachedApiData } from "./cache";
import { numberOr } from "./numbers";

export type Rec = Record<string, unknown>;

export function asRecord(v: unknown): Rec {
  return isRecord(v) ? v : {};
}

// The elements of a list answer, or null when the answer is not a list.
export function listItems(data: unknown): Rec[] | null {
  if (Array.isArray(data)) return data as Rec[];
  if (isRecord(data) && Array.isArray(data.items)) return data.items as Rec[];
  return null;
}

export function withItems(data: unknown, items: Rec[]): unknown {
  return Array.isArray(data) ? items : { ...asRecord(data), items };
}

export function idOf(v: unknown): string | null {
  return isRecord(v) && typeof v.id === "string" ? v.id : null;
}

// Replace the element with the same id, else add it first (or last).
export function upsert(list: Rec[], record: Rec, key = "id", last = false): Rec[] {
  const id = record[key];
  const at = list.findIndex((x) => isRecord(x) && x[key] === id);
  if (at >= 0) {
    const out = list.slice();
    out[at] = record;
    return out;
  }
  return last ? [...list, record] : [record, ...list];
}

export function replaceWhere(list: Rec[], id: unknown, make: (old: Rec) => Rec, key = "id"): Rec[] | null {
  const at = list.findIndex((x) => isRecord(x) && x[key] === id);
  if (at < 0) return null;
  const out = list.slice();
  out[at] = make(list[at]!);
  return out;
}

export function removeWhere(list: Rec[], id: unknown, key = "id"): Rec[] | null {
  const at = list.findIndex((x) => isRecord(x) && x[key] === id);
  if (at < 0) return null;
  return [...list.slice(0, at), ...list.slice(at + 1)];
}

export function isProvisionalId(id: unknown): id is string {
  return typeof id === "string" && id.startsWith("local-");
}

export function makeProvisionalId(kind: string): string {
  return `local-${kind}-${freshUuidOrStamp()}`;
}

export function trimmedOr(v: unknown, fallback: string): string {
  const t = typeof v === "string" ? v.trim() : "";
  return t === "" ? fallback : t;
}

export function trimmedOrNull(v: unknown): string | null {
  const t = typeof v === "string" ? v.trim() : "";
  return t === "" ? null : t;
}

export function orNull(v: unknown): unknown {
  return v === undefined ? null : v;
}

// UTC time as six digits HHMMSS.
export function utcStamp(): string {
  return new Date(env.now()).toISOString().slice(11, 19).replace(/:/g, "");
}

export { nowIso };

export function account(token: string | null): Rec {
  return asRecord(readCachedApiData(token, "/auth/me"));
}

export function activeBusinessId(token: string | null): string | null {
  const biz = asRecord(account(token).active_business);
  return typeof biz.id === "string" ? biz.id : null;
}

export function baseCurrency(token: string | null): string {
  const biz = asRecord(account(token).active_business);
  return typeof biz.base_currency === "string" && biz.base_currency !== "" ? biz.base_currency : "UGX";
}

export function nonNegative(v: unknown, fallback = 0): number {
  return Math.max(0, numberOr(v, fallback));
}
