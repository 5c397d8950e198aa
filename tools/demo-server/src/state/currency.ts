// How many digits after the point each currency's minor units carry: the
// system's one list of 0-decimal codes, 2 for every other code.
const ZERO_DECIMAL = new Set(["UGX", "RWF", "JPY", "KRW", "VND", "CLP", "ISK", "BIF", "XOF", "XAF", "GNF", "MGA", "KMF", "DJF"]);

export function currencyDigits(currency: string): number {
  return ZERO_DECIMAL.has(currency.trim().toUpperCase()) ? 0 : 2;
}

// Minor units as the major-unit text a file carries: "45000.00" for KES 45,000.00, "5000" for UGX 5,000.
export function majorText(amountMinor: number, currency: string): string {
  const d = currencyDigits(currency);
  const sign = amountMinor < 0 ? "-" : "";
  const abs = Math.abs(amountMinor);
  const whole = Math.floor(abs / 10 ** d);
  return d === 0 ? `${sign}${whole}` : `${sign}${whole}.${String(abs % 10 ** d).padStart(d, "0")}`;
}
