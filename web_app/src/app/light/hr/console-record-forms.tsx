// The console's record dialogs: uploading an employee document (a multipart
// form sent straight to the API), and the enrolment, review and asset forms on
// the shared console form; plus a document's download.
import { useEffect, useRef, useState, type FormEvent } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { useLatest } from "@ui/shared/use-latest";
import { apiFileRequest, saveBlob } from "@web/lib/page-kit/api-file";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { uploadFile } from "@web/lib/page-kit/upload-file";
import { NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import { CLOSE_AFTER_MS, ConsoleFormDialog, FieldInput, type FormChoices } from "./console-forms";
import { missingText, type Values } from "./console-forms-logic";
import type { ConsoleWorkspace } from "./console-logic";
import { DOWNLOAD, UPLOAD, documentName, recordForms, uploadParts, uploadPath, uploadRefusal, type ConsoleDocument, type RecordFormId } from "./console-records-logic";

// Saves the document under its file name; false when it could not be fetched.
export async function downloadDocument(d: ConsoleDocument): Promise<boolean> {
  try {
    const res = await apiFileRequest(DOWNLOAD.path(d.id));
    if (!res.ok) return false;
    saveBlob(await res.blob(), d.file_name || documentName(d));
    return true;
  } catch {
    return false;
  }
}

export function RecordDialog({ form, w, choices, onDone, onClose }: { form: RecordFormId; w: ConsoleWorkspace; choices: FormChoices; onDone: () => void; onClose: () => void }) {
  if (form === "upload") return <UploadDialog choices={choices} onDone={onDone} onClose={onClose} />;
  return <ConsoleFormDialog spec={recordForms(w.benefit_plans)[form]} choices={choices} onDone={onDone} onClose={onClose} />;
}

function UploadDialog({ choices, onDone, onClose }: { choices: FormChoices; onDone: () => void; onClose: () => void }) {
  const [values, setValues] = useState<Values>(UPLOAD.start);
  const [file, setFile] = useState<File | null>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const picker = useRef<HTMLInputElement>(null);

  const close = useLatest(onClose);
  useEffect(() => {
    if (!notice) return;
    const t = window.setTimeout(() => close.current(), CLOSE_AFTER_MS);
    return () => window.clearTimeout(t);
  }, [notice, close]);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (saving) return;
    const missing = UPLOAD.fields.find((f) => f.required && !String(values[f.key] ?? "").trim());
    if (missing) return setError(missingText(missing.label));
    const refused = uploadRefusal(file);
    if (refused || !file) return setError(refused);
    setSaving(true);
    setError(null);
    setNotice(null);
    const answer = await uploadFile(uploadPath(values), file, uploadParts(values));
    setSaving(false);
    if (!answer.ok) return setError(answer.offline ? NEEDS_CONNECTION : (answer.detail ?? UPLOAD.failed));
    setNotice(UPLOAD.done);
    setValues(UPLOAD.start());
    setFile(null);
    if (picker.current) picker.current.value = "";
    onDone();
  };

  return (
    <ModalDialog title={UPLOAD.title} onClose={onClose}>
      <form className="vek-hrc-form" aria-label={UPLOAD.title} onSubmit={(e) => void submit(e)}>
        <PageMessages error={error} notice={notice} />
        {UPLOAD.fields.slice(0, 3).map((f) => (
          <FieldInput key={f.key} field={f} value={values[f.key] ?? ""} set={(v) => setValues((x) => ({ ...x, [f.key]: v }))} choices={choices} />
        ))}
        <div className="vek-hrc-field">
          <label htmlFor="vek-hrc-upload-file">File *</label>
          <input id="vek-hrc-upload-file" ref={picker} type="file" onChange={(e) => setFile(e.target.files?.[0] ?? null)} />
        </div>
        {UPLOAD.fields.slice(3).map((f) => (
          <FieldInput key={f.key} field={f} value={values[f.key] ?? ""} set={(v) => setValues((x) => ({ ...x, [f.key]: v }))} choices={choices} />
        ))}
        <div className="vek-hrc-form-actions">
          <button type="submit" className="vek-primary" disabled={saving}>
            {saving ? UPLOAD.busy : UPLOAD.button}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
