// The web edition's short paths ("/invoices", "/home") as desktop pages: the
// one mapping of server-supplied paths, used by the window's links and the pages.

function isUnder(path: string, root: string): boolean {
  return path === root || path.startsWith(root + "/");
}

const FIRST_SEGMENT_TABLE: Readonly<Record<string, string>> = {
  home: "/light",
  dashboard: "/light",
  transactions: "/light/money",
  hr: "/light/people",
  pos: "/light/sell",
  budget: "/light/reports",
  forecast: "/light/reports",
  signals: "/light/reports",
  statements: "/light/reports",
  close: "/light/reports",
  "ai-brief": "/light/brief",
  "morning-briefing": "/light/brief",
  inbox: "/light/money",
  aging: "/light/bills/ageing",
  alerts: "/light/notifications",
  adjustments: "/light/ledger",
  accounting: "/light/ledger",
  recurring: "/light/bills",
};

// Short paths whose desktop page has the same name below "/light".
const SAME_NAME = new Set([
  "assets", "balances", "bills", "branches", "classes", "collaboration", "credit", "customers", "documents",
  "efris", "export", "fleet", "installments", "invoices", "ledger", "locations", "migration", "notifications",
  "payroll", "products", "purchase-orders", "receipts", "reconciliation", "recycle-bin", "referrals", "reports",
  "settings", "staff", "suppliers", "tax",
]);

const RECORD_ID = /^[0-9a-fA-F-]{8,}$/;

// The desktop path for a web-edition path and its query ("" or "?…"), or null
// when the path has no desktop counterpart of its own.
export function oldPathMapping(path: string, query: string): string | null {
  if (!path.startsWith("/") || path.startsWith("//") || isUnder(path, "/light")) return null;
  const segments = path.split("/").filter((s) => s !== "");
  const [first, second] = segments;
  if (first === undefined) return null;
  if ((first === "bills" || first === "transactions") && segments.length === 2 && RECORD_ID.test(second ?? "")) {
    return `/light/${first}/${second}`;
  }
  if (first === "recycle-bin") return "/light/settings/recycle-bin";
  const mapped = FIRST_SEGMENT_TABLE[first];
  if (mapped !== undefined) return mapped;
  if (SAME_NAME.has(first)) return segments.length === 1 ? `/light/${first}${query}` : `/light/${first}`;
  return null;
}

// The desktop page for a path the server sent (a brief's suggestion, a home
// page's "needs you" entry): a mapped short path, a "/light" path as it is,
// anything else the home page.
export function pagePathFor(path: string | null | undefined): string {
  const p = path ?? "";
  const at = p.indexOf("?");
  const mapped = oldPathMapping(at < 0 ? p : p.slice(0, at), at < 0 ? "" : p.slice(at));
  if (mapped) return mapped;
  return p === "/light" || p.startsWith("/light/") || p.startsWith("/light?") ? p : "/light";
}
