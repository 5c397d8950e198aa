// "/till" (and "/light/sell"): the selling screen. It works on the local store
// through the native commands: the catalog, customers and accounts come from
// the cache, a finished sale is recorded by `charge` and queued by the native
// side, so the till sells with or without a network.
import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from "react";
import { startOfToday } from "../shared/formats";
import { navigate } from "../shared/router";
import { useSession } from "../shared/session";
import { ShiftPanel } from "../till-shifts/shift-panel";
import { FirstSync } from "./components/first-sync";
import { HeldTab } from "./components/held-tab";
import { PaymentSheet } from "./components/payment-sheet-view";
import { ProductPanel } from "./components/product-panel";
import { SaleDonePanel } from "./components/sale-done-panel";
import { TicketView } from "./components/ticket-view";
import { TillTabs } from "./components/till-tabs";
import { WeighingDialog } from "./components/weighing-dialog";
import "./components/till.css";
import type { SelectedCustomer } from "./holds";
import type { MobileMoneyApi } from "./mobile-money";
import type { SheetMode } from "./payment-sheet";
import type { LendToPhones, PhoneOutcome } from "./phone-ops";
import { quickKeys as rankQuickKeys } from "./quick-keys";
import type { Product } from "./records";
import { buildSearchIndex, clearsSearchAfterPick, productSearch, resolveScan, splitPrefix } from "./scan-prefix";
import { addProduct, setLineQty } from "./stock-rules";
import { EMPTY_TICKET, lineKeyMaker, removeLine, tillCurrency, ticketTotals, updateLine, type TicketLine } from "./ticket";
import type { PaymentButton } from "./ticket-panel";
import { addFromQuery } from "./till-keys";
import { useLatest } from "../shared/use-latest";
import { INITIAL_TILL_STATE, tillScreenReducer, type Tab } from "./till-screen-state";
import { todayFigures } from "./today";
import { useChargeFlow } from "./use-charge-flow";
import { useCustomerDisplay } from "./use-customer-display";
import { useFlash } from "./use-flash";
import { useHolds } from "./use-holds";
import { usePhoneLending } from "./use-phone-lending";
import { useTicket } from "./use-ticket";
import { useTillData } from "./use-till-data";
import { useTillKeys } from "./use-till-keys";
import { useTillPrefs } from "./use-till-prefs";

export interface TillScreenProps {
  // The phone-payment calls for the payment sheet (tests hand in their own).
  mobileMoney?: MobileMoneyApi;
  // Where the till lends its sell, undo and ticket to phones paired as scanners
  // while it is on screen (absent: no phones).
  lendToPhones?: LendToPhones;
}

