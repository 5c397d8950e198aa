// Errors of server requests and the texts the pages show for them.

export class ApiRequestError extends Error {
  readonly status: number;
  // the server's own reason (its answer's "detail"), null when it gave none:
  // the message then is only the status text or the client's generic words
  readonly detail: string | null;
  // status 0: no answer (offline or no connection)
  constructor(message: string, status: number, detail: string | null = status >= 400 && status < 500 ? message : null) {
    super(message);
    this.name = "ApiRequestError";
    this.status = status;
    this.detail = detail;
  }
}

export function queuedNotice(label: string): string {
  return `${label} saved on this device — it will send itself when you are back online.`;
}

export class OfflineQueuedError extends Error {
  readonly queued = true;
  readonly itemId: string;
  constructor(label: string, itemId: string, message?: string) {
    super(message ?? queuedNotice(label));
    this.name = "OfflineQueuedError";
    this.itemId = itemId;
  }
}

export const TEXT_ALREADY_WAITING =
  "The same entry is already waiting on this computer. Change the note to record a second one.";

// The same write is already waiting (same path, method, account and body within
// ten minutes): nothing new was queued or recorded. `itemId` is the waiting
// item; `result` the local record the first call returned, when this page still
// has it. A page shows it as "queued" with this notice, never as a second record.
export class OfflineDuplicateError extends OfflineQueuedError {
  readonly duplicate = true;
  readonly result: unknown;
  constructor(label: string, itemId: string, result: unknown) {
    super(label, itemId, TEXT_ALREADY_WAITING);
    this.name = "OfflineDuplicateError";
    this.result = result;
  }
}

export const TEXT_OFFLINE_NOT_OPENED =
  "You are offline and this has not been opened on this device yet. It will load when you are back online.";
export const TEXT_NO_CONNECTION_NOT_OPENED = "No connection right now, and this has not been opened on this device yet.";
export const TEXT_CHOOSE_IMAGE = "Choose an image file first.";
export const TEXT_OUT_OF_ROOM =
  "This device has run out of room to keep unsent work. Connect to the internet to send what is waiting, then try again.";
export const TEXT_DEVICE_OFFLINE = "Failed to fetch: device is offline.";
export const TEXT_TIMED_OUT = "Failed to fetch: network request timed out.";

function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === "object" && v !== null && !Array.isArray(v);
}

function detailItemText(item: unknown): string {
  if (typeof item === "string") return item;
  if (isRecord(item)) {
    const msg = typeof item.msg === "string" ? item.msg : null;
    if (Array.isArray(item.loc) && item.loc.length > 0 && msg !== null) {
      return `${item.loc.map((p) => String(p)).join(" > ")}: ${msg}`;
    }
    if (msg !== null) return msg;
  }
  return JSON.stringify(item) ?? "";
}

// The reason text of an error answer's "detail".
export function detailText(detail: unknown): string {
  if (typeof detail === "string") return detail;
  if (Array.isArray(detail)) return detail.map(detailItemText).join(". ");
  return JSON.stringify(detail) ?? "";
}

// The reason an error answer's body gives in "detail", or null.
export function detailOf(text: string): string | null {
  let body: unknown;
  try {
    body = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(body) || body.detail === undefined || body.detail === null) return null;
  const t = detailText(body.detail);
  return t === "" ? null : t;
}

// Error message of a non-2xx answer whose body text is `text`.
export function errorMessageOf(text: string, statusText: string, fallback = "Something went wrong"): string {
  let body: unknown;
  try {
    body = JSON.parse(text);
  } catch {
    return statusText || fallback;
  }
  if (isRecord(body) && body.detail !== undefined && body.detail !== null) {
    const t = detailText(body.detail);
    return t === "" ? fallback : t;
  }
  return fallback;
}
