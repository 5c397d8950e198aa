// The one way a page sends a write and reads how it went: saved on the
// server, waiting on this computer, or failed with a text to show.
import { ApiRequestError, type WriteAnswer } from "@ui/api";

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

export function errorText(e: unknown, fallback: string): string {
  return e instanceof Error && e.message ? e.message : fallback;
}

export interface WriteTexts {
  // shown when the server refused without a reason, or the request broke
  failed: string;
  // shown when a never-queued write could not reach the server
  offline?: string;
}

export async function runWrite<T>(send: () => Promise<WriteAnswer<T>>, texts: WriteTexts): Promise<WriteOutcome<T>> {
  try {
    const a = await send();
    if (a.queued) return { kind: "queued", notice: a.notice ?? "", data: a.data };
    return { kind: "saved", data: a.data as T };
  } catch (e) {
    if (isNoConnection(e)) return { kind: "failed", error: texts.offline ?? NEEDS_CONNECTION };
    return { kind: "failed", error: errorText(e, texts.failed) };
  }
}

// Waiting rows: a provisional id, or a record the page saw queued.
export const WAITS_TEXT = "Waiting on this computer";
export function waitsOnThisComputer(id: string | null | undefined, waiting: ReadonlySet<string> = new Set()): boolean {
  return typeof id === "string" && (id.startsWith("local-") || waiting.has(id));
}
