// Texts of the print and save locations section.
import type { FilingSettings, FilingView, FolderPreview } from "../start/native-types";

export type { FilingSettings, FilingView, FolderPreview };

export type FilingSwitch =
  | "auto_save"
  | "group_by_business"
  | "group_by_month"
  | "save_till_receipts"
  | "save_shift_reports"
  | "save_prints"
  | "save_downloads"
  | "auto_print_dialog";

export interface SwitchRow {
  field: FilingSwitch;
  title: string;
  text: string;
  followsMaster: boolean; // greyed while auto_save is off
}

export function monthText(now: Date): string {
  return now.toISOString().slice(0, 7);
}

export function switchRows(businessName: string | null | undefined, now: Date): SwitchRow[] {
  const business = businessName || "Business Name";
  return [
    {
      field: "auto_save",
      title: "Automatically save prints, receipts & exports",
      text: "Master switch. Keeps a local copy of everything printed or downloaded, organised by activity.",
      followsMaster: false,
    },
    {
      field: "group_by_business",
      title: "Separate folder per business",
      text: `Keeps each business neatly under its own folder (${business}). Ideal when managing more than one shop or branch.`,
      followsMaster: true,
    },
    {
      field: "group_by_month",
      title: `Group inside monthly subfolders (${monthText(now)})`,
      text: "Creates a YYYY-MM folder inside each activity so thousands of daily receipts stay effortless to browse and hand to your accountant.",
      followsMaster: true,
    },
    {
      field: "save_till_receipts",
      title: "Save every till sale receipt automatically",
      text: "Writes a clean receipt copy into Receipts/ the moment a sale is charged at the till — even offline or without a hardware printer.",
      followsMaster: true,
    },
    {
      field: "save_shift_reports",
      title: "Save X & Z shift reports automatically",
      text: "Files mid-shift X checks and end-of-day Z cash-up reports straight into Shift Reports/.",
      followsMaster: true,
    },
    {
      field: "save_prints",
      title: "Save printed invoices, statements & registers",
      text: "Whenever you press Print on Invoices, Reports, Money, Balances, Credit Book or Bills, a copy is filed into its activity folder.",
      followsMaster: true,
    },
    {
      field: "save_downloads",
      title: "File downloaded CSVs, PDFs & bank files automatically",
      text: "Routes every exported CSV, PDF receipt, payslip batch or statement straight into its matching activity folder.",
      followsMaster: true,
    },
    {
      field: "auto_print_dialog",
      title: "Open system print dialog automatically",
      text: "When on, pressing Print opens the preview window and brings up your computer's print/PDF dialog right away. Switch off to preview first.",
      followsMaster: false,
    },
  ];
}

// "Layout: {root} / {business} / <Activity Subfolder> / {YYYY-MM}".
export function layoutLine(view: FilingView, now: Date): string {
  const parts = [view.resolved_root];
  if (view.settings.group_by_business) parts.push(view.business_name || "Your Business");
  parts.push("<Activity Subfolder>");
  if (view.settings.group_by_month) parts.push(monthText(now));
  return `Layout: ${parts.join(" / ")}`;
}

// Only the trimmed, non-empty boxes become custom names.
export function customFolders(boxes: Record<string, string>): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [key, value] of Object.entries(boxes)) {
    const name = value.trim();
    if (name !== "") out[key] = name;
  }
  return out;
}
