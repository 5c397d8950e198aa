// The business's details as the settings page edits them: the form read from
// the server's record, what changed, and the two bodies a save sends.
import { chooseCountry } from "@ui/shared/countries";

export const BUSINESS_PATH = "/businesses/current";
export const PROFILE_PATH = "/businesses/current/profile";
export const CONTACT_PATH = "/businesses/current/contact";
export const LOGO_PATH = "/businesses/current/branding/logo";

export interface BusinessAnswer {
  name?: string | null;
  legal_name?: string | null;
  business_type?: string | null;
  country_code?: string | null;
  base_currency?: string | null;
  timezone?: string | null;
  phone?: string | null;
  whatsapp_number?: string | null;
  whatsapp_opt_in?: boolean | null;
  tin?: string | null;
  vat_registered?: boolean | null;
  vat_number?: string | null;
  branding?: { logo_url?: string | null } | null;
}

export interface BusinessForm {
  name: string;
  legal_name: string;
  business_type: string;
  country_code: string;
  base_currency: string;
  timezone: string;
  phone: string;
  whatsapp_number: string;
  whatsapp_opt_in: boolean;
  tin: string;
  vat_registered: boolean;
  vat_number: string;
}

const s = (v: string | null | undefined) => v ?? "";

export function formOf(b: BusinessAnswer): BusinessForm {
  return {
    name: s(b.name),
    legal_name: s(b.legal_name),
    business_type: s(b.business_type),
    country_code: s(b.country_code),
    base_currency: s(b.base_currency),
    timezone: s(b.timezone),
    phone: s(b.phone),
    whatsapp_number: s(b.whatsapp_number),
    whatsapp_opt_in: b.whatsapp_opt_in === true,
    tin: s(b.tin),
    vat_registered: b.vat_registered === true,
    vat_number: s(b.vat_number),
  };
}

const PROFILE_KEYS = ["name", "business_type", "country_code", "base_currency", "timezone"] as const;

export const sameForm = (a: BusinessForm, b: BusinessForm) => (Object.keys(a) as (keyof BusinessForm)[]).every((k) => a[k] === b[k]);

// Only a changed name, type, country, currency or time zone needs the profile write.
export const profileChanged = (saved: BusinessForm, form: BusinessForm) => PROFILE_KEYS.some((k) => saved[k] !== form[k]);

export function profileBody(f: BusinessForm) {
  return { name: f.name.trim(), business_type: f.business_type, country_code: f.country_code, base_currency: f.base_currency, timezone: f.timezone };
}

const orNull = (v: string) => (v.trim() === "" ? null : v.trim());

export function contactBody(f: BusinessForm) {
  return {
    phone: orNull(f.phone),
    whatsapp_number: orNull(f.whatsapp_number),
    whatsapp_opt_in: f.whatsapp_opt_in,
    vat_registered: f.vat_registered,
    vat_number: f.vat_registered ? orNull(f.vat_number) : null,
    tin: orNull(f.tin),
    legal_name: orNull(f.legal_name),
  };
}

// Picking a country brings its currency and time zone.
export const withCountry = (f: BusinessForm, code: string): BusinessForm => chooseCountry(f, code);

// The currency field keeps letters only, upper-cased, three at most.
export const currencyInput = (text: string) => text.replace(/[^a-z]/gi, "").toUpperCase().slice(0, 3);

export const currencyWarning = (from: string, to: string) =>
  `You are changing the currency your books are kept in, from ${from} to ${to || "—"}. Everything already recorded keeps the number it has — a sale of 50,000 becomes 50,000 of the new currency, not its value converted. Only do this if the currency was wrong from the start.`;

export const LOGO_TYPES = ["image/png", "image/jpeg", "image/webp"] as const;
export const isLogoType = (type: string) => (LOGO_TYPES as readonly string[]).includes(type);

export const logoHint = (hasLogo: boolean) => `${hasLogo ? "" : "No logo yet. "}A square PNG on a white background prints best.`;

export const TEXTS = {
  title: "The business",
  detail: "What goes on every invoice, receipt and statement you send.",
  what: "the business details",
  nameTitle: "Name and trade",
  tradingName: "Trading name",
  tradingHint: "What customers call you.",
  legalName: "Legal name",
  legalHint: "Only if the certificate says something different.",
  type: "What the business does",
  whereTitle: "Where you trade",
  whereDetail: "Your country sets the tax defaults, and the currency is the one your books are kept in.",
  country: "Country",
  currency: "Currency",
  time: "Time",
  reachTitle: "How people reach you",
  reachDetail: "Printed on documents, and where Wendari sends your morning briefing.",
  phone: "Phone",
  whatsapp: "WhatsApp number",
  briefing: "Morning briefing on WhatsApp",
  briefingHint: "At 7am: what came in, what is overdue, what is due today.",
  taxTitle: "Tax numbers",
  taxDetail: "Used on invoices, on exports, and by EFRIS where you file through it.",
  tin: "TIN",
  tinHint: "A business can hold a TIN without being VAT registered.",
  vat: "VAT registered",
  vatHint: "Turns VAT on across invoices and reports.",
  vatNumber: "VAT number",
  saved: "Saved. New invoices and receipts will carry this.",
  logoTitle: "Your logo",
  logoDetail: "Top-left of every invoice, receipt, statement and purchase order.",
  useLogo: "Use this logo",
  uploading: "Uploading…",
  cancel: "Cancel",
  logoSaved: "Your logo is on your documents now.",
  logoFailed: "That logo could not be saved.",
  logoFile: "Logo file",
  currentLogo: "Your current logo",
  loading: "Loading the business…",
} as const;
