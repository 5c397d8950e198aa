// Documents: what is filed on the person (each downloads under its own file
// name) and filing another.
import { useRef, useState } from "react";
import { apiFileRequest, saveBlob } from "@web/lib/page-kit/api-file";
import { uploadFile } from "@web/lib/page-kit/upload-file";
import { ACCEPT } from "@web/lib/page-kit/documents-logic";
import { employeePath } from "./file-logic";
import type { DocumentRecord, EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";
import { DOCUMENT_TYPES, documentLine, documentTypeText, downloadPath, FILED, MUST_SIGN, OPEN_FAILED, TITLE_PLACEHOLDER, tooBig, uploadFailure, uploadFields, uploadReady } from "./documents-logic";

async function download(d: DocumentRecord): Promise<boolean> {
  try {
    const res = await apiFileRequest(downloadPath(d.id));
    if (!res.ok) return false;
    saveBlob(await res.blob(), d.file_name || d.title);
    return true;
  } catch {
    return false;
  }
}

export function DocumentsTab({ file, writer, onFiled }: { file: EmployeeFile; writer: FileWriter; onFiled: () => void }) {
  const docs = file.documents ?? [];
  const [openError, setOpenError] = useState<string | null>(null);
  return (
    <div className="vek-ef-stack">
      <section className="vek-ef-card">
        <h2>On file</h2>
        {openError ? (
          <p className="vek-danger" role="alert">
            {openError}
          </p>
        ) : null}
        {docs.length === 0 ? (
          <p className="vek-muted">Nothing filed yet.</p>
        ) : (
          <ul className="vek-plain vek-ef-rows">
            {docs.map((d) => (
              <li key={d.id}>
                <button
                  type="button"
                  className="vek-ef-link"
                  onClick={() => {
                    setOpenError(null);
                    void download(d).then((ok) => ok || setOpenError(OPEN_FAILED));
                  }}
                >
                  {d.title}
                </button>
                <div className="vek-muted">{documentLine(d)}</div>
              </li>
            ))}
          </ul>
        )}
      </section>
      <AddDocument employeeId={file.employee.employee_id} writer={writer} onFiled={onFiled} />
    </div>
  );
}

function AddDocument({ employeeId, writer, onFiled }: { employeeId: string; writer: FileWriter; onFiled: () => void }) {
  const [title, setTitle] = useState("");
  const [type, setType] = useState(DOCUMENT_TYPES[0]!);
  const [mustSign, setMustSign] = useState(false);
  const [chosen, setChosen] = useState<File | null>(null);
  const [busy, setBusy] = useState(false);
  const [problem, setProblem] = useState<string | null>(null);
  const picker = useRef<HTMLInputElement>(null);

  const upload = async () => {
    if (!chosen) return;
    const big = tooBig(chosen);
    if (big) return setProblem(big);
    setProblem(null);
    setBusy(true);
    const a = await uploadFile(`${employeePath(employeeId)}/documents`, chosen, uploadFields(title, type, mustSign));
    setBusy(false);
    if (!a.ok) return setProblem(uploadFailure(a));
    setTitle("");
    setMustSign(false);
    setChosen(null);
    if (picker.current) picker.current.value = "";
    writer.showNotice(FILED);
    onFiled();
  };
  return (
    <section className="vek-ef-card vek-ef-form">
      <h2>Add a document</h2>
      <input aria-label="Title" className="vek-ef-title" placeholder={TITLE_PLACEHOLDER} value={title} onChange={(ev) => setTitle(ev.target.value)} />
      <div className="vek-row vek-wrap">
        <select aria-label="Kind of document" value={type} onChange={(ev) => setType(ev.target.value)}>
          {DOCUMENT_TYPES.map((t) => (
            <option key={t} value={t}>
              {documentTypeText(t)}
            </option>
          ))}
        </select>
        <input ref={picker} type="file" aria-label="The file" accept={ACCEPT} onChange={(ev) => setChosen(ev.target.files?.[0] ?? null)} />
      </div>
      <label className="vek-row">
        <input type="checkbox" checked={mustSign} onChange={(ev) => setMustSign(ev.target.checked)} />
        {MUST_SIGN}
      </label>
      {problem ? (
        <p className="vek-danger" role="alert">
          {problem}
        </p>
      ) : null}
      <div className="vek-row">
        <button type="button" disabled={busy || writer.busy || !uploadReady(chosen, title)} onClick={() => void upload()}>
          Upload
        </button>
      </div>
    </section>
  );
}