export function TillScreen({ mobileMoney, lendToPhones }: TillScreenProps = {}) {
  const { session } = useSession();
  const { productsLoaded, products, accounts, customers, printer, roundingStep, holds, reloadHolds, recentSales, reloadRecent } =
    useTillData();

  const [state, dispatch] = useReducer(tillScreenReducer, INITIAL_TILL_STATE);
  const { tab, customer, search, category, sheet, weighing, sale, recording } = state;
  const { ticket, ticketRef, setTicket } = useTicket();
  const { view, setView, sounds, sound, toggleSounds } = useTillPrefs();
  const { flash, setFlash, bad } = useFlash();
  const searchRef = useRef<HTMLInputElement>(null);
  const [newKey] = useState(() => lineKeyMaker());

  const business = session?.business ?? null;
  const currency = tillCurrency(ticket, business?.base_currency);
  const index = useMemo(() => buildSearchIndex(products), [products]);
  const { term } = splitPrefix(search);
  const searchIn = useMemo(() => productSearch(index, category), [index, category]);
  const page = useMemo(() => searchIn(""), [searchIn]);
  // An empty box is the page itself, not a fresh pass over the catalog.
  const filtered = useMemo(() => (term.trim() === "" ? page : searchIn(term)), [searchIn, page, term]);
  const quick = useMemo(() => rankQuickKeys(products, recentSales), [products, recentSales]);
  const totals = ticketTotals(ticket);

  const focusSearch = () => searchRef.current?.focus();
  const setSearch = useCallback((s: string) => dispatch({ type: "search", search: s }), []);
  const setCategory = useCallback((c: string | null) => dispatch({ type: "category", category: c }), []);
  const setCustomer = useCallback((c: SelectedCustomer | null) => dispatch({ type: "customer", customer: c }), []);

  // The add rule: weighed products go to the dialog; refusals sound and flash.
  const add = useCallback(
    (product: Product, qty: number, weighed = false): boolean => {
      const result = addProduct(ticketRef.current, product, qty, newKey, { weighed });
      if (result.kind === "weigh") {
        dispatch({ type: "weigh", product });
        return true;
      }
      if (result.kind === "refused") {
        sound("refuse");
        bad(result.message);
        return false;
      }
      sound("add");
      setTicket(result.ticket);
      return true;
    },
    [ticketRef, newKey, sound, bad, setTicket],
  );

  const { charges, charge } = useChargeFlow({ ticketRef, setTicket, customer, accounts, printer, dispatch, sound, bad, reloadRecent });
  const { hold, resume, discard, holding } = useHolds({
    ticketRef,
    setTicket,
    customer,
    products,
    customers,
    newKey,
    charges,
    dispatch,
    setFlash,
    bad,
    reloadHolds,
  });

  const openSheet = useCallback(
    (mode: SheetMode) => {
      if (ticketRef.current.lines.length === 0 || charges.charging || holding.current) return;
      dispatch({ type: "sheet", sheet: mode });
    },
    [ticketRef, charges, holding],
  );
  const payFirst = useCallback(() => {
    const first = accounts[0];
    if (first) openSheet({ kind: "single", account: first });
  }, [accounts, openSheet]);

  const pick = (product: Product, qty?: number) => {
    const before = search;
    add(product, qty ?? splitPrefix(before).qty);
    if (qty === undefined && clearsSearchAfterPick(before)) setSearch("");
    focusSearch();
  };

  const onSearchKey = (e: React.KeyboardEvent<HTMLInputElement>) => {
    if (e.key === "Escape") {
      e.preventDefault();
      dispatch({ type: "escape" });
      return;
    }
    if (e.key !== "Enter") return;
    e.preventDefault();
    const result = resolveScan(search, {
      index,
      filtered,
      ticketHasLines: ticketRef.current.lines.length > 0,
      hasAccount: accounts.length > 0,
    });
    if (result.kind === "pay") payFirst();
    else if (result.kind === "found") {
      add(result.product, result.qty);
      setSearch("");
    } else if (result.kind === "refused") {
      sound("refuse");
      bad(result.message);
    }
  };

  useTillKeys(tab === "sell" && !sheet && !weighing && !sale, {
    hasLines: () => ticketRef.current.lines.length > 0,
    focusSearch,
    hold: () => void hold(),
    pay: payFirst,
    quickKey: (i) => {
      const product = quick[i];
      if (product) pick(product);
    },
    typed: (text) => dispatch({ type: "typed", text }),
  });

  // "?add={id}" once the catalog is in; the address becomes "/till" either way.
  // Only a new catalog is a reason to look again: `add` is read as it is then.
  const addLatest = useLatest(add);
  useEffect(() => {
    if (!productsLoaded.current) return;
    const wanted = addFromQuery(window.location.search, products);
    if (!wanted) return;
    if (wanted.product) addLatest.current(wanted.product, 1);
    navigate(wanted.replaceWith, { replace: true, scroll: false });
  }, [products, productsLoaded, addLatest]);

  const { displayOn, toggleDisplay } = useCustomerDisplay(ticket, currency, business?.name ?? "", sale);

  // Phones paired as scanners sell through these while the till is on screen.
  const applyPhone = (o: PhoneOutcome) => {
    if (o.ticket !== ticketRef.current) setTicket(o.ticket);
    if (o.flash) setFlash(o.flash);
    if (o.showSell) dispatch({ type: "tab", tab: "sell" });
  };
  usePhoneLending({ lendToPhones, ticketRef, products, currency, newKey, charges, apply: applyPhone });

  // The ticket side's handlers keep their identity, so it is not drawn again on a keystroke.
  const onPay = useCallback(
    (b: PaymentButton) => {
      if (b.mode === "single") {
        const account = accounts.find((a) => a.id === b.accountId);
        if (account) openSheet({ kind: "single", account });
      } else openSheet({ kind: b.mode });
    },
    [accounts, openSheet],
  );
  const onQty = useCallback(
    (key: string, n: number) => {
      const change = setLineQty(ticketRef.current, key, n);
      setTicket(change.ticket);
      if (change.message) bad(change.message);
    },
    [ticketRef, setTicket, bad],
  );
  const onLine = useCallback(
    (key: string, change: Partial<Pick<TicketLine, "price" | "note">>) => setTicket(updateLine(ticketRef.current, key, change)),
    [ticketRef, setTicket],
  );
  const onRemove = useCallback((key: string) => setTicket(removeLine(ticketRef.current, key)), [ticketRef, setTicket]);
  const onDiscount = useCallback((pct: number) => setTicket({ ...ticketRef.current, discountPct: pct }), [ticketRef, setTicket]);
  const onHold = useCallback(() => void hold(), [hold]);
  const onClear = useCallback(() => {
    if (charges.charging) return;
    setTicket(EMPTY_TICKET);
    setCustomer(null);
  }, [charges, setTicket, setCustomer]);

  const closeSheet = () => {
    if (charges.charging) return;
    dispatch({ type: "sheet", sheet: null });
    focusSearch();
  };
  const closeDone = (seed: string) => {
    dispatch({ type: "done", seed });
    window.setTimeout(focusSearch, 0);
  };
  const onTab = (t: Tab) => {
    dispatch({ type: "tab", tab: t });
    if (t === "sell") window.setTimeout(focusSearch, 0);
  };

  const since = startOfToday();
  const today = useMemo(() => todayFigures(recentSales, currency, since), [recentSales, currency, since]);

  if (session && !session.catalog_ready) return <FirstSync error={session.last_sync_error} />;

  return (
    <div className="till">
      <TillTabs
        tab={tab}
        onTab={onTab}
        heldCount={holds.length}
        currency={currency}
        today={today}
        displayOn={displayOn}
        onToggleDisplay={() => void toggleDisplay()}
        sounds={sounds}
        onToggleSounds={toggleSounds}
      />
      {tab === "sell" && (
        <div className="till-sell">
          <ProductPanel
            products={products}
            page={page}
            filtered={filtered}
            ticket={ticket}
            search={search}
            onSearch={setSearch}
            onSearchKey={onSearchKey}
            searchRef={searchRef}
            category={category}
            onCategory={setCategory}
            view={view}
            onView={setView}
            quickKeys={quick}
            serverUrl={session?.server_url ?? ""}
            onPick={pick}
          />
          <TicketView
            ticket={ticket}
            currency={currency}
            customers={customers}
            customer={customer}
            onCustomer={setCustomer}
            accounts={accounts}
            flash={flash}
            onQty={onQty}
            onLine={onLine}
            onRemove={onRemove}
            onDiscount={onDiscount}
            onHold={onHold}
            onClear={onClear}
            onPay={onPay}
          />
        </div>
      )}
      {tab === "held" && <HeldTab holds={holds} products={products} onResume={(h) => void resume(h)} onDiscard={(h) => void discard(h)} />}
      {tab === "shift" && <ShiftPanel />}
      {weighing && (
        <WeighingDialog
          product={weighing}
          currency={currency}
          onClose={() => {
            dispatch({ type: "weigh", product: null });
            focusSearch();
          }}
          onAdd={(qty) => {
            if (add(weighing, qty, true)) dispatch({ type: "weigh", product: null });
            focusSearch();
          }}
        />
      )}
      {/* One backdrop for the sheet and the panel that follows it: a charge
          swaps what is on it and the dimmed till is not drawn again. */}
      {(sheet || sale) && (
        <div
          className="till-backdrop"
          onMouseDown={(e) => {
            if (e.target === e.currentTarget && sheet && !sale) closeSheet();
          }}
        >
          {sheet && (
            <PaymentSheet
              mode={sheet}
              total={recording && charges.charging ? ticketTotals(charges.charging).total : totals.total}
              roundingStep={roundingStep}
              currency={currency}
              accounts={accounts}
              customer={customer}
              charge={charge}
              recording={recording}
              onClose={closeSheet}
              mobileMoney={mobileMoney}
            />
          )}
          {sale && (
            <SaleDonePanel
              sale={sale}
              printer={printer}
              selectedPhone={customer?.phone ?? null}
              customers={customers}
              businessName={business?.name ?? null}
              countryCode={business?.country_code ?? null}
              onClose={closeDone}
            />
          )}
        </div>
      )}
    </div>
  );
}

export default TillScreen;
