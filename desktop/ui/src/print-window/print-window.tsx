// The "print" window's page: the job under a dark bar with "Show in folder",
// "Save copy as…", "Print" and "Close". It follows every job the native side
// announces and prints a job by itself at most once.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { dialog, subscribe } from "../platform";
import { AppWindow } from "../platform/window";
import { bridge, errorText } from "../start/bridge";
import { ensureShellStyle, showJobDocument } from "./job-document";
import { AutoPrint, barView, PRINT_TEXTS, printWindowKey, readPrintJob, saveCopyArgs, saveCopyName, savedAsTitle, schedulePrint, type PrintJob } from "./print-job";

function closeWindow(): void {
  void AppWindow.current()
    .close()
    .catch(() => undefined);
}

export function PrintWindow() {
  const [job, setJob] = useState<PrintJob | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [savedAs, setSavedAs] = useState<string | null>(null);
  const stageRef = useRef<HTMLDivElement>(null);
  const autoPrint = useRef(new AutoPrint());
  const jobRef = useRef<PrintJob | null>(null);

  // A job arriving twice (by event and by asking) is shown once, and a
  // later answer never replaces a newer job with an older one or with none.
  const show = useCallback((next: PrintJob | null) => {
    const current = jobRef.current;
    if (current && (!next || next.id <= current.id)) return;
    jobRef.current = next;
    setJob(next);
  }, []);

  useEffect(() => ensureShellStyle(document), []);

  useEffect(() => {
    const stop = subscribe("print:job", (payload) => show(readPrintJob(payload)));
    bridge.getPrintJob().then(
      (answer) => show(readPrintJob(answer)),
      () => show(null),
    );
    return stop;
  }, [show]);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const action = printWindowKey(e);
      if (!action) return;
      e.preventDefault();
      if (action === "close") closeWindow();
      else void bridge.printWebview({ label: "print" }).catch(() => undefined);
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);

  const print = useCallback(async () => {
    setError(null);
    try {
      await bridge.printWebview({ label: "print" });
    } catch (e) {
      setError(errorText(e));
    }
  }, []);

  useLayoutEffect(() => {
    const stage = stageRef.current;
    if (!stage) return;
    setError(null);
    setSavedAs(null);
    const images = showJobDocument(document, stage, job);
    if (!autoPrint.current.shouldPrint(job)) return;
    return schedulePrint(images, () => void print());
  }, [job, print]);

  const saveCopy = async () => {
    if (!job) return;
    setError(null);
    try {
      const path = await dialog.save({
        defaultPath: saveCopyName(job),
        filters: [{ name: PRINT_TEXTS.filterName, extensions: [PRINT_TEXTS.filterExt] }],
      });
      if (!path) return;
      const entry = await bridge.filingWriteExplicit(saveCopyArgs(job, path));
      setSavedAs(entry.filename);
    } catch (e) {
      setError(errorText(e));
    }
  };

  const showInFolder = async (path: string) => {
    setError(null);
    try {
      await bridge.filingOpenPath({ path, reveal: true });
    } catch (e) {
      setError(errorText(e));
    }
  };

  const bar = barView(job);
  return (
    <>
      <div className="vek-print-bar" role="toolbar" aria-label="Print preview">
        <span className="vek-print-title">{job && savedAs ? savedAsTitle(job.title, savedAs) : bar.title}</span>
        {error ? (
          <span className="vek-print-error" role="alert">
            {error}
          </span>
        ) : null}
        {bar.savedIn ? (
          <>
            <span className="vek-print-chip" title={bar.savedIn.path}>
              {bar.savedIn.text}
            </span>
            <button type="button" onClick={() => void showInFolder(bar.savedIn!.path)}>
              {PRINT_TEXTS.showInFolder}
            </button>
          </>
        ) : null}
        <button type="button" disabled={!bar.canSave} onClick={() => void saveCopy()}>
          {PRINT_TEXTS.saveCopy}
        </button>
        <button type="button" className="vek-print-primary" disabled={!bar.canPrint} onClick={() => void print()}>
          {PRINT_TEXTS.print}
        </button>
        <button type="button" onClick={closeWindow}>
          {PRINT_TEXTS.close}
        </button>
      </div>
      {job ? null : <p className="vek-print-stage">{PRINT_TEXTS.nothing}</p>}
      <div className="vek-print-stage" ref={stageRef} />
    </>
  );
}
