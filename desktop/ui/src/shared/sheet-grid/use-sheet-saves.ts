// The grid's saving: typed values shown at once, batches handed to the page
// one after another, failed cells marked, and the undo and redo history of
// what the page accepted.
import { useCallback, useRef, useState, type RefObject } from "react";
import {
  applyNotice,
  cellKey,
  cellsText,
  currentText,
  failAll,
  groupChanges,
  prepareApply,
  saveNotice,
  settle,
  type AcceptedChange,
  type GridView,
  type PreparedChange,
  type RowIndex,
  type Target,
} from "./model";
import type { SheetCommitResult, SheetRowChanges } from "./types";

const UNDO_LIMIT = 100;

export interface SaveSource<R> {
  rows: readonly R[];
  rowId: (row: R) => string;
  onCommit?: (batch: SheetRowChanges<R>[]) => Promise<SheetCommitResult[] | void> | SheetCommitResult[] | void;
}

export interface SaveContext<R> {
  rows: readonly R[];
  // The grid's latest props, rows by identity and view; read after awaits.
  propsRef: RefObject<SaveSource<R>>;
  rowIndexRef: RefObject<RowIndex>;
  viewRef: RefObject<GridView<R> | null>;
  setNotice: (text: string | null) => void;
}

export interface SheetSaves<R> {
  shown: ReadonlyMap<string, string>;
  saving: ReadonlySet<string>;
  errors: ReadonlyMap<string, string>;
  saveBatch: (items: PreparedChange<R>[], record: boolean, label?: string) => Promise<number>;
  applyTexts: (targets: Target[], label: string) => Promise<void>;
  replay: (undo: boolean) => Promise<void>;
}

export function useSheetSaves<R>({ rows, propsRef, rowIndexRef, viewRef, setNotice }: SaveContext<R>): SheetSaves<R> {
  const [shown, setShown] = useState<ReadonlyMap<string, string>>(new Map());
  const [saving, setSaving] = useState<ReadonlySet<string>>(new Set());
  const [errors, setErrors] = useState<ReadonlyMap<string, string>>(new Map());
  const [shownRows, setShownRows] = useState(rows);
  const queueRef = useRef<Promise<unknown>>(Promise.resolve());
  const undoRef = useRef<AcceptedChange[][]>([]);
  const redoRef = useRef<AcceptedChange[][]>([]);

  // New rows (a new sort or a reload): shown values of cells no longer being
  // saved are dropped.
  if (shownRows !== rows) {
    setShownRows(rows);
    setShown((m) => {
      const next = new Map<string, string>();
      for (const [k, v] of m) if (saving.has(k)) next.set(k, v);
      return next.size === m.size ? m : next;
    });
  }

  // Saves one batch through the queue; answers how many changes were accepted.
  const saveBatch = useCallback(
    async (items: PreparedChange<R>[], record: boolean, label?: string): Promise<number> => {
      const p = propsRef.current;
      const lookup = (id: string) => {
        const i = rowIndexRef.current.get(id);
        return i === undefined ? undefined : propsRef.current.rows[i];
      };
      const batches = groupChanges(items, p.rowId, lookup);
      if (batches.length === 0) return 0;
      const keys = batches.flatMap((b) => b.changes.map((c) => cellKey(b.rowId, c.key)));
      setShown((m) => {
        const next = new Map(m);
        for (const b of batches) for (const c of b.changes) next.set(cellKey(b.rowId, c.key), c.after);
        return next;
      });
      setSaving((s) => {
        const next = new Set(s);
        for (const k of keys) next.add(k);
        return next;
      });
      setErrors((m) => {
        const next = new Map(m);
        for (const k of keys) next.delete(k);
        return next;
      });
      setNotice("Saving…");
      const run = queueRef.current.then(async () => {
        const commit = propsRef.current.onCommit;
        const now = batches.map((b) => ({ ...b, row: lookup(b.rowId) ?? b.row }));
        let results: SheetCommitResult[] | void;
        try {
          results = commit ? await commit(now.map((b) => ({ row: b.row, changes: b.changes }))) : [];
        } catch (e) {
          results = failAll(now, e);
        }
        return settle(now, Array.isArray(results) ? results : []);
      });
      queueRef.current = run.catch(() => undefined);
      const settled = await run;
      if (settled.failed.length > 0) {
        setErrors((m) => {
          const next = new Map(m);
          for (const f of settled.failed) next.set(cellKey(f.rowId, f.key), f.error);
          return next;
        });
        setShown((m) => {
          const next = new Map(m);
          for (const f of settled.failed) next.delete(cellKey(f.rowId, f.key));
          return next;
        });
      }
      setSaving((s) => {
        const next = new Set(s);
        for (const k of keys) next.delete(k);
        return next;
      });
      if (record && settled.accepted.length > 0) {
        undoRef.current.push(settled.accepted);
        if (undoRef.current.length > UNDO_LIMIT) undoRef.current.shift();
        redoRef.current = [];
      }
      setNotice(saveNotice(settled, label));
      return settled.accepted.length;
    },
    [propsRef, rowIndexRef, setNotice],
  );

  const markFailures = useCallback((failures: { row: number; col: number; error: string }[]) => {
    if (failures.length === 0) return;
    const v = viewRef.current!;
    setErrors((m) => {
      const next = new Map(m);
      for (const f of failures) next.set(cellKey(v.rowId(v.rows[f.row]!), v.columns[f.col]!.key), f.error);
      return next;
    });
  }, [viewRef]);

  // Texts into cells as one batch, with the skipped and read-only counts.
  const applyTexts = useCallback(
    async (targets: Target[], label: string) => {
      const prepared = prepareApply(viewRef.current!, targets);
      markFailures(prepared.failures);
      if (prepared.changes.length > 0) await saveBatch(prepared.changes, true, label);
      const text = applyNotice(label, prepared.changes.length, prepared);
      if (text) setNotice(text);
    },
    [markFailures, saveBatch, setNotice, viewRef],
  );

  const replay = useCallback(
    async (undo: boolean) => {
      await queueRef.current;
      const from = undo ? undoRef.current : redoRef.current;
      const batch = from.pop();
      if (!batch) {
        setNotice(undo ? "Nothing to undo" : "Nothing to redo");
        return;
      }
      const v = viewRef.current!;
      const items: PreparedChange<R>[] = [];
      for (const c of batch) {
        const r = rowIndexRef.current.get(c.rowId);
        const ci = v.columns.findIndex((col) => col.key === c.key);
        if (r === undefined || ci < 0) continue;
        const row = v.rows[r]!;
        const text = undo ? c.before : c.after;
        const parsed = v.columns[ci]!.parse?.(text, row);
        if (!parsed || !parsed.ok) continue;
        items.push({ row, change: { key: c.key, before: currentText(v, r, ci) ?? "", after: text, value: parsed.value } });
      }
      await saveBatch(items, false, `${undo ? "Undid" : "Redid"} ${cellsText(batch.length)}`);
      (undo ? redoRef.current : undoRef.current).push(batch);
    },
    [rowIndexRef, saveBatch, setNotice, viewRef],
  );

  return { shown, saving, errors, saveBatch, applyTexts, replay };
}
