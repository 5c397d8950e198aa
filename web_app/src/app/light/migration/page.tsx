// "Move from QuickBooks": a trial balance previewed to the cent, its accounts
// placed, imported as one opening entry, and removable while being checked.
// Importing and undoing need the server's answer, so they are never queued.
import { useState, type ChangeEvent } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { DOCS_SITE_URL } from "@ui/device-settings/updates-section";
import { PageHeader } from "@web/lib/page-frame/frame";
import { fileRefusal, MIB, type UploadLimit } from "@web/lib/page-kit/upload-file";
import { errorText, isNoConnection, NEEDS_CONNECTION, pageWriteAnswer } from "@web/lib/page-kit/write";
import { base64Of, canImport, migrationMoney, readPreview, CLASSES, MIGRATION as M, withClass, type AccountClass, type MappingRow, type MigrationResult, type Preview } from "./migration-logic";
import "./migration.css";
import { shownAmount } from "@web/lib/page-kit/answer";

// The page has no entry keys of its own.
export const ENTRY_KEYS = [] as const;

const failText = (e: unknown, fallback: string) => (isNoConnection(e) ? NEEDS_CONNECTION : errorText(e, fallback));
const send = <T,>(path: string, body: unknown) => pageWriteAnswer<T>(path, { method: "POST", body, queue: "never" });

// The export is read whole and sent in one answer.
const QUICKBOOKS_CSV: UploadLimit = { maxBytes: 10 * MIB, types: [".csv"], tooBig: "That file is over the 10 MB limit.", wrongType: "Choose the .csv file QuickBooks exported." };

