// Shapes shared by the server core and the route modules: what a handler is
// given, what it answers, and the refusal it throws.
import type { DemoState, User } from "./state.js";

export type Json = null | boolean | number | string | Json[] | { [key: string]: Json };
export type JsonObject = { [key: string]: Json };

// One part of a multipart body as the request log keeps it.
export interface Part {
  name: string;
  filename: string | null;
  contentType: string | null;
  size: number;
  // The part's text when it is not a file.
  text: string | null;
  // A file part's bytes, for the handler only (the request log drops them).
  bytes?: Buffer;
}

export interface Reply {
  status: number;
  // A JSON answer; undefined with 204.
  body?: unknown;
  // A raw answer instead of JSON (scripted faults, files); a file name makes it a download.
  raw?: { contentType: string; text: string | Buffer; filename?: string };
}

// What a handler sees of one request.
export interface Context {
  method: string;
  path: string;
  params: Record<string, string>;
  query: URLSearchParams;
  headers: Record<string, string>;
  json: unknown;
  parts: Part[] | null;
  // The signed-in user of the bearer token (routes marked public have none).
  user: User | null;
  state: DemoState;
}

export type Handler = (ctx: Context) => Reply;

export interface Route {
  method: "GET" | "POST" | "PUT" | "PATCH" | "DELETE";
  // Path below the base, with ":name" segments.
  pattern: string;
  handler: Handler;
  // Reachable without a bearer token.
  public?: boolean;
}

// A refusal with the server's `detail`, in any of the forms clients must read.
export class ApiFail extends Error {
  constructor(
    readonly status: number,
    readonly detail: Json,
  ) {
    super(typeof detail === "string" ? detail : JSON.stringify(detail));
  }
}

export function ok(body: unknown, status = 200): Reply {
  return { status, body };
}

export function noContent(): Reply {
  return { status: 204 };
}

// A validation refusal in the list form: one entry per field, with its location.
export function invalid(...fields: Array<[loc: Array<string | number>, msg: string]>): ApiFail {
  return new ApiFail(
    422,
    fields.map(([loc, msg]) => ({ loc, msg, type: "value_error" })),
  );
}

export function notFound(what: string): ApiFail {
  return new ApiFail(404, `${what} not found.`);
}

export function isObject(v: unknown): v is Record<string, unknown> {
  return typeof v === "object" && v !== null && !Array.isArray(v);
}

// The JSON body as an object, or a 422 naming the body.
export function bodyObject(ctx: Context): Record<string, unknown> {
  if (!isObject(ctx.json)) throw invalid([["body"], "Expected a JSON object"]);
  return ctx.json;
}

// An integer field. `message`, when given, is the refusal for every fault
// (missing, not an integer, too small) instead of the field-by-field texts.
export function intField(
  body: Record<string, unknown>,
  key: string,
  opts: { min?: number; optional?: boolean; message?: string } = {},
): number | null {
  const v = body[key];
  const refuse = (text: string) => invalid([["body", key], opts.message ?? text]);
  if (v === undefined || v === null) {
    if (opts.optional) return null;
    throw refuse("Field required");
  }
  if (typeof v !== "number" || !Number.isSafeInteger(v)) throw refuse("Input should be a valid integer");
  if (opts.min !== undefined && v < opts.min) throw refuse(`Input should be greater than or equal to ${opts.min}`);
  return v;
}

// A number (fractions allowed) from `min` to `max`; anything else is refused
// as "<what> should be a number from <min> to <max>."
export function numberField(body: Record<string, unknown>, key: string, opts: { min: number; max: number; what: string }): number {
  const v = body[key];
  if (typeof v !== "number" || !Number.isFinite(v) || v < opts.min || v > opts.max) {
    throw invalid([["body", key], `${opts.what} should be a number from ${opts.min} to ${opts.max}.`]);
  }
  return v;
}

export function textField(body: Record<string, unknown>, key: string, opts: { optional?: boolean } = {}): string | null {
  const v = body[key];
  if (v === undefined || v === null) {
    if (opts.optional) return null;
    throw invalid([["body", key], "Field required"]);
  }
  if (typeof v !== "string") throw invalid([["body", key], "Input should be a valid string"]);
  return v;
}

// The field's text as sent, or "" when it is missing or not text: for fields
// whose every fault gets the handler's own refusal.
export function textOrEmpty(body: Record<string, unknown>, key: string): string {
  const v = body[key];
  return typeof v === "string" ? v : "";
}

// Partial updates: a field left out keeps `old`.

// Text: null, empty or blank clears it; longer than `maxLength` (once trimmed) is refused.
export function patchText(body: Record<string, unknown>, key: string, old: string | null, maxLength: number): string | null {
  const v = body[key];
  if (v === undefined) return old;
  if (v === null) return null;
  if (typeof v !== "string") throw invalid([["body", key], "Input should be a valid string"]);
  const t = v.trim();
  if (t.length > maxLength) throw invalid([["body", key], `String should have at most ${maxLength} characters`]);
  return t === "" ? null : t;
}

export function patchFlag(body: Record<string, unknown>, key: string, old: boolean): boolean {
  const v = body[key];
  if (v === undefined) return old;
  if (typeof v !== "boolean") throw invalid([["body", key], "Input should be a valid boolean"]);
  return v;
}

// An integer, read as intField reads it (null is refused, not a clear).
export function patchInt(body: Record<string, unknown>, key: string, old: number, opts: { min?: number; message?: string } = {}): number {
  return body[key] === undefined ? old : intField(body, key, opts)!;
}
