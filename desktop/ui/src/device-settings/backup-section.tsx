// Local SQL backup: the live file, export and import of a portable copy.
import { useEffect, useState } from "react";
import { getWebToken, writeCachedApiData } from "../api";
import { dialog } from "../platform";
import { relativeTime } from "../shared/formats";
import { bridge, errorText, onSqlBackup } from "../start/bridge";
import type { BackupStatus, ImportSqlResult } from "../start/native-types";
import { importCacheWrites } from "./backup-import";
import { countTexts, exportFileName, importedText, sizeText } from "./backup-texts";
import { MessageLine, Section, useSectionAction } from "./section-kit";

const SQL_FILTER = [{ name: "SQL Backup", extensions: ["sql"] }];

async function listOrNull<T>(read: () => Promise<T[]>): Promise<T[] | null> {
  try {
    return await read();
  } catch {
    return null;
  }
}

// Fills the offline cache from an import so the business pages show its data
// before the next sync; never fails the import.
async function cacheImported(answer: ImportSqlResult): Promise<void> {
  const token = getWebToken();
  if (!token) return;
  const [products, customers] = await Promise.all([
    listOrNull(() => bridge.products()),
    listOrNull(() => bridge.customers()),
  ]);
  const writes = importCacheWrites({
    snapshots: answer.snapshots,
    businessId: answer.report.business_id,
    products,
    customers,
    now: new Date().toISOString(),
  });
  for (const w of writes) {
    try {
      writeCachedApiData(token, w.path, w.data);
    } catch {
      // A cache that refuses a write leaves that list to the next sync.
    }
  }
  window.dispatchEvent(new Event("vek:workspace-changed"));
}

export function BackupSection() {
  const [status, setStatus] = useState<BackupStatus | null>(null);
  const [readError, setReadError] = useState<string | null>(null);
  const [showFiles, setShowFiles] = useState(false);
  const action = useSectionAction();
  const { busy, run } = action;

  useEffect(() => {
    let live = true;
    bridge.backupStatus().then(
      (s) => live && setStatus(s),
      (e: unknown) => live && setReadError(errorText(e)),
    );
    const stop = onSqlBackup((s) => setStatus(s));
    return () => {
      live = false;
      stop();
    };
  }, []);

  if (!status) {
    return readError ? (
      <Section eyebrow="Local SQL backup & data migration · automatic" label="Local SQL backup">
        <p className="device-message device-message--error">{readError}</p>
      </Section>
    ) : null;
  }

  const updateNow = () =>
    run(
      "update",
      async () => setStatus(await bridge.backupRunNow()),
      () => "Live .sql backup updated in local app storage.",
    );

  const exportSql = async () => {
    let path: string | null;
    try {
      path = await dialog.save({
        title: "Export SQL Backup / Migration File",
        defaultPath: exportFileName(status.live_path, new Date()),
        filters: SQL_FILTER,
      });
    } catch (e) {
      action.setMessage({ text: errorText(e), tone: "error" });
      return;
    }
    if (!path) return;
    const chosen = path;
    await run(
      "export",
      () => bridge.backupExportSql({ path: chosen }),
      (saved) => `Exported portable SQL copy to ${saved.path}`,
    );
  };

  const importSql = async () => {
    let picked: unknown;
    try {
      picked = await dialog.open({ title: "Import or Migrate VEK .sql Backup", multiple: false, directory: false, filters: SQL_FILTER });
    } catch (e) {
      action.setMessage({ text: errorText(e), tone: "error" });
      return;
    }
    if (typeof picked !== "string") return;
    const path = picked;
    await run(
      "import",
      async () => {
        const answer = await bridge.backupImportSql({ path });
        await cacheImported(answer).catch(() => {});
        try {
          setStatus(await bridge.backupStatus());
        } catch {
          // The import stands; the next backup event refreshes the status.
        }
        return answer;
      },
      (answer) => importedText(answer.report.counts),
    );
  };

  return (
    <Section
      eyebrow="Local SQL backup & data migration · automatic"
      label="Local SQL backup"
      badge={`Live · ${relativeTime(status.last_updated_at ?? null)}`}
    >
      <p className="device-muted">
        Every sale, product edit, photo, stock count and customer change updates a portable .sql copy in local app storage —
        even while offline for days. Use it anytime for backup, SQL export or migrating to another computer.
      </p>
      <div className="device-field">
        <div className="device-label">Live SQL file in app storage ({sizeText(status.live_bytes)})</div>
        <div className="device-path device-selectable">{status.live_path}</div>
        {status.mirror_path ? <div className="device-muted">Also mirrored to: {status.mirror_path}</div> : null}
        <button type="button" className="device-link" onClick={() => void run("open", () => bridge.filingOpenPath({ path: status.backup_dir, reveal: false }))}>
          Open SQL folder
        </button>
      </div>
      <ul className="device-counts">
        {countTexts(status.counts).map((t) => (
          <li key={t}>{t}</li>
        ))}
      </ul>
      <div className="device-actions">
        <button type="button" className="device-button" disabled={busy !== null && busy !== "open"} onClick={() => void exportSql()}>
          {busy === "export" ? "Exporting…" : "Export .sql file…"}
        </button>
        <button type="button" className="device-button" disabled={busy !== null && busy !== "open"} onClick={() => void importSql()}>
          {busy === "import" ? "Importing…" : "Import / Migrate .sql…"}
        </button>
        <button type="button" className="device-button" disabled={busy !== null && busy !== "open"} onClick={() => void updateNow()}>
          {busy === "update" ? "Updating…" : "Update .sql now"}
        </button>
        {status.files.length > 0 ? (
          <button type="button" className="device-link" onClick={() => setShowFiles((v) => !v)}>
            {showFiles ? "Hide snapshots" : `Rolling SQL snapshots (${status.files.length})`}
          </button>
        ) : null}
      </div>
      <MessageLine message={action.message} />
      {showFiles ? (
        <ul className="device-list">
          {status.files.slice(0, 12).map((f) => (
            <li key={f.path} className="device-list__row">
              <span>{f.filename}</span>
              {f.is_live ? <span className="device-badge">Live</span> : null}
              <span className="device-muted">{sizeText(f.bytes)}</span>
              <span className="device-muted">{relativeTime(f.modified_at || null)}</span>
              <button type="button" className="device-link" onClick={() => void bridge.filingOpenPath({ path: f.path, reveal: true }).catch(() => {})}>
                Show file
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </Section>
  );
}
