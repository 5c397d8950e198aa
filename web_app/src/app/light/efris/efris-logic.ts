// The EFRIS page's rules: what the status says, the identity the page sends,
// the answers of its actions in words, and the key's details.
import { STATUS } from "./efris-texts";
import type { EfrisKey, EfrisStatus, QueueItem, QueueSummary } from "./efris-types";
import { dateFormat } from "@ui/shared/intl-format";
import { NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import { plural } from "@web/lib/page-kit/count-text";

export const STATUS_PATH = "/efris/status";
export const READINESS_PATH = "/efris/readiness";
export const QUEUE_PATH = "/efris/queue";

export const IDENTITY_FIELDS = [
  { key: "tin", label: "TIN", hint: "Your taxpayer number, digits only" },
  { key: "device_no", label: "Device number (DSN)", hint: "From the URA portal, e.g. 1000023516_02" },
  { key: "taxpayer_id", label: "Taxpayer ID", hint: "Issued with the device. Not the TIN. Blank sends 1" },
  { key: "longitude", label: "Longitude", hint: "Where the till is. Blank sends 0" },
  { key: "latitude", label: "Latitude", hint: "Where the till is. Blank sends 0" },
  { key: "api_url", label: "API URL override", hint: "Leave blank to use URA's own address" },
] as const;

export type IdentityKey = (typeof IDENTITY_FIELDS)[number]["key"];
export type Identity = Record<IdentityKey, string>;

// Count texts: the singular for exactly one.
export const counted = (n: number, noun: string) => plural(n, noun);

export function statusState(s: Pick<EfrisStatus, "enabled" | "ready" | "missing">): { label: string; detail: string } {
  if (!s.enabled) return { label: STATUS.off, detail: STATUS.offDetail };
  if (!s.ready) return { label: STATUS.unfinished, detail: `Nothing is sent yet. Still needed: ${s.missing.join(", ")}.` };
  return { label: STATUS.enrolled, detail: STATUS.enrolledDetail };
}

export const whereText = (s: Pick<EfrisStatus, "environment" | "endpoint">) => `${s.environment} · ${s.endpoint}`;

// The stored values, as the boxes show them.
export function identityFrom(fields: EfrisStatus["fields"] | null | undefined): Identity {
  const out = {} as Identity;
  for (const f of IDENTITY_FIELDS) out[f.key] = String(fields?.[f.key] ?? "");
  return out;
}

// All six, trimmed: an emptied box is sent empty, which clears it.
export function identityBody(values: Identity): Identity {
  const out = {} as Identity;
  for (const f of IDENTITY_FIELDS) out[f.key] = values[f.key].trim();
  return out;
}

export function goodsText(a: { registered: number; sent: number; errors: string[] }): string {
  if (a.errors.length > 0) return `Registered ${a.registered} of ${a.sent}. ${a.errors.join(" ")}`;
  if (a.sent === 0) return "Every coded product is already in URA's goods list.";
  return `Registered ${counted(a.registered, "product")} with URA.`;
}

export function retryText(a: { tried: number; submitted: number }): string {
  if (a.tried === 0) return "Nothing outstanding to retry.";
  return `Tried ${a.tried}, ${a.submitted} accepted by URA.`;
}

export const showsFiscalising = (s: QueueSummary | null | undefined) => !!s && (s.outstanding > 0 || s.submitted > 0);

export function fiscalisingText(s: QueueSummary): string {
  if (s.outstanding === 0) return `All ${s.submitted} filed with URA.`;
  return `${s.outstanding} not yet filed, ${s.submitted} filed.`;
}

export const itemTitle = (i: QueueItem) => `${i.source_type === "pos_sale" ? "Receipt" : "Invoice"} ${i.reference}`;
export const attemptsText = (n: number) => counted(n, "attempt");
export const isBlocked = (i: QueueItem) => i.status === "blocked";

export const thumbprintOf = (k: EfrisKey) => k.thumbprint_sha1_compact || k.thumbprint_sha1 || "";
export const validPeriod = (k: EfrisKey) => `${k.valid_from_portal ?? ""} → ${k.valid_to_portal ?? ""}`;

// "RSA 2048-bit · common name VEK till · expires in 3650 days"
export function keyFacts(k: EfrisKey): string {
  let text = `${k.key_algorithm || "RSA"} ${k.key_bits ?? "?"}-bit`;
  if (k.subject_cn) text += ` · common name ${k.subject_cn}`;
  if (!k.expired && k.days_remaining !== null && k.days_remaining !== undefined) text += ` · expires in ${k.days_remaining} days`;
  return text;
}

export function keyStoredText(warnings: readonly string[] | null | undefined, stored: string): string {
  return warnings && warnings.length > 0 ? warnings.join(" ") : stored;
}

// The business pages' local date and time.
export function localDateTime(iso: string | null | undefined): string {
  if (!iso) return "";
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return "";
  return dateFormat("en-GB", { day: "numeric", month: "short", year: "numeric", hour: "2-digit", minute: "2-digit" }).format(d);
}

export const lastTestedText = (c: { at: string; detail: string }) => `Last tested ${localDateTime(c.at)} — ${c.detail}`;
export const pausedText = (at: string) => ` Paused ${localDateTime(at)}.`;

// A failed action reads the page's own sentence for it; offline, the connection text.
export const failureText = (error: string, fallback: string) => (error === NEEDS_CONNECTION ? error : fallback);
