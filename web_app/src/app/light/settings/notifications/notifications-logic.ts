// The notification settings' records and what the save sends.
export interface Preference {
  key: string;
  label: string;
  in_app: boolean;
  email: boolean;
}

export interface HowAndWhen {
  delivery_mode: "instant" | "daily_digest";
  quiet_hours_enabled: boolean;
  quiet_hours_start: string;
  quiet_hours_end: string;
  alerts_enabled: boolean;
  alert_pages: string[];
}

export const PREFERENCES_PATH = "/notifications/preferences";
export const SETTINGS_PATH = "/notifications/settings";

export const ALERT_PAGES = [
  { key: "home", label: "Home" },
  { key: "transactions", label: "Transactions" },
  { key: "invoices", label: "Invoices" },
  { key: "balances", label: "Balances" },
] as const;

export const togglePage = (pages: readonly string[], key: string) => (pages.includes(key) ? pages.filter((p) => p !== key) : [...pages, key]);

export const samePreferences = (a: readonly Preference[], b: readonly Preference[]) =>
  a.length === b.length && a.every((p, i) => p.key === b[i]!.key && p.in_app === b[i]!.in_app && p.email === b[i]!.email);

export const sameHow = (a: HowAndWhen | null, b: HowAndWhen | null) => JSON.stringify(a) === JSON.stringify(b);

export const TEXTS = {
  title: "Notifications",
  detail: "What you are told about, and where it reaches you.",
  what: "notifications",
  about: "Tell me about",
  inApp: "In app",
  email: "Email",
  open: "How and when it reaches you",
  howTitle: "How and when",
  howDetail: "Email timing, quiet hours, and the alert strips on pages.",
  instant: "Send each one as it happens",
  digest: "Bundle them into one daily email",
  quiet: "Quiet hours",
  quietHint: "Nothing emails you between these times. It waits.",
  from: "From",
  until: "Until",
  strips: "Alert strips on pages",
  stripsHint: "A line at the top of a page when something there needs you.",
  saved: "Saved.",
  loadWhat: "your notifications",
  howWhat: "how and when it reaches you",
  howFailed: "Could not load how and when it reaches you.",
} as const;

export const inAppLabel = (label: string) => `${label} in the app`;
export const emailLabel = (label: string) => `${label} by email`;