export default function MigrationPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const code = (auth.session?.active_business as { base_currency?: string } | null | undefined)?.base_currency ?? "";
  const [fileName, setFileName] = useState("");
  const [b64, setB64] = useState<string | null>(null);
  const [preview, setPreview] = useState<Preview | null>(null);
  const [mapping, setMapping] = useState<MappingRow[]>([]);
  const [asOf, setAsOf] = useState("");
  const [result, setResult] = useState<MigrationResult | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  if (!auth.token) return null;
  const money = (minor: number) => shownAmount(minor, (m) => migrationMoney(m, code));

  const readFile = async (e: ChangeEvent<HTMLInputElement>) => {
    const file = e.target.files?.[0];
    e.target.value = "";
    if (!file) return;
    const refused = fileRefusal(file, QUICKBOOKS_CSV);
    if (refused) {
      setError(refused);
      return;
    }
    setBusy(true);
    setError(null);
    setResult(null);
    try {
      const content = base64Of(new Uint8Array(await file.arrayBuffer()));
      setFileName(file.name);
      setB64(content);
      const p = readPreview(await send<Preview>("/migration/quickbooks/preview", { content_b64: content }));
      setPreview(p);
      setMapping(p.mapping ?? []);
    } catch (err) {
      setPreview(null);
      setError(failText(err, M.failed.read));
    } finally {
      setBusy(false);
    }
  };

  const place = async (index: number, cls: AccountClass) => {
    if (!b64) return;
    const next = mapping.map((r, i) => (i === index ? withClass(r, cls) : r));
    setMapping(next);
    setBusy(true);
    setError(null);
    try {
      setPreview(readPreview(await send<Preview>("/migration/quickbooks/preview", { content_b64: b64, mapping: next })));
    } catch (err) {
      setError(failText(err, M.failed.recheck));
    } finally {
      setBusy(false);
    }
  };

  const importIt = async () => {
    if (!b64 || !asOf) return;
    setBusy(true);
    setError(null);
    try {
      setResult(await send<MigrationResult>("/migration/quickbooks/execute", { content_b64: b64, mapping, as_of: asOf }));
    } catch (err) {
      setError(failText(err, M.failed.import));
    } finally {
      setBusy(false);
    }
  };

  const undo = async () => {
    if (!result) return;
    setBusy(true);
    setError(null);
    try {
      await send("/migration/quickbooks/rollback", { journal_id: result.journal_id });
      setResult(null);
      setPreview(null);
      setB64(null);
      setFileName("");
    } catch (err) {
      setError(failText(err, M.failed.undo));
    } finally {
      setBusy(false);
    }
  };

  const startOver = () => {
    setPreview(null);
    setB64(null);
    setFileName("");
  };

  return (
    <PageHeader title={M.title} subtitle={M.subtitle}>
      <p>
        {M.introA}
        <strong>{M.introTb}</strong>
        {M.introB}
        <strong>{M.introCent}</strong>
        {M.introC}
      </p>
      <p>
        {M.firstClient}{" "}
        <a href={`${DOCS_SITE_URL}${M.checklistPath}`} target="_blank" rel="noopener noreferrer">
          {M.checklist}
        </a>
        .
      </p>
      {error ? <p className="vek-danger" role="alert">{error}</p> : null}
      {result ? (
        <section className="vek-mig-card vek-mig-done" aria-label={M.balance}>
          <h2>{M.balance}</h2>
          <p>{M.resultLine(result.accounts_created, result.lines_posted, money(result.total_debit_minor), money(result.total_credit_minor))}</p>
          <p className="vek-muted">{M.verify}</p>
          <button type="button" disabled={busy} onClick={() => void undo()}>
            {busy ? M.removing : M.undo}
          </button>
        </section>
      ) : !preview ? (
        <section className="vek-mig-card" aria-label={M.chooseTitle}>
          <h2>{M.chooseTitle}</h2>
          <p className="vek-muted">{M.chooseDetail}</p>
          <label className="vek-mig-file">
            <span>{busy ? M.reading : M.chooseFile}</span>
            <input type="file" accept=".csv,text/csv" disabled={busy} onChange={(e) => void readFile(e)} />
          </label>
        </section>
      ) : (
        <section className="vek-mig-card" aria-label={M.accounts}>
          <h2>{preview.can_proceed ? M.ties : M.notReady}</h2>
          <div className="vek-mig-totals">
            <div>
              <h3>{M.qbSays}</h3>
              <div>{M.debits(money(preview.source_total_debit_minor))}</div>
              <div>{M.credits(money(preview.source_total_credit_minor))}</div>
            </div>
            <div>
              <h3>{M.weImport}</h3>
              <div>{M.debits(money(preview.resulting_total_debit_minor))}</div>
              <div>{M.credits(money(preview.resulting_total_credit_minor))}</div>
            </div>
          </div>
          {preview.blockers.length ? (
            <ul className="vek-mig-blockers">
              {preview.blockers.map((b, i) => (
                <li key={i}>{`• ${b}`}</li>
              ))}
            </ul>
          ) : null}
          <h3>{M.accounts}</h3>
          <p className="vek-muted">
            {M.accountsFrom(preview.account_count, fileName)}
            {preview.unplaced_accounts.length > 0 ? ` · ${M.needCategory(preview.unplaced_accounts.length)}` : ""}
          </p>
          <table className="vek-mig-table">
            <thead>
              <tr>
                <th>{M.cols.account}</th>
                <th>{M.cols.kind}</th>
                <th className="vek-num">{M.cols.debit}</th>
                <th className="vek-num">{M.cols.credit}</th>
              </tr>
            </thead>
            <tbody>
              {mapping.map((r, i) => (
                <tr key={`${r.source_name}-${i}`}>
                  <td>{r.source_name}</td>
                  <td>
                    <select aria-label={`${M.cols.kind}: ${r.source_name}`} value={r.suggested_class ?? ""} disabled={busy} onChange={(e) => void place(i, e.target.value as AccountClass)}>
                      <option value="" disabled>
                        {M.choose}
                      </option>
                      {CLASSES.map((c) => (
                        <option key={c} value={c}>
                          {c}
                        </option>
                      ))}
                    </select>
                  </td>
                  <td className="vek-num">{r.debit_minor === 0 ? "—" : money(r.debit_minor)}</td>
                  <td className="vek-num">{r.credit_minor === 0 ? "—" : money(r.credit_minor)}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <div className="vek-mig-actions">
            <label className="vek-kit-field">
              {M.asOf}
              <input type="date" value={asOf} onChange={(e) => setAsOf(e.target.value)} />
            </label>
            <button type="button" className="vek-primary" disabled={!canImport(preview, asOf, busy)} onClick={() => void importIt()}>
              {busy ? M.importing : M.importIt}
            </button>
            <button type="button" onClick={startOver}>
              {M.startOver}
            </button>
          </div>
          {!preview.can_proceed ? <p className="vek-muted">{M.fixFirst}</p> : null}
        </section>
      )}
    </PageHeader>
  );
}
