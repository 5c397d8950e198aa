// Fraction digits of a currency: what one minor unit is worth, for every screen
// and page alike. 0 for UGX, RWF, JPY, KRW, VND, CLP, ISK, BIF, XOF, XAF, GNF,
// MGA, KMF and DJF, 2 for every other code (an empty code counts as USD). The
// native store counts minor units by the same list, so one stored integer reads
// the same on the till, the business pages and their printables; the platform's
// currency data differs for some codes (KWD 3, PYG 0, MGA 2) and is not asked.

const ZERO_DECIMAL = new Set(["UGX", "RWF", "JPY", "KRW", "VND", "CLP", "ISK", "BIF", "XOF", "XAF", "GNF", "MGA", "KMF", "DJF"]);

export function currencyDigits(currency: string | null | undefined): number {
  return ZERO_DECIMAL.has((currency ?? "").trim().toUpperCase()) ? 0 : 2;
}
