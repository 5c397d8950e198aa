// Build settings of the interface (Vite environment, with the shipped defaults).

function setting(value: unknown, fallback: string): string {
  return typeof value === "string" && value.trim() !== "" ? value.trim() : fallback;
}

// The built-in server base URL, the same as the native side's default.
export const DEFAULT_API_BASE = setting(import.meta.env.VITE_VEK_DEFAULT_SERVER_URL, "https://api.corvessa.com/v1").replace(
  /\/$/,
  "",
);

// The public web site, where pages not on the desktop open in the browser.
export const PUBLIC_SITE_URL = setting(import.meta.env.VITE_VEK_SITE_URL, "https://corvessa.com").replace(/\/$/, "");

// Where the shared business pages read their API base.
export const API_BASE_ENV_KEY = "NEXT_PUBLIC_API_BASE_URL";

// The registrable domain of the default server ("api.corvessa.com" -> "corvessa.com").
export function defaultServerDomain(): string {
  const host = new URL(DEFAULT_API_BASE).hostname;
  const labels = host.split(".");
  return labels.length > 2 ? labels.slice(1).join(".") : host;
}
