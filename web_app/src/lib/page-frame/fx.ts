// Exchange rates: one answer of "/fx/rates" (every rate against one base),
// refreshed every 5 minutes, and conversions between minor units.
import { useCallback, useEffect, useState } from "react";
import { apiRequest } from "@ui/api";
import { currencyDecimals } from "../page-helpers";

export interface FxAnswer {
  rates: Record<string, number>;
  base_currency: string;
  is_stale: boolean;
}

const REFRESH_MS = 300_000;

function rateIn(rates: Record<string, number>, code: string): number {
  const r = rates[code];
  return typeof r === "number" ? r : 1;
}

export function fxRate(rates: Record<string, number> | null, from: string, to: string): number {
  if (from === to || !rates) return 1;
  const f = rateIn(rates, from);
  if (f === 0) return 1;
  return rateIn(rates, to) / f;
}

// Minor units of `from` in minor units of `to`; unchanged without rates.
export function fxConvert(rates: Record<string, number> | null, amount: number, from: string, to: string): number {
  if (from === to || !rates || Object.keys(rates).length === 0) return amount;
  const f = rateIn(rates, from);
  if (f === 0) return amount;
  return Math.round((amount / 10 ** currencyDecimals(from)) * (rateIn(rates, to) / f) * 10 ** currencyDecimals(to));
}

export function useExchangeRates(token: string | null) {
  const [data, setData] = useState<FxAnswer | null>(null);
  // A new token asks at once: it is loading from that render on.
  const [isLoading, setLoading] = useState(token !== null);
  const [loadingFor, setLoadingFor] = useState(token);
  if (loadingFor !== token) {
    setLoadingFor(token);
    if (token) setLoading(true);
  }
  const load = useCallback(async () => {
    if (!token) return;
    await apiRequest<FxAnswer>("/fx/rates", { token })
      .then(setData, () => undefined) // the last answer stays
      .finally(() => setLoading(false));
  }, [token]);
  const refresh = useCallback(async () => {
    if (!token) return;
    setLoading(true);
    await load();
  }, [token, load]);
  useEffect(() => {
    void load();
    const t = setInterval(() => void refresh(), REFRESH_MS);
    return () => clearInterval(t);
  }, [load, refresh]);
  const rates = data?.rates ?? null;
  return {
    data,
    isLoading,
    refresh,
    convert: (amount: number, from: string, to: string) => fxConvert(rates, amount, from, to),
    rate: (from: string, to: string) => fxRate(rates, from, to),
    baseCurrency: data?.base_currency ?? null,
    isStale: data?.is_stale ?? false,
  };
}
