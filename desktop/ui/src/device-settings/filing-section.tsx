// Print and save locations: where documents are filed and how.
import { useCallback, useEffect, useState } from "react";
import { dialog } from "../platform";
import { relativeTime } from "../shared/formats";
import { bridge, onFileSaved } from "../start/bridge";
import { customFolders, layoutLine, switchRows, type FilingSettings, type FilingSwitch, type FilingView } from "./filing-texts";
import { MessageLine, Section, Switch, useSectionAction } from "./section-kit";

const readView = () => bridge.filingStatus();

export function FilingSection() {
  const [view, setView] = useState<FilingView | null>(null);
  const [editing, setEditing] = useState(false);
  const [typed, setTyped] = useState("");
  const [renaming, setRenaming] = useState(false);
  // What the user is typing in the name boxes; null shows the saved names. It
  // outlives settings reloads (a filed receipt reloads them) until save or cancel.
  const [draft, setDraft] = useState<Record<string, string> | null>(null);
  const action = useSectionAction();
  const { run, busy } = action;

  const reload = useCallback(() => {
    readView().then(setView, () => {});
  }, []);

  useEffect(() => {
    reload();
    return onFileSaved(() => reload());
  }, [reload]);

  if (!view) return null;
  const s = view.settings;
  const now = new Date();
  const names = draft ?? s.custom_folders;

  const save = (change: Partial<FilingSettings>, createFolders: boolean, success: string | null, after?: () => void) =>
    run(
      "save",
      async () => {
        const next = await bridge.filingSaveSettings({ settings: { ...s, ...change }, createFolders });
        setView(next);
        after?.();
        return next;
      },
      () => success,
    );

  const chooseFolder = async () => {
    let picked: string | null;
    try {
      picked = await dialog.open({
        directory: true,
        multiple: false,
        defaultPath: view.resolved_root,
        title: "Choose where VEK Desktop saves receipts, reports & exports",
      });
    } catch (e) {
      await run("save", () => Promise.reject(e));
      return;
    }
    if (typeof picked !== "string") return;
    await save({ root_dir: picked }, true, "Save location updated and activity subfolders created.", () => setEditing(false));
  };

  const open = (path: string, reveal: boolean) => run("open", () => bridge.filingOpenPath({ path, reveal }));

  const ensure = () =>
    run(
      "ensure",
      async () => {
        const next = await bridge.filingEnsureFolders();
        setView(next);
        return next;
      },
      (next) => `All ${next.folders.length} activity subfolders are ready in ${next.resolved_root}.`,
    );

  const rows = switchRows(view.business_name, now);
  const flip = (field: FilingSwitch, value: boolean) => void save({ [field]: value }, false, null);

  return (
    <Section
      eyebrow="Print & save locations · auto-filing"
      title="Where receipts, reports & prints are saved"
      label="Print and save locations"
      badge={s.auto_save ? "Auto-filing active" : "Paused"}
    >
      <p className="device-muted">
        Every till receipt, printed invoice, financial statement, shift report and CSV/PDF export is automatically organised
        into activity subfolders on this computer.
      </p>
      <div className="device-field">
        <div className="device-label">Active save folder</div>
        <div className="device-path">{view.resolved_root}</div>
        <input className="device-path-box" readOnly aria-label="Save folder" value={s.root_dir ?? view.resolved_root} />
      </div>
      {s.root_dir && s.root_dir.trim() !== "" ? (
        <button
          type="button"
          className="device-link"
          disabled={busy !== null}
          onClick={() => void save({ root_dir: null }, true, "Reset to default Documents folder.")}
        >
          Use default ({view.default_root})
        </button>
      ) : null}
      <p className="device-muted">{layoutLine(view, now)}</p>
      <div className="device-actions">
        <button type="button" className="device-button" disabled={busy !== null} onClick={() => void chooseFolder()}>
          Choose folder…
        </button>
        <button type="button" className="device-button" onClick={() => setEditing(true)}>
          Type path
        </button>
        <button type="button" className="device-button" onClick={() => void open(view.resolved_root, false)}>
          Open folder
        </button>
        <button type="button" className="device-button" disabled={busy !== null} onClick={() => void ensure()}>
          {busy === "ensure" ? "Creating…" : "Create subfolders now"}
        </button>
      </div>
      {editing ? (
        <div className="device-actions">
          <input
            className="device-input"
            aria-label="Save folder path"
            placeholder={view.default_root}
            value={typed}
            onChange={(e) => setTyped(e.target.value)}
          />
          <button
            type="button"
            className="device-button device-button--primary"
            disabled={busy !== null || typed.trim() === ""}
            onClick={() =>
              void save({ root_dir: typed.trim() }, true, "Save folder updated and subfolders created.", () => setEditing(false))
            }
          >
            Apply path
          </button>
          <button type="button" className="device-button" onClick={() => setEditing(false)}>
            Cancel
          </button>
        </div>
      ) : null}
      <MessageLine message={action.message} />

      <div className="device-switches">
        {rows.map((row) => (
          <Switch
            key={row.field}
            title={row.title}
            text={row.text}
            checked={s[row.field]}
            disabled={row.followsMaster && !s.auto_save}
            onChange={(v) => flip(row.field, v)}
          />
        ))}
      </div>

      <h3 className="device-subtitle">Activity subfolders ({view.folders.length})</h3>
      <p className="device-muted">Created automatically as you work, or all at once with “Create subfolders now”.</p>
      <ul className="device-list">
        {view.folders.map((f) => (
          <li key={f.key} className="device-list__row">
            <span>📁 {f.folder_name}</span>
            {f.exists ? <span className="device-badge">Ready</span> : null}
            <span className="device-muted">{f.description}</span>
            <button type="button" className="device-link" onClick={() => void open(f.path, false)}>
              Open
            </button>
          </li>
        ))}
      </ul>

      <button
        type="button"
        className="device-link"
        onClick={() => {
          setRenaming((r) => !r);
          setDraft(null);
        }}
      >
        {renaming ? "Hide folder renaming" : "Customise subfolder names"}
      </button>
      {renaming ? (
        <div className="device-rename">
          <h3 className="device-subtitle">Customise activity subfolder names</h3>
          <p className="device-muted">
            Leave any box blank to use its standard name. Example: “01 - Receipts”, “02 - Invoices”, “URA Filings”.
          </p>
          {view.folders.map((f) => (
            <label key={f.key} className="device-field">
              <span className="device-label">{f.default_name}</span>
              <input
                className="device-input"
                placeholder={f.default_name}
                value={names[f.key] ?? ""}
                onChange={(e) => setDraft({ ...names, [f.key]: e.target.value })}
              />
            </label>
          ))}
          <div className="device-actions">
            <button
              type="button"
              className="device-button device-button--primary"
              disabled={busy !== null}
              onClick={() =>
                void save({ custom_folders: customFolders(names) }, true, "Activity subfolder names saved and created.", () =>
                  setDraft(null),
                )
              }
            >
              Save subfolder names
            </button>
            <button
              type="button"
              className="device-button"
              disabled={busy !== null}
              onClick={() => {
                setDraft({});
                void save({ custom_folders: {} }, true, "Restored standard subfolder names.", () => setDraft(null));
              }}
            >
              Restore standard names
            </button>
          </div>
        </div>
      ) : null}

      {view.recent.length > 0 ? (
        <>
          <h3 className="device-subtitle">Recently saved on this computer</h3>
          <ul className="device-list">
            {view.recent.slice(0, 6).map((r) => (
              <li key={r.path} className="device-list__row">
                <span className="device-muted">{r.activity_folder}</span>
                <span title={r.path}>{r.filename}</span>
                <span className="device-muted">{relativeTime(r.saved_at)}</span>
                <button type="button" className="device-link" onClick={() => void bridge.filingOpenPath({ path: r.path, reveal: false }).catch(() => {})}>
                  Open
                </button>
                <button type="button" className="device-link" onClick={() => void bridge.filingOpenPath({ path: r.path, reveal: true }).catch(() => {})}>
                  Show in folder
                </button>
              </li>
            ))}
          </ul>
        </>
      ) : null}
    </Section>
  );
}
