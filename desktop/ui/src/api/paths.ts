// Path families and labels of server writes: which writes may wait on the
// device, which must wait, and the human name a waiting write is shown under.

export type HttpMethod = "GET" | "POST" | "PUT" | "PATCH" | "DELETE";

export function pathWithoutQuery(path: string): string {
  const q = path.indexOf("?");
  return q < 0 ? path : path.slice(0, q);
}

// Sales, shifts and manual entries are only ever sent by the queue, in order.
const DEFERRED_ONLY = /^\/(?:pos\/sales|pos\/shifts|transactions\/manual)(?:\/|$)/;

// A first segment that merely starts with one of these words counts too.
const NEVER_QUEUED_START =
  /^\/(?:auth|admin|platform-admin|wendari|ai|copilot|data-imports|statement-imports|subscription|billing|pawapay|payments\/request)/;
const NEVER_QUEUED_SEGMENT = /\/(?:preview|check|validate|test|html|pdf|export|lookup|key)(?=\/|\?|$)/;
const NEVER_QUEUED_WORDS = ["momo", "request-to-pay", "upload"];

const PRODUCT_PHOTO = /^\/products\/[^/]+\/image$/;

export function isDeferredOnly(path: string): boolean {
  return DEFERRED_ONLY.test(pathWithoutQuery(path));
}

// Matched on the whole path with its query.
export function isNeverQueued(path: string): boolean {
  if (NEVER_QUEUED_START.test(path)) return true;
  if (NEVER_QUEUED_SEGMENT.test(path)) return true;
  return NEVER_QUEUED_WORDS.some((w) => path.includes(w));
}

export function isProductPhotoPath(path: string): boolean {
  return PRODUCT_PHOTO.test(pathWithoutQuery(path));
}

// Whether a write may wait in the offline queue when it cannot be sent.
export function isQueueable(method: string, path: string, hasToken: boolean, isForm: boolean): boolean {
  const m = method.toUpperCase();
  if (m === "GET" || !hasToken) return false;
  if (isForm) return m === "POST" && isProductPhotoPath(path);
  if (m === "DELETE" && isProductPhotoPath(path)) return true;
  return !isNeverQueued(path) && !path.includes("/image");
}

type LabelRule = [RegExp, string];

const LABELS: LabelRule[] = [
  [/^\/pos\/sales/, "POS sale"],
  [/^\/invoices\/[^/?]+\/payments/, "Invoice payment"],
  [/^\/invoices/, "Invoice"],
  [/^\/issued-receipts/, "Receipt"],
  [/^\/customers\/[^/?]+\/credit/, "Credit book entry"],
  [/^\/customers/, "Customer"],
  [/^\/suppliers|\/bills\/suppliers/, "Supplier"],
  [/^\/products\/categories/, "Product category"],
  [/^\/products\/units/, "Product unit"],
  [/^\/products\/[^/?]+\/image/, "Product photo"],
  [/^\/products\/[^/?]+\/stock/, "Stock change"],
  [/^\/products/, "Product"],
  [/^\/bills/, "Bill"],
  [/^\/purchase-orders/, "Purchase order"],
  [/^\/transactions/, "Transaction"],
  [/^\/transfers/, "Transfer"],
  [/^\/installments/, "Instalment"],
  [/^\/(?:hr|employees|people)/, "Staff record"],
  [/^\/payroll/, "Payroll"],
  [/^\/assets/, "Asset"],
  [/^\/businesses\/current\/categories/, "Category"],
  [/^\/businesses/, "Business setting"],
];

export function writeLabel(method: string, path: string): string {
  const rule = LABELS.find(([re]) => re.test(path));
  if (!rule) return "Change";
  const m = method.toUpperCase();
  if (m === "DELETE") return `${rule[1]} removal`;
  if (m === "PATCH" || m === "PUT") return `${rule[1]} edit`;
  return rule[1];
}
