// Letters: those already issued to them (each opens as a PDF, issued ones can
// be withdrawn) and the writer that fills a template from their record.
import { useEffect, useRef, useState } from "react";
import { apiBase, getWebToken } from "@ui/api";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { errorText, isNoConnection, NEEDS_CONNECTION, pageWriteAnswer } from "@web/lib/page-kit/write";
import {
  blanksLeft,
  blanksText,
  canSend,
  employeePath,
  LETTER_INTRO,
  letterBadge,
  letterBody,
  letterLine,
  sendLabel,
  templateOption,
} from "./file-logic";
import type { Letter, LetterPreview, TemplateChoice } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";

const PDF_RELEASE_MS = 60_000;
const PDF_FAILED = "Could not open the PDF";
const PREVIEW_FAILED = "Could not fill that in.";
const SEND_FAILED = "That did not send.";

// The letter's PDF in a new window (opened at the click), fetched with the bearer header.
async function openLetterPdf(id: string): Promise<boolean> {
  const w = window.open("", "_blank");
  try {
    const token = getWebToken();
    const res = await fetch(`${apiBase()}/hr/letters/${encodeURIComponent(id)}/pdf`, { headers: token ? { Authorization: `Bearer ${token}` } : {} });
    if (!res.ok) throw new Error(PDF_FAILED);
    const url = URL.createObjectURL(await res.blob());
    if (w) w.location.href = url;
    setTimeout(() => URL.revokeObjectURL(url), PDF_RELEASE_MS);
    return true;
  } catch {
    w?.close();
    return false;
  }
}

interface LettersProps {
  account: PageAccount;
  employeeId: string;
  writer: FileWriter;
  // a template to preview once at once (opened from another tab)
  template: string | null;
  // the job change a letter opened from the Job & pay tab goes with
  changeId?: string | null;
  // the contract a letter opened from the Contract tab goes with
  contractId?: string | null;
  onTemplateUsed: () => void;
}

export function LettersTab(props: LettersProps) {
  const { account, employeeId, writer } = props;
  const letters = useBusinessData<{ letters: Letter[] }>(account, `/hr/letters?employee_id=${encodeURIComponent(employeeId)}`);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const [pdfError, setPdfError] = useState<string | null>(null);
  const list = letters.data?.letters ?? [];

  const withdraw = (l: Letter) =>
    setAsk({
      title: `Withdraw "${l.title}"?`,
      detail: "It stays on their file, marked withdrawn, and they are no longer asked to sign it.",
      reason: { label: "Why", placeholder: "Issued to the wrong person" },
      confirmLabel: "Withdraw",
      danger: true,
      onConfirm: async (reason) => {
        const a = await writer.send({ path: `/hr/letters/${encodeURIComponent(l.id)}/void`, body: { reason }, done: "" });
        if (a !== null) letters.reload();
      },
    });

  return (
    <div className="vek-ef-stack">
      <section className="vek-ef-card">
        <h2>Letters</h2>
        {pdfError ? (
          <p className="vek-danger" role="alert">
            {pdfError}
          </p>
        ) : null}
        {list.length === 0 ? (
          <p className="vek-muted">{letters.isLoading && !letters.data ? "Loading…" : "None yet."}</p>
        ) : (
          <ul className="vek-plain vek-ef-rows">
            {list.map((l) => {
              const badge = letterBadge(l);
              return (
                <li key={l.id} className="vek-ef-row">
                  <div>
                    <button type="button" className="vek-ef-link" onClick={() => void openLetterPdf(l.id).then((okd) => setPdfError(okd ? null : PDF_FAILED))}>
                      {l.title}
                    </button>
                    <div className="vek-muted">{letterLine(l)}</div>
                  </div>
                  <div className="vek-row">
                    <span className={`vek-ef-badge vek-ef-${badge.tone}`}>{badge.text}</span>
                    {l.status === "issued" ? (
                      <button type="button" disabled={writer.busy} onClick={() => withdraw(l)}>
                        Withdraw
                      </button>
                    ) : null}
                  </div>
                </li>
              );
            })}
          </ul>
        )}
      </section>
      <LetterWriter {...props} onSent={letters.reload} />
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </div>
  );
}

interface Draft {
  ref: string | null;
  title: string;
  body: string;
  mustSign: boolean;
  kind: string | null;
  missing: LetterPreview["missing"];
}

const EMPTY_DRAFT: Draft = { ref: null, title: "", body: "", mustSign: false, kind: null, missing: [] };

