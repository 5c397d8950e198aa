// The shared sheet grid, its cell readers and its clipboard text.
export { SheetGrid, type SheetGridProps } from "./sheet-grid";
export * from "./parsers";
export { readClipboardText, writeClipboardText } from "./clipboard";
export { sortRows } from "./model";
export type * from "./types";
