// Attaching an invoice already filed in the business's Documents.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { docLine, documentsOf, extensionOf, LIBRARY, libraryMatches, noDocsText, type LibraryDocument } from "./bill-page-logic";

export function LibraryDialog({ account, businessId, busy, onPick, onClose }: {
  account: PageAccount;
  businessId: string;
  busy: boolean;
  onPick: (d: LibraryDocument) => void;
  onClose: () => void;
}) {
  const answer = useBusinessData<unknown>(account, `/businesses/${encodeURIComponent(businessId)}/documents`);
  const [search, setSearch] = useState("");
  const loading = answer.isLoading && answer.data === null;
  const shown = libraryMatches(documentsOf(answer.data), search);
  return (
    <ModalDialog title={LIBRARY.title} onClose={onClose}>
      <p className="vek-muted">{LIBRARY.detail}</p>
      <label className="vek-bill-find">
        {LIBRARY.find}
        <input type="search" autoFocus placeholder={LIBRARY.placeholder} value={search} onChange={(e) => setSearch(e.target.value)} />
      </label>
      {loading ? (
        <p className="vek-muted" role="status">
          {LIBRARY.opening}
        </p>
      ) : answer.error !== null && answer.data === null ? (
        // a failed read is not an empty library
        <p role="alert" className="vek-danger">
          {answer.error || LIBRARY.failed}{" "}
          <button type="button" onClick={answer.reload}>{LIBRARY.retry}</button>
        </p>
      ) : shown.length === 0 ? (
        <p className="vek-muted">{noDocsText(search)}</p>
      ) : (
        <ul className="vek-bill-docs" aria-label="Documents">
          {shown.map((d) => (
            <li key={d.id}>
              <button type="button" disabled={busy} onClick={() => onPick(d)}>
                <span className="vek-bill-ext">{extensionOf(d)}</span>
                <span>
                  <strong>{d.title}</strong>
                  <small className="vek-muted">{docLine(d)}</small>
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </ModalDialog>
  );
}
