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
  // A file's bytes (left out of the request log).
  readonly bytes?: Buffer;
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

export function intField(body: Record<string, unknown>, key: string, opts: { min?: number; optional?: boolean } = {}): number | null {
  const v = body[key];
  if (v === undefined || v === null) {
    if (opts.optional) return null;
    throw invalid([["body", key], "Field required"]);
  }
  if (typeof v !== "number" || !Number.isSafeInteger(v)) throw invalid([["body", key], "Input should be a valid integer"]);
  if (opts.min !== undefined && v < opts.min) {
    throw invalid([["body", key], `Input should be greater than or equal to ${opts.min}`]);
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
