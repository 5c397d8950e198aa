// The settings index: its areas with their shown values, and the search over them.
import { formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";

export interface BusinessRecord {
  name?: string | null;
  base_currency?: string | null;
  vat_registered?: boolean | null;
  is_multi_branch?: boolean | null;
  public_payment_rail?: { enabled?: boolean; provider_name?: string | null; label?: string | null } | null;
  approval_policy?: { owner_approval_enabled?: boolean | null; owner_approval_threshold_minor?: number | null } | null;
  ai_settings?: { operating_mode?: string | null } | null;
  subscription?: { package_name?: string | null; is_in_trial?: boolean | null } | null;
}

export interface SettingsAccount {
  displayName: string | null;
  phone: string | null;
  sidebar: string[] | null;
  role: string | null;
  businessName: string | null;
}

export interface Area {
  key: string;
  title: string;
  detail: string;
  value: string;
  href: string;
  words: string;
}

function paymentsValue(b: BusinessRecord | null): string {
  const rail = b?.public_payment_rail;
  if (!rail) return "—";
  if (rail.enabled === false) return "Off — no payment details shown";
  return rail.provider_name || rail.label || "Set up";
}

function controlsValue(b: BusinessRecord | null): string {
  const threshold = b?.approval_policy?.owner_approval_threshold_minor;
  // in the base currency; "UGX" when the business names none
  const currency = b?.base_currency || "UGX";
  // a rule switched off on the controls page asks for nothing, whatever amount it keeps
  const approval = threshold && threshold > 0 && b?.approval_policy?.owner_approval_enabled !== false ? `Owner approves over ${formatMoneyMinor(threshold, currency)}` : "Nothing needs approval";
  const mode = b?.ai_settings?.operating_mode;
  return mode ? `${approval} · Wendari: ${wordsForCode(mode)}` : approval;
}

export function settingsAreas(b: BusinessRecord | null, a: SettingsAccount): { main: Area[]; own: Area[] } {
  const area = (key: string, title: string, detail: string, value: string, href: string, words: string): Area => ({ key, title, detail, value, href, words });
  const plan = b?.subscription?.package_name ? `${b.subscription.package_name}${b.subscription.is_in_trial ? " · trial" : ""}` : "—";
  const main = [
    area("you", "You", "Your name, email, phone and password.", a.displayName || a.phone || "Not set", "/light/settings/you",
      "account password email phone name sign in login security"),
    area("business", "The business", "Its name, where it is, how customers reach it, VAT and your logo.",
      `${b?.name ?? a.businessName ?? ""} · ${b?.base_currency ?? ""}${b?.vat_registered ? " · VAT registered" : ""}`, "/light/settings/business",
      "name address phone whatsapp vat tin tax number logo letterhead currency timezone country"),
    area("sidebar", "Your sidebar", "Keep the pages you use. Everything else stays one search away.",
      a.sidebar ? `${a.sidebar.length} pages showing` : "Showing everything", "/light/settings/sidebar",
      "sidebar menu nav navigation hide show customise customize simplify pages arrange order"),
    area("categories", "Categories", "How your money is grouped, and where each group lands in the P&L.", "Income and expense categories", "/light/settings/categories",
      "category categories account group cost of sales expenses income chart of accounts"),
    area("notifications", "Notifications", "What you are told about, and where it reaches you.", "In-app and email", "/light/settings/notifications",
      "alerts email quiet hours reminders notify"),
    area("till", "Till & counter", "Cash rounding, restaurant floor tables, item add-ons, kitchen slips, and counter QR codes.", "Counter, tables & modifiers", "/light/settings/till",
      "pos till counter cash rounding restaurant bar tables floor modifiers addons kitchen slip merchant code qr"),
    area("receipts", "Receipts", "How your receipts look — till slip, A4 or your own — with a live preview.", "Templates", "/light/settings/receipts",
      "receipt receipts template design logo footer thermal 80mm a4 print layout slip"),
    area("payments", "Getting paid", "What a customer sees on an invoice link when they come to pay.", paymentsValue(b), "/light/settings/payments",
      "payment rail mobile money momo bank transfer paystack flutterwave checkout invoice link collect"),
    area("controls", "Controls", "What needs approving before it counts, and what Wendari may do.", controlsValue(b), "/light/settings/controls",
      "approval limit threshold policy ai wendari copilot permissions evidence receipt review"),
    area("plan", "Your plan", "What you are on, what it includes, and when it renews.", plan, "/light/settings/plan",
      "plan billing subscription modules upgrade invoice renew trial price"),
    area("recycle", "Recycle bin", "Things that were deleted, and putting them back.", "Deleted items", "/light/settings/recycle-bin",
      "recycle bin deleted restore undo trash"),
  ];
  const own = [
    area("fleet", "Till & cashier performance", "Sales, shifts, returns and anomaly flags across every till and cashier.", "Fleet & cashiers", "/light/fleet",
      "fleet cashier performance variance shifts returns void till audit"),
    area("access", "Staff access", "What each member of staff may open — the till, products, their own workspace — and nothing else.", "Takes effect at once", "/light/people/access",
      "staff access employee cashier till permission role preset limit restrict sidebar links smart access"),
    area("people", "People and permissions", "Who works in this business, and what each of them may do.", "Team", "/light/collaboration",
      "staff team invite collaborator accountant role permission employee"),
    area("branches", "Branches and tills", "Where you trade, and which stock and money belong to each place.", b?.is_multi_branch ? "More than one place" : "One place", "/light/branches",
      "branch till location shop outlet transfer"),
    area("tax", "Tax", "VAT, withholding and what you owe the revenue authority.", b?.vat_registered ? "VAT registered" : "Not VAT registered", "/light/tax",
      "tax vat withholding ura efris return"),
    area("export", "Export your books", "Take everything out as a spreadsheet or a backup.", "Spreadsheets and backups", "/light/export",
      "export backup download csv excel leave"),
  ];
  return { main, own };
}

export function matchesArea(a: Area, search: string): boolean {
  const q = search.trim().toLowerCase();
  if (q === "") return true;
  return [a.title, a.detail, a.value, a.words].some((t) => t.toLowerCase().includes(q));
}

export const headingLine = (a: SettingsAccount) =>
  a.businessName && a.role ? `${a.businessName} · you are the ${a.role}` : "Everything about how this business works.";
export const readOnlyLine = (role: string) => `You are a ${role} here, so most of this is read-only. Ask the owner to change anything you need changed.`;
export const noMatch = (text: string) => `Nothing here matches “${text}”. Try the word you would use for it — press Ctrl+K to search every page.`;
export const SEARCH_PLACEHOLDER = "Search settings — VAT, approval, logo, staff…";
export const OWN_PAGES = "These live on their own pages";
