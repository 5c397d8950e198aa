// The one way a page sends a write and reads how it went: saved on the
// server (sent), waiting on this computer (queued), or failed (refused) with
// the page's own sentence or the server's reason.
import { ApiRequestError, apiWrite, type WriteAnswer } from "@ui/api";
import { checkPageWrite, UnlistedWriteError, type QueueChoice, type WriteMethod } from "./write-table";

export type { QueueChoice } from "./write-table";

export interface PageWriteOptions {
  method: WriteMethod;
  body?: unknown;
  token?: string | null;
  // "may-queue": the page goes on as after a success while it waits here;
  // "never": the page shows the answer, so offline it is refused
  queue: QueueChoice;
  // what the page worked out from the body (a bill's total), for the record
  // that stands in for a queued create
  local?: Record<string, unknown>;
}

// Every page write goes through here, with its queue choice, which must
// agree with the write table.
export function pageWrite<T = unknown>(path: string, options: PageWriteOptions): Promise<WriteAnswer<T>> {
  checkPageWrite(options.method, path, options.queue);
  const { queue, ...rest } = options;
  return apiWrite<T>(path, { ...rest, queue: queue === "may-queue" });
}

// The same, for a caller that reads only the answer (204: null).
export async function pageWriteAnswer<T = unknown>(path: string, options: PageWriteOptions): Promise<T> {
  return (await pageWrite<T>(path, options)).data as T;
}

export type WriteOutcome<T> =
  | { kind: "saved"; data: T }
  | { kind: "queued"; notice: string; data: T | null }
  | { kind: "failed"; error: string };

export const NEEDS_CONNECTION = "You are offline. This needs a connection — try again when you are back online.";

// No answer at all: offline, no connection, or a time-out.
export function isNoConnection(e: unknown): boolean {
  if (e instanceof ApiRequestError) return e.status === 0;
  // the desktop's transport rejects with its own native text
  return e instanceof TypeError && /^(Failed to fetch|http request failed)/.test(e.message);
}

const GENERIC = "Something went wrong";

// The server's own reason (its answer's detail); an answer without one has
// only a status text, which is never shown.
export function serverDetail(e: unknown): string | null {
  if (!(e instanceof ApiRequestError)) return null;
  const d = e.detail?.trim() ?? "";
  return d === "" || d === GENERIC ? null : d;
}

// The text for a failure: the server's reason, a no-answer text, or a
// page's own words; never the status text or the client's generic words,
// nor a script fault's message.
export function errorText(e: unknown, fallback: string): string {
  if (e instanceof ApiRequestError) return e.status === 0 && e.message ? e.message : (serverDetail(e) ?? fallback);
  if (e instanceof TypeError || e instanceof RangeError || e instanceof SyntaxError) {
    return isNoConnection(e) ? NEEDS_CONNECTION : fallback;
  }
  return e instanceof Error && e.message ? e.message : fallback;
}

export interface WriteTexts {
  // shown when the server refused without a reason, or the request broke
  failed: string;
  // shown when a never-queued write could not reach the server
  offline?: string;
  // false: the page's sentence even when the server gave a reason
  detail?: boolean;
}

export async function runWrite<T>(send: () => Promise<WriteAnswer<T>>, texts: WriteTexts): Promise<WriteOutcome<T>> {
  try {
    const a = await send();
    if (a.queued) return { kind: "queued", notice: a.notice ?? "", data: a.data };
    return { kind: "saved", data: a.data as T };
  } catch (e) {
    if (e instanceof UnlistedWriteError) throw e;
    if (isNoConnection(e)) return { kind: "failed", error: texts.offline ?? NEEDS_CONNECTION };
    return { kind: "failed", error: texts.detail === false ? texts.failed : errorText(e, texts.failed) };
  }
}

// What a page says after a write: its own success text only when the server
// took it; the waiting notice when it waits on this computer.
export function outcomeText<T>(out: WriteOutcome<T>, sent: string | ((data: T) => string)): string {
  if (out.kind === "failed") return out.error;
  if (out.kind === "queued") return out.notice;
  return typeof sent === "function" ? sent(out.data) : sent;
}

// Waiting rows: a provisional id, or a record the page saw queued.
export const WAITS_TEXT = "Waiting on this computer";
export function waitsOnThisComputer(id: string | null | undefined, waiting: ReadonlySet<string> = new Set()): boolean {
  return typeof id === "string" && (id.startsWith("local-") || waiting.has(id));
}
