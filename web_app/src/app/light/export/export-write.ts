// The page's writes: a failure reads the page's own sentence for it, or the
// connection text when offline.
import type { WriteAnswer } from "@ui/api";
import { NEEDS_CONNECTION, runWrite, type WriteOutcome } from "@web/lib/page-kit/write";

export async function runExportWrite<T>(send: () => Promise<WriteAnswer<T>>, failed: string): Promise<WriteOutcome<T>> {
  const out = await runWrite(send, { failed, offline: NEEDS_CONNECTION });
  return out.kind === "failed" && out.error !== NEEDS_CONNECTION ? { kind: "failed", error: failed } : out;
}
