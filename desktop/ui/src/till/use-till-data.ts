// The till's session data: each list reloads on the session's changes, held
// tickets only when asked and recent sales on a sync run too.
import { useMemo, useRef } from "react";
import { loadCatalog } from "../shared/page-catalog";
import { useSessionData } from "../shared/session";
import { bridge } from "../start/bridge";
import { readPrinterSetting } from "../start/native-read";
import type { Customer, HeldSale, LocalSale, MoneyLocation, Product } from "./records";
import type { PrinterSettingsView } from "./sale-done";
import { recentSalesArgs } from "./ticket-panel";

const HOLDS_RELOAD = { sync: false, queue: false };
const RECENT_RELOAD = { sync: true, queue: false };

const list = <T,>(p: Promise<T[]>) => p.then((v) => (Array.isArray(v) ? v : []));

export function useTillData() {
  // The last 30 days, fixed when the screen mounts.
  const recentArgs = useMemo(() => recentSalesArgs(new Date()), []);
  const productsLoaded = useRef(false);
  const [products] = useSessionData<Product[]>(
    () =>
      loadCatalog().then((p) => {
        productsLoaded.current = true;
        return p;
      }),
    [],
  );
  const [accounts] = useSessionData<MoneyLocation[]>(() => list<MoneyLocation>(bridge.moneyLocations()), []);
  const [customers] = useSessionData<Customer[]>(() => list<Customer>(bridge.customers()), []);
  const [printer] = useSessionData<PrinterSettingsView | null>(
    () => bridge.deviceSettingGet({ key: "printer" }).then(readPrinterSetting),
    null,
  );
  const [roundingStep] = useSessionData<number>(() => bridge.cashRounding().then((v) => (typeof v === "number" ? v : 0)), 0);
  // Held tickets change only by the till and the phones, which ask for a reload;
  // recent sales by a charge (which asks too) and by a sync run.
  const [holds, reloadHolds] = useSessionData<HeldSale[]>(() => list<HeldSale>(bridge.holds()), [], HOLDS_RELOAD);
  const [recentSales, reloadRecent] = useSessionData<LocalSale[]>(
    () => list<LocalSale>(bridge.recentSales(recentArgs)),
    [],
    RECENT_RELOAD,
  );
  return { productsLoaded, products, accounts, customers, printer, roundingStep, holds, reloadHolds, recentSales, reloadRecent };
}
