// Fraction digits of a currency as the platform's currency data gives them
// (ISO 4217 minor units: 0 for UGX, 3 for KWD); 2 for a code it does not know,
// and an empty code counts as USD. The business pages and their printables use
// this; the desktop screens keep their fixed list (formats.ts).

const digitsCache = new Map<string, number>();

export function currencyDigits(currency: string | null | undefined): number {
  const code = (currency ?? "").trim().toUpperCase() || "USD";
  const known = digitsCache.get(code);
  if (known !== undefined) return known;
  let digits = 2;
  try {
    digits = new Intl.NumberFormat("en-US", { style: "currency", currency: code }).resolvedOptions().maximumFractionDigits ?? 2;
  } catch {
    digits = 2;
  }
  digitsCache.set(code, digits);
  return digits;
}
