// What the sheet grid does to its selection: clear, fill down, copy as text,
// tick the rows, paste a block, and add the rows a paste proposed; and the
// clipboard's copy, cut and paste.
import { useCallback, type RefObject } from "react";
import { readClipboardText, writeClipboardText } from "./clipboard";
import { createdText, currentText, isEditable, planPaste, plural, cellsText, type Cell, type GridView, type Rect, type Target } from "./model";
import type { GridAction } from "./sheet-grid-state";
import type { SheetCreateResult, SheetNoun, SheetSelection } from "./types";

export interface CommandSource {
  selection?: SheetSelection;
  onCreateRows?: (objects: Record<string, string>[]) => Promise<SheetCreateResult> | SheetCreateResult;
  onNotice?: (text: string) => void;
}

export interface CommandContext<R> {
  // The number of rows.
  count: number;
  rect: Rect;
  active: Cell;
  proposal: Record<string, string>[] | null;
  noun: SheetNoun;
  // Whether the cell editor is open: the clipboard is then the editor's.
  editing: () => boolean;
  send: (a: GridAction<R>) => void;
  propsRef: RefObject<CommandSource>;
  viewRef: RefObject<GridView<R> | null>;
  applyTexts: (targets: Target[], label: string) => Promise<void>;
  setNotice: (text: string | null) => void;
}

export function useGridCommands<R>(x: CommandContext<R>) {
  const { count, rect, active, proposal, noun, editing, send, propsRef, viewRef, applyTexts, setNotice } = x;

  const selectionTargets = useCallback(
    (text: string | null, editableOnly: boolean): Target[] => {
      const v = viewRef.current!;
      const out: Target[] = [];
      for (let r = rect.top; r <= rect.bottom; r++) {
        for (let c = rect.left; c <= rect.right; c++) {
          if (editableOnly && !isEditable(v, r, c)) continue;
          out.push({ row: r, col: c, text: text ?? "" });
        }
      }
      return out;
    },
    [rect.top, rect.bottom, rect.left, rect.right, viewRef],
  );

  const clearSelection = useCallback(() => {
    const targets = selectionTargets("", true);
    if (targets.length > 0) void applyTexts(targets, `Cleared ${cellsText(targets.length)}`);
  }, [applyTexts, selectionTargets]);

  const fillDown = useCallback(() => {
    if (rect.bottom === rect.top) return;
    const v = viewRef.current!;
    const targets: Target[] = [];
    for (let c = rect.left; c <= rect.right; c++) {
      const top = currentText(v, rect.top, c);
      if (top === null) continue;
      for (let r = rect.top + 1; r <= rect.bottom; r++) targets.push({ row: r, col: c, text: top });
    }
    const h = rect.bottom - rect.top;
    void applyTexts(targets, `Filled down ${plural(h, "row", "rows")}`);
  }, [applyTexts, rect.bottom, rect.left, rect.right, rect.top, viewRef]);

  const selectionText = useCallback((): string => {
    const v = viewRef.current!;
    const out: string[][] = [];
    for (let r = rect.top; r <= rect.bottom; r++) {
      const line: string[] = [];
      for (let c = rect.left; c <= rect.right; c++) line.push(currentText(v, r, c) ?? "");
      out.push(line);
    }
    return writeClipboardText(out);
  }, [rect.bottom, rect.left, rect.right, rect.top, viewRef]);

  const toggleRows = useCallback(() => {
    const sel = propsRef.current.selection;
    if (!sel) return;
    const v = viewRef.current!;
    const ids: string[] = [];
    for (let r = rect.top; r <= rect.bottom; r++) if (v.rows[r] !== undefined) ids.push(v.rowId(v.rows[r]!));
    const next = new Set(sel.ids);
    const all = ids.every((id) => next.has(id));
    for (const id of ids) {
      if (all) next.delete(id);
      else next.add(id);
    }
    sel.onChange(next);
  }, [propsRef, rect.bottom, rect.top, viewRef]);

  const paste = useCallback(
    async (text: string) => {
      const block = readClipboardText(text);
      const v = viewRef.current!;
      const plan = planPaste(v, block, active, rect);
      const canCreate = Boolean(propsRef.current.onCreateRows);
      if (plan.kind === "none") return;
      if (plan.kind === "header") {
        if (plan.objects.length === 0) return;
        if (canCreate) send({ type: "propose", objects: plan.objects });
        else setNotice("That paste has a header row, but this sheet cannot add rows");
        return;
      }
      if (plan.kind === "fill") {
        await applyTexts(plan.targets, plan.label);
        return;
      }
      if (plan.targets.length > 0) {
        send({ type: "select", anchor: active, active: plan.end ?? active });
        await applyTexts(plan.targets, plan.label);
      }
      if (plan.overflow.length > 0) {
        if (canCreate) send({ type: "propose", objects: plan.overflow });
        else setNotice(`${plural(plan.overflow.length, "pasted row", "pasted rows")} did not fit and were left out`);
      }
    },
    [active, applyTexts, propsRef, rect, send, setNotice, viewRef],
  );

  const addProposal = useCallback(async () => {
    const create = propsRef.current.onCreateRows;
    if (!proposal || !create) return;
    send({ type: "adding", on: true });
    try {
      const result = await create(proposal);
      const text = createdText(result, noun);
      setNotice(text);
      propsRef.current.onNotice?.(text);
      send({ type: "propose", objects: null });
    } catch (e) {
      const text = createdText({ created: 0, errors: [e instanceof Error ? e.message : String(e)] }, noun);
      setNotice(text);
      propsRef.current.onNotice?.(text);
    } finally {
      send({ type: "adding", on: false });
    }
  }, [noun, proposal, propsRef, send, setNotice]);

  const onCopy = (e: ClipboardEvent) => {
    if (editing() || count === 0 || !e.clipboardData) return;
    e.preventDefault();
    e.clipboardData.setData("text/plain", selectionText());
    setNotice(`Copied ${cellsText((rect.bottom - rect.top + 1) * (rect.right - rect.left + 1))}`);
  };

  const onCut = (e: ClipboardEvent) => {
    if (editing() || count === 0) return;
    onCopy(e);
    clearSelection();
  };

  const onPaste = (e: ClipboardEvent) => {
    if (editing() || !e.clipboardData) return;
    e.preventDefault();
    const text = e.clipboardData.getData("text/plain");
    if (text) void paste(text);
  };

  return { clearSelection, fillDown, selectionText, toggleRows, paste, addProposal, onCopy, onCut, onPaste };
}
