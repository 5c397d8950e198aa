// Helpers every route family uses: the caller's active business and the
// records' answer shapes shared across families.
import { ApiFail, type Context } from "../http.js";
import { currencyDigits } from "../state/currency.js";
import { businessOf, type Business, type User } from "../state.js";

export function signedIn(ctx: Context): User {
  if (!ctx.user) throw new ApiFail(401, "Not authenticated");
  return ctx.user;
}

// The business the caller works in; requests are refused until one is chosen.
export function activeBusiness(ctx: Context): Business {
  const user = signedIn(ctx);
  const business = user.active_business_id === null ? undefined : businessOf(ctx.state, user.active_business_id);
  if (!business) throw new ApiFail(400, "Choose a business first.");
  return business;
}

// The caller's role in the active business must be one of `roles`; 403 otherwise.
export function requireRole(ctx: Context, roles: readonly string[], refusal: string): Business {
  const business = activeBusiness(ctx);
  if (!roles.includes(signedIn(ctx).memberships[business.id] ?? "")) throw new ApiFail(403, refusal);
  return business;
}

export function userRecord(u: User) {
  return { id: u.id, email: u.email, phone_number: u.phone_number, display_name: u.display_name };
}

export function activeBusinessRecord(b: Business, role: string) {
  return {
    id: b.id,
    name: b.name,
    business_type: b.business_type,
    country_code: b.country_code,
    base_currency: b.base_currency,
    timezone: b.timezone,
    membership_role: role,
    modules: b.modules,
  };
}

export function formatMinor(amount: number, currency: string): string {
  const decimals = currencyDigits(currency);
  const sign = amount < 0 ? "-" : "";
  const abs = Math.abs(amount);
  const whole = Math.floor(abs / 10 ** decimals)
    .toString()
    .replace(/\B(?=(\d{3})+(?!\d))/g, ",");
  const frac = decimals ? `.${String(abs % 10 ** decimals).padStart(decimals, "0")}` : "";
  return `${sign}${currency} ${whole}${frac}`;
}
