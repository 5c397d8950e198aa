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

// Writes that carry a secret in their body or their answer: wallet keys of every
// payout provider, the tax keystore and its password, kiosk links and PINs,
// passwords, API keys and tokens.
const SECRET_PREFIXES = /^\/(?:payroll\/payout-providers|efris\/key|hr\/kiosks)(?:\/|\?|$)/;
const SECRET_SEGMENT =
  /\/(?:[^/?]*(?:password|passphrase|secret|api-key|apikey|api_key|keystore|token)[^/?]*|(?:[^/?]*-)?pin)(?=\/|\?|$)/i;
const SECRET_FIELD =
  /^(?:(?:[a-z0-9]+_)*(?:password|passphrase|secret|pin)|api_?key|private_key|(?:access_|refresh_|api_|guest_)?token|share_url)$/i;

function hasSecretField(v: unknown, depth = 0): boolean {
  if (depth > 8 || typeof v !== "object" || v === null) return false;
  if (Array.isArray(v)) return v.some((x) => hasSecretField(x, depth + 1));
  // a flag such as `has_pin: true` is not a secret; a text under such a name is
  return Object.entries(v as Record<string, unknown>).some(
    ([k, x]) => (SECRET_FIELD.test(k) && typeof x === "string") || hasSecretField(x, depth + 1),
  );
}

// Bearer links: whoever holds one opens a payslip, a shared report, a payment
// or receipt page or a guest thread without signing in, so they are secrets
// too. Their answers are shown from memory only.
const BEARER_LINK_PATH =
  /^\/(?:share-links|accounting\/report-shares|external-threads|issued-receipts\/[^/?]+\/share)(?:\/|\?|$)|\/payslip-links?(?:\/|\?|$)/;
// a link or token in any answer
const BEARER_FIELD = /^(?:guest_token|share_url)$/i;
// every link or token in an answer of the families above
const BEARER_FAMILY_FIELD = /^(?:url|token|[a-z0-9_]+_(?:url|token))$/i;
const PAYOUT_PROVIDERS = /^\/payroll\/payout-providers(?:\/|\?|$)/;

// A write that stays between the page and the server: never applied to the
// cached lists, never handed to the native store, never kept in the queue.
// The account's own calls, the never-queued family, bearer links, and every
// write that carries a secret (by its path, or by a field of its body) are private.
export function isPrivateWrite(path: string, body?: unknown): boolean {
  if (isNeverQueued(path)) return true;
  const bare = pathWithoutQuery(path);
  if (SECRET_PREFIXES.test(bare) || SECRET_SEGMENT.test(bare) || BEARER_LINK_PATH.test(bare)) return true;
  return hasSecretField(body);
}

const MAX_DEPTH = 64;

type DropRule = (key: string, value: unknown, owner: Record<string, unknown>) => boolean;

function anyDropped(v: unknown, drop: DropRule, depth: number): boolean {
  if (typeof v !== "object" || v === null) return false;
  if (depth > MAX_DEPTH) return true;
  if (Array.isArray(v)) return v.some((x) => anyDropped(x, drop, depth + 1));
  const rec = v as Record<string, unknown>;
  return Object.entries(rec).some(([k, x]) => drop(k, x, rec) || anyDropped(x, drop, depth + 1));
}

function withoutFields(v: unknown, drop: DropRule, depth: number): unknown {
  if (typeof v !== "object" || v === null) return v;
  // nothing real nests this deep; what does is not kept unread
  if (depth > MAX_DEPTH) return null;
  if (Array.isArray(v)) return v.map((x) => withoutFields(x, drop, depth + 1));
  const out: Record<string, unknown> = {};
  const rec = v as Record<string, unknown>;
  for (const [k, x] of Object.entries(rec)) {
    if (!drop(k, x, rec)) out[k] = withoutFields(x, drop, depth + 1);
  }
  return out;
}

// What of an answer may be kept on this computer (web storage, the native
// store and so the backups): links, tokens and secret texts are dropped; the
// page still gets the whole answer from memory.
export function keptAnswer(path: string, data: unknown): unknown {
  const bare = pathWithoutQuery(path);
  const family = BEARER_LINK_PATH.test(bare);
  // a provider's saved key is sent back only as a field marked secret
  const payout = PAYOUT_PROVIDERS.test(bare);
  const drop: DropRule = (k, x, owner) => {
    if (typeof x !== "string") return false;
    if (BEARER_FIELD.test(k) || (family && BEARER_FAMILY_FIELD.test(k))) return true;
    return payout && (SECRET_FIELD.test(k) || (k === "value" && owner.secret === true));
  };
  // a long list with nothing to drop is kept as it is, without a copy
  return anyDropped(data, drop, 0) ? withoutFields(data, drop, 0) : data;
}

export interface WriteRules {
  // laid over the cached lists (and so into the offline cache)
  applyLocally: boolean;
  // handed to the native store
  mirror: boolean;
  // its answer kept in the offline cache
  cache: boolean;
  // may wait in the offline queue
  queue: boolean;
}

// What the client may do with one write. A caller's `neverQueue` can only take
// the queue away; nothing a caller passes makes a private write local.
export function writeRules(path: string, body?: unknown, options: { neverQueue?: boolean } = {}): WriteRules {
  const open = !isPrivateWrite(path, body);
  return { applyLocally: open, mirror: open, cache: open, queue: open && options.neverQueue !== true };
}

// Whether a write may wait in the offline queue when it cannot be sent.
export function isQueueable(
  method: string,
  path: string,
  hasToken: boolean,
  isForm: boolean,
  body?: unknown,
  options: { neverQueue?: boolean } = {},
): boolean {
  const m = method.toUpperCase();
  if (m === "GET" || !hasToken) return false;
  if (options.neverQueue === true) return false;
  if (isForm) return m === "POST" && isProductPhotoPath(path);
  if (m === "DELETE" && isProductPhotoPath(path)) return true;
  return writeRules(path, body).queue && !path.includes("/image");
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
  [/^\/transactions\/[^/?]+\/comments/, "Comment"],
  [/^\/transactions\/[^/?]+\/tasks/, "Task"],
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
