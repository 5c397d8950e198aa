// A write whose failure reads the server's refusal (a 4xx with a detail) or
// else the page's own sentence: a server fault or an answer without a reason
// never shows the client's generic text.
import { ApiRequestError, type WriteAnswer } from "@ui/api";
import { isNoConnection, NEEDS_CONNECTION, runWrite, type WriteOutcome } from "./write";

const GENERIC = "Something went wrong";

export function refusalText(e: unknown, fallback: string): string {
  if (isNoConnection(e)) return NEEDS_CONNECTION;
  if (e instanceof ApiRequestError && e.status >= 400 && e.status < 500 && e.message && e.message !== GENERIC) return e.message;
  return fallback;
}

export function runRefusable<T>(send: () => Promise<WriteAnswer<T>>, failed: string): Promise<WriteOutcome<T>> {
  return runWrite(async () => {
    try {
      return await send();
    } catch (e) {
      throw isNoConnection(e) ? e : new Error(refusalText(e, failed));
    }
  }, { failed });
}
