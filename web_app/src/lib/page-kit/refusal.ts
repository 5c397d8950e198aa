// A write whose failure reads the server's refusal (a 4xx with a detail) or
// else the page's own sentence: a server fault or an answer without a reason
// never shows the client's generic text.
import type { WriteAnswer } from "@ui/api";
import { errorText, isNoConnection, NEEDS_CONNECTION, runWrite, type WriteOutcome } from "./write";

export function refusalText(e: unknown, fallback: string): string {
  if (isNoConnection(e)) return NEEDS_CONNECTION;
  return errorText(e, fallback);
}

export function runRefusable<T>(send: () => Promise<WriteAnswer<T>>, failed: string): Promise<WriteOutcome<T>> {
  return runWrite(send, { failed });
}
