// The main window's notice at the bottom right whenever a document is filed,
// with its open, folder and settings actions. Left out of screenshots.
import { useEffect, useRef, useState, type CSSProperties } from "react";
import { navigate } from "../shared/router";
import { bridge, onFileSaved } from "../start/bridge";
import { FILE_NOTICE_TEXTS as T, FileNotice, type FileNoticeView } from "./file-notice";

const card: CSSProperties = {
  position: "fixed",
  right: 16,
  bottom: 16,
  zIndex: 900,
  display: "flex",
  alignItems: "center",
  gap: 10,
  maxWidth: "min(520px, calc(100vw - 32px))",
  padding: "10px 12px",
  borderRadius: 12,
  background: "#172b28",
  color: "#fbf6ea",
  boxShadow: "0 10px 30px rgba(0,0,0,0.25)",
  fontSize: 13,
};

const action: CSSProperties = {
  font: "inherit",
  color: "#fbf6ea",
  background: "transparent",
  border: "1px solid rgba(251,246,234,0.35)",
  borderRadius: 6,
  padding: "3px 9px",
  cursor: "pointer",
};

export function FileSavedNotice() {
  const [view, setView] = useState<FileNoticeView | null>(null);
  const notice = useRef<FileNotice | null>(null);

  useEffect(() => {
    const n = new FileNotice(setView);
    notice.current = n;
    const stop = onFileSaved((entry) => n.show(entry));
    return () => {
      stop();
      n.dismiss();
    };
  }, []);

  if (!view) return null;
  const openPath = (reveal: boolean) => void bridge.filingOpenPath({ path: view.path, reveal }).catch(() => undefined);
  return (
    <div role="status" data-screenshot-ignore="" style={card}>
      <div style={{ minWidth: 0 }}>
        <div style={{ fontWeight: 600 }}>{view.title}</div>
        <div title={view.tooltip} style={{ overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap", opacity: 0.85 }}>
          {view.name}
        </div>
      </div>
      <button type="button" style={action} onClick={() => openPath(false)}>
        {T.open}
      </button>
      <button type="button" style={action} onClick={() => openPath(true)}>
        {T.folder}
      </button>
      <button
        type="button"
        style={action}
        title={T.settingsTitle}
        onClick={() => {
          notice.current?.dismiss();
          navigate(T.settingsPath);
        }}
      >
        {T.settings}
      </button>
      <button type="button" style={{ ...action, border: 0 }} aria-label={T.dismiss} title={T.dismiss} onClick={() => notice.current?.dismiss()}>
        {T.dismissMark}
      </button>
    </div>
  );
}
