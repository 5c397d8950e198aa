// The screenshot tour's shots, in order, and its timing.

export type TourStep =
  | { kind: "scroll"; top: number; waitMs: number }
  | { kind: "open"; overlay: TourOverlay; waitMs: number };

export type TourOverlay = "launcher" | "palette" | "shortcuts" | "assistant";

export interface TourShot {
  file: string;
  route: string;
  before: TourStep | null;
}

const shot = (file: string, route: string, before: TourStep | null = null): TourShot => ({ file, route, before });

export const TOUR_SHOTS: readonly TourShot[] = [
  shot("01-Home-Today.png", "/light"),
  shot("02-POS-Till.png", "/till"),
  shot("03-Till-Receipts.png", "/till/receipts"),
  shot("04-Invoices.png", "/light/invoices"),
  shot("05-Transactions-Cashbook.png", "/light/money"),
  shot("06-Products-Inventory.png", "/light/products"),
  shot("07-Customers.png", "/light/customers"),
  shot("08-Suppliers.png", "/light/suppliers"),
  shot("09-Bills-Payables.png", "/light/bills"),
  shot("10-Purchase-Orders.png", "/light/purchase-orders"),
  shot("11-Account-Balances.png", "/light/balances"),
  shot("12-General-Ledger.png", "/light/ledger"),
  shot("13-Credit-Book.png", "/light/credit"),
  shot("14-Financial-Reports.png", "/light/reports"),
  shot("15-People-Staff.png", "/light/people"),
  shot("16-Payroll.png", "/light/payroll"),
  shot("17-Tax-Filing.png", "/light/tax"),
  shot("18-Business-Settings.png", "/light/settings"),
  shot("19-Desktop-Settings-Print-Save-Locations.png", "/device"),
  shot("20-Desktop-Settings-Local-SQL-Backup.png", "/device", { kind: "scroll", top: 950, waitMs: 250 }),
  shot("21-All-Apps-Launchpad.png", "/light", { kind: "open", overlay: "launcher", waitMs: 280 }),
  shot("22-Command-Palette-Search.png", "/light", { kind: "open", overlay: "palette", waitMs: 280 }),
  shot("23-Keyboard-Shortcuts-Shift-J.png", "/light", { kind: "open", overlay: "shortcuts", waitMs: 280 }),
  shot("24-Wendari-Assistant.png", "/light", { kind: "open", overlay: "assistant", waitMs: 320 }),
];

export const MIN_DELAY_MS = 350;
export const DEFAULT_DELAY_MS = 950;
export const SETTLE_FIRST_MS = 180;
export const SETTLE_POLL_MS = 160;
export const SETTLE_LIMIT_MS = 5_500;

// The request arrives as an event payload: anything but a finite number of
// milliseconds gives the default wait.
export function tourDelay(delayMs: unknown): number {
  const asked = typeof delayMs === "number" && Number.isFinite(delayMs) ? delayMs : DEFAULT_DELAY_MS;
  return Math.max(MIN_DELAY_MS, asked);
}

// A page still loading shows a spinner or "Opening…".
export function pageStillLoading(hasSpinner: boolean, text: string): boolean {
  return hasSpinner || text.includes("Opening…");
}
