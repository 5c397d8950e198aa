// Checked readers for what the native side hands back as stored, not as its
// own record: a device setting holds whatever a page once wrote there.
import type { JsonValue } from "./native-types";

type JsonRecord = { [key: string]: JsonValue };

export function isRecord(v: unknown): v is JsonRecord {
  return typeof v === "object" && v !== null && !Array.isArray(v);
}

export type { Paper } from "./native-types";
import type { Paper } from "./native-types";

// The "printer" device setting as the till and the shift panel use it.
export interface StoredPrinter {
  target: JsonRecord | null; // checked again by the native side when it prints
  paper: Paper | null;
  auto_print: boolean;
  kick_drawer: boolean;
}

// Anything but an object is no printer; a field of the wrong kind reads as absent.
export function readPrinterSetting(value: unknown): StoredPrinter | null {
  if (!isRecord(value)) return null;
  const paper = value.paper;
  return {
    target: isRecord(value.target) ? value.target : null,
    paper: paper === "mm58" || paper === "mm80" ? paper : null,
    auto_print: value.auto_print === true,
    kick_drawer: value.kick_drawer === true,
  };
}