function LetterWriter({ account, employeeId, writer, template, changeId, contractId, onTemplateUsed, onSent }: LettersProps & { onSent: () => void }) {
  const templates = useBusinessData<{ templates: TemplateChoice[] }>(account, "/hr/letter-templates");
  const [draft, setDraft] = useState<Draft>(EMPTY_DRAFT);
  const [values, setValues] = useState<Record<string, string>>({});
  const [problem, setProblem] = useState<string | null>(null);
  const [filling, setFilling] = useState(false);

  const fetchPreview = (ref: string, given: Record<string, string>) =>
    pageWriteAnswer<LetterPreview>(`${employeePath(employeeId)}/letters/preview`, { method: "POST", body: { template_ref: ref, values: given }, queue: "never" }).then(
      (p): Draft => ({ ref, title: p.title, body: p.body, mustSign: p.requires_signature, kind: p.kind ?? null, missing: p.missing ?? [] }),
    );
  const failed = (e: unknown) => setProblem(isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, PREVIEW_FAILED));
  const preview = async (ref: string, given: Record<string, string>) => {
    setProblem(null);
    setFilling(true);
    try {
      setDraft(await fetchPreview(ref, given));
    } catch (e) {
      failed(e);
    } finally {
      setFilling(false);
    }
  };

  // Opened with a template: previewed once, at once.
  const opened = useRef(template);
  const openedFor = useRef({ ref: template, changeId: changeId ?? null, contractId: contractId ?? null });
  useEffect(() => {
    const ref = opened.current;
    if (!ref) return;
    onTemplateUsed();
    fetchPreview(ref, {}).then(setDraft, failed);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const choose = (ref: string) => {
    setValues({});
    if (!ref) setDraft(EMPTY_DRAFT);
    else void preview(ref, {});
  };
  // the job change or contract it was opened for, while its template is still the one chosen
  const openedWith = (ref: string | null) =>
    ref && ref === openedFor.current.ref ? { changeId: openedFor.current.changeId, contractId: openedFor.current.contractId } : { changeId: null, contractId: null };
  const send = async () => {
    const a = await writer.send({
      path: `${employeePath(employeeId)}/letters`,
      body: letterBody({ title: draft.title, body: draft.body, kind: draft.kind, mustSign: draft.mustSign, templateRef: draft.ref, ...openedWith(draft.ref) }),
      done: "",
      failed: SEND_FAILED,
    });
    if (a === null) return;
    setDraft(EMPTY_DRAFT);
    setValues({});
    onSent();
  };
  const blanks = blanksLeft(draft.body);

  return (
    <section className="vek-ef-card vek-ef-form">
      <h2>Write a letter</h2>
      <p className="vek-muted">{LETTER_INTRO}</p>
      <label>
        Start from
        <select value={draft.ref ?? ""} disabled={filling} onChange={(e) => choose(e.target.value)}>
          <option value="">Choose a letter…</option>
          {(templates.data?.templates ?? []).map((t) => (
            <option key={t.ref} value={t.ref}>
              {templateOption(t)}
            </option>
          ))}
        </select>
      </label>
      {problem ? (
        <p className="vek-danger" role="alert">
          {problem}
        </p>
      ) : null}
      {draft.missing.length > 0 && draft.ref ? (
        <fieldset className="vek-ef-missing">
          <legend>Fill in what their record cannot know</legend>
          {draft.missing.map((m) => (
            <label key={m.name}>
              {m.label}
              <input value={values[m.name] ?? ""} onChange={(e) => setValues((v) => ({ ...v, [m.name]: e.target.value }))} />
            </label>
          ))}
          <button type="button" disabled={filling} onClick={() => draft.ref && void preview(draft.ref, values)}>
            Put them in
          </button>
        </fieldset>
      ) : null}
      <label>
        Title
        <input value={draft.title} onChange={(e) => setDraft({ ...draft, title: e.target.value })} />
      </label>
      <label>
        The words — edit anything before it goes
        <textarea rows={10} value={draft.body} onChange={(e) => setDraft({ ...draft, body: e.target.value })} />
      </label>
      <label className="vek-row">
        <input type="checkbox" checked={draft.mustSign} onChange={(e) => setDraft({ ...draft, mustSign: e.target.checked })} />
        They must sign it (sent to their Staff Companion)
      </label>
      {blanks > 0 ? <p className="vek-ef-warn">{blanksText(blanks)}</p> : null}
      <div className="vek-row">
        <button type="button" className="vek-primary" disabled={writer.busy || !canSend(draft.body)} onClick={() => void send()}>
          {sendLabel(draft.mustSign)}
        </button>
      </div>
    </section>
  );
}
