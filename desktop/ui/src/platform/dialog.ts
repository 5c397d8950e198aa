// The desktop's own file dialogs; a cancelled dialog resolves with null.
import { invoke } from "./ipc";

export interface DialogFilter {
  name: string;
  // Without the dot: ["sql"]; ["*"] for any file.
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  defaultPath?: string;
  directory?: boolean;
  multiple?: boolean;
  filters?: DialogFilter[];
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
}

export interface MessageDialogOptions {
  title?: string;
  kind?: "info" | "warning" | "error";
}

function defined<T extends object>(options: T): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [k, v] of Object.entries(options)) if (v !== undefined) out[k] = v;
  return out;
}

export function open(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function open(options?: OpenDialogOptions & { multiple?: false }): Promise<string | null>;
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("dialog:open", defined(options));
}

// The chosen path; the dialog asks before overwriting.
export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke<string | null>("dialog:save", defined(options));
}

// Resolves once the user closes it.
export async function message(text: string, options: MessageDialogOptions = {}): Promise<void> {
  await invoke("dialog:message", { message: text, ...defined(options) });
}
