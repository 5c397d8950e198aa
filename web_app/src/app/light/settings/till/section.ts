// One section of the till settings: its draft over what the server last said,
// whether a save would change anything, and the save itself. The answer of a
// save stands as the saved state until the business changes.
import { useMemo, useState } from "react";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { useStatusLine } from "../settings-widgets";
import { sameAs } from "./till-logic";

export interface Section<D> {
  draft: D | null;
  set: (next: D) => void;
  dirty: boolean;
  saving: boolean;
  line: ReturnType<typeof useStatusLine>;
  save: (path: string, body: unknown, texts: { saved: string; failed: string }) => Promise<void>;
}

export function useSection<A, D>(loaded: A | null, scope: string | null, read: (answer: A) => D, bodyOf: (draft: D) => unknown): Section<D> {
  const [base, setBase] = useState<{ scope: string | null; answer: A } | null>(null);
  const answer = base && base.scope === scope ? base.answer : loaded;
  const saved = useMemo(() => (answer ? read(answer) : null), [answer, read]);
  const [edit, setEdit] = useState<{ scope: string | null; draft: D } | null>(null);
  const draft = edit && edit.scope === scope ? edit.draft : saved;
  const [saving, setSaving] = useState(false);
  const line = useStatusLine();
  const dirty = draft !== null && saved !== null && !sameAs(bodyOf(draft), bodyOf(saved));

  // The server's answer is the record from now on, so nothing here waits on this computer.
  const save = async (path: string, body: unknown, texts: { saved: string; failed: string }) => {
    setSaving(true);
    const out = await runWrite(() => pageWrite<A>(path, { method: "PUT", body, queue: "never" }), { failed: texts.failed });
    setSaving(false);
    if (out.kind !== "saved") return line.fail(out.kind === "failed" ? out.error : texts.failed);
    if (out.data) setBase({ scope, answer: out.data });
    setEdit(null);
    line.tell(texts.saved);
  };

  return { draft, set: (next) => setEdit({ scope, draft: next }), dirty, saving, line, save };
}
