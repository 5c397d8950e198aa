// "/till" (and "/light/sell"): the selling screen. It works on the local store
// through the native commands: the catalog, customers and accounts come from
// the cache, a finished sale is recorded by `charge` and queued by the native
// side, so the till sells with or without a network.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { afterPaint } from "../shared/after-paint";
import { formatTime, startOfToday } from "../shared/formats";
import { navigate } from "../shared/router";
import { useSession, useSessionData } from "../shared/session";
import { bridge, errorText } from "../start/bridge";
import { ShiftPanel } from "../till-shifts/shift-panel";
import { chargeArgs, chargeRequest } from "./charge-request";
import { HeldTab } from "./components/held-tab";
import { PaymentSheet } from "./components/payment-sheet-view";
import { ProductPanel } from "./components/product-panel";
import { SaleDonePanel } from "./components/sale-done-panel";
import { TicketView, type Flash } from "./components/ticket-view";
import { WeighingDialog } from "./components/weighing-dialog";
import "./components/till.css";
import { displayState } from "./display-state";
import { displayFeed } from "./display-host";
import { DROPPED_MESSAGE, HELD_MESSAGE, heldTabLabel, holdSaveArgs, resumeHeld, type SelectedCustomer } from "./holds";
import type { MobileMoneyApi } from "./mobile-money";
import type { PaymentChoice, SheetMode } from "./payment-sheet";
import { phoneSell, phoneTicket, phoneUndo, type LendToPhones, type PhoneOutcome } from "./phone-ops";
import { quickKeys as rankQuickKeys } from "./quick-keys";
import type { ChargeRequest, Customer, HeldSale, LocalSale, MoneyLocation, Product } from "./records";
import { autoPrintArgs, autoPrints, didntPrintText, type PrinterSettingsView } from "./sale-done";
import { buildSearchIndex, clearsSearchAfterPick, productSearch, resolveScan, splitPrefix } from "./scan-prefix";
import { LineIcon } from "../desktop-shell/components/icons";
import { SOUND_KEY, soundsOn, type SoundName } from "./sounds";
import { addProduct, setLineQty } from "./stock-rules";
import { cartLines, EMPTY_TICKET, lineKeyMaker, removeLine, tillCurrency, ticketTotals, updateLine, type Ticket, type TicketLine } from "./ticket";
import type { PaymentButton } from "./ticket-panel";
import { recentSalesArgs } from "./ticket-panel";
import { play, prepareSounds } from "./till-audio";
import { tillFormats as F } from "./till-formats";
import { addFromQuery, tillKey } from "./till-keys";
import { salesCountText, todayFigures } from "./today";

const VIEW_KEY = "vek.till.view";
const FLASH_MS = 2800;

type Tab = "sell" | "held" | "shift";

function stored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function store(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // the setting lasts for this page only
  }
}

function editable(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  if (!el || !el.tagName) return false;
  return el.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(el.tagName);
}

const list = <T,>(p: Promise<unknown>) => p.then((v) => (Array.isArray(v) ? (v as T[]) : []));

export interface TillScreenProps {
  // The phone-payment calls for the payment sheet (tests hand in their own).
  mobileMoney?: MobileMoneyApi;
  // Where the till lends its sell, undo and ticket to phones paired as scanners
  // while it is on screen (absent: no phones).
  lendToPhones?: LendToPhones;
}

export function TillScreen({ mobileMoney, lendToPhones }: TillScreenProps = {}) {
  const { session } = useSession();
  // The last 30 days, fixed when the screen mounts.
  const recentArgs = useMemo(() => recentSalesArgs(new Date()), []);
  const productsLoaded = useRef(false);
  const [products] = useSessionData<Product[]>(
    () =>
      list<Product>(bridge.products()).then((p) => {
        productsLoaded.current = true;
        return p;
      }),
    [],
  );
  const [accounts] = useSessionData<MoneyLocation[]>(() => list<MoneyLocation>(bridge.moneyLocations()), []);
  const [customers] = useSessionData<Customer[]>(() => list<Customer>(bridge.customers()), []);
  const [printer] = useSessionData<PrinterSettingsView | null>(
    () => bridge.deviceSettingGet({ key: "printer" }).then((v) => (v && typeof v === "object" ? (v as PrinterSettingsView) : null)),
    null,
  );
  const [roundingStep] = useSessionData<number>(() => bridge.cashRounding().then((v) => (typeof v === "number" ? v : 0)), 0);
  const [holds, reloadHolds] = useSessionData<HeldSale[]>(() => list<HeldSale>(bridge.holds()), []);
  const [recentSales, reloadRecent] = useSessionData<LocalSale[]>(() => list<LocalSale>(bridge.recentSales(recentArgs)), []);

  const [tab, setTab] = useState<Tab>("sell");
  const [ticket, setTicketState] = useState<Ticket>(EMPTY_TICKET);
  const ticketRef = useRef(ticket);
  const setTicket = useCallback((t: Ticket) => {
    ticketRef.current = t;
    setTicketState(t);
  }, []);
  const [customer, setCustomer] = useState<SelectedCustomer | null>(null);
  const [search, setSearch] = useState("");
  const [category, setCategory] = useState<string | null>(null);
  const [view, setViewState] = useState<"grid" | "list">(() => (stored(VIEW_KEY) === "list" ? "list" : "grid"));
  const [sounds, setSounds] = useState(() => soundsOn(stored(SOUND_KEY)));
  const [flash, setFlashState] = useState<Flash | null>(null);
  const [sheet, setSheet] = useState<SheetMode | null>(null);
  const [weighing, setWeighing] = useState<Product | null>(null);
  const [sale, setSale] = useState<LocalSale | null>(null);
  const [displayOn, setDisplayOn] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);
  const newKey = useRef(lineKeyMaker()).current;
  const flashTimer = useRef<number | null>(null);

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

  const sound = useCallback((name: SoundName) => play(name, sounds), [sounds]);
  useEffect(() => afterPaint(() => prepareSounds(sounds)), [sounds]);
  const setFlash = useCallback((f: Flash | null) => {
    setFlashState(f);
    if (flashTimer.current !== null) window.clearTimeout(flashTimer.current);
    flashTimer.current = f ? window.setTimeout(() => setFlashState(null), FLASH_MS) : null;
  }, []);
  useEffect(() => () => void (flashTimer.current !== null && window.clearTimeout(flashTimer.current)), []);
  const bad = useCallback((text: string) => setFlash({ text, tone: "bad" }), [setFlash]);
  const focusSearch = () => searchRef.current?.focus();

  // The add rule: weighed products go to the dialog; refusals sound and flash.
  const add = useCallback(
    (product: Product, qty: number, weighed = false): boolean => {
      const result = addProduct(ticketRef.current, product, qty, newKey, { weighed });
      if (result.kind === "weigh") {
        setWeighing(product);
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
    [newKey, sound, bad, setTicket],
  );

  const openSheet = useCallback(
    (mode: SheetMode) => {
      if (ticketRef.current.lines.length === 0) return;
      setSheet(mode);
    },
    [],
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
      if (search !== "") setSearch("");
      else setCategory(null);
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

  const hold = useCallback(async (): Promise<boolean> => {
    const current = ticketRef.current;
    if (current.lines.length === 0) return true;
    try {
      await bridge.holdSave(holdSaveArgs(current, customer));
    } catch (e) {
      bad(errorText(e));
      return false;
    }
    setTicket(EMPTY_TICKET);
    setCustomer(null);
    reloadHolds();
    setFlash({ text: HELD_MESSAGE, tone: "good" });
    return true;
  }, [customer, bad, setFlash, setTicket, reloadHolds]);

  const resume = async (h: HeldSale) => {
    if (ticketRef.current.lines.length > 0 && !(await hold())) return;
    let taken: HeldSale | null;
    try {
      taken = (await bridge.holdTake({ id: h.id })) as HeldSale | null;
    } catch (e) {
      bad(errorText(e));
      return;
    }
    reloadHolds();
    if (!taken) return;
    const back = resumeHeld(taken, products, customers, newKey);
    setTicket(back.ticket);
    setCustomer(back.customer);
    setTab("sell");
    if (back.dropped) bad(DROPPED_MESSAGE);
  };

  const discard = async (h: HeldSale) => {
    try {
      await bridge.holdTake({ id: h.id });
    } catch (e) {
      bad(errorText(e));
    }
    reloadHolds();
  };

  useEffect(() => {
    const changed = () => reloadHolds();
    window.addEventListener("vek:holds-changed", changed);
    return () => window.removeEventListener("vek:holds-changed", changed);
  }, [reloadHolds]);

  // Window-wide keys of the Sell tab; keys the frame took are skipped.
  useEffect(() => {
    if (tab !== "sell" || sheet || weighing || sale) return;
    const onKey = (e: KeyboardEvent) => {
      const key = tillKey(
        { key: e.key, ctrlKey: e.ctrlKey, metaKey: e.metaKey, altKey: e.altKey, defaultPrevented: e.defaultPrevented, inEditable: editable(e.target) },
        ticketRef.current.lines.length > 0,
      );
      if (key.action === "none") return;
      e.preventDefault();
      if (key.action === "focus-search") focusSearch();
      else if (key.action === "hold") void hold();
      else if (key.action === "pay") payFirst();
      else if (key.action === "quick-key") {
        const product = quick[key.index];
        if (product) pick(product);
      } else {
        setSearch((s) => s + key.text);
        focusSearch();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });

  // "?add={id}" once the catalog is in; the address becomes "/till" either way.
  useEffect(() => {
    if (!productsLoaded.current) return;
    const wanted = addFromQuery(window.location.search, products);
    if (!wanted) return;
    if (wanted.product) add(wanted.product, 1);
    navigate(wanted.replaceWith, { replace: true, scroll: false });
    // Only a new catalog is a reason to look again.
  }, [products]);

  // The customer display follows every change of what it shows.
  const businessName = business?.name ?? "";
  useEffect(() => {
    displayFeed().send(displayState({ ticket, currency, business: businessName, sale, formatAmount: F.formatAmount }));
  }, [ticket, currency, businessName, sale]);
  useEffect(() => {
    void displayFeed()
      .exists()
      .then((on) => setDisplayOn(on));
  }, []);
  const toggleDisplay = async () => {
    const feed = displayFeed();
    if (await feed.exists()) await feed.close();
    else await feed.open();
    setDisplayOn(await feed.exists());
  };

  // Phones paired as scanners sell through these while the till is on screen.
  const productsRef = useRef(products);
  productsRef.current = products;
  const currencyRef = useRef(currency);
  currencyRef.current = currency;
  const applyPhone = useRef<(o: PhoneOutcome) => void>(() => undefined);
  applyPhone.current = (o) => {
    if (o.ticket !== ticketRef.current) setTicket(o.ticket);
    if (o.flash) setFlash(o.flash);
    if (o.showSell) setTab("sell");
  };
  useEffect(
    () =>
      lendToPhones?.({
        sell: (scan) => {
          const o = phoneSell(ticketRef.current, productsRef.current, scan, currencyRef.current, newKey);
          applyPhone.current(o);
          return o.answer;
        },
        undo: (scan) => {
          const o = phoneUndo(ticketRef.current, productsRef.current, scan, currencyRef.current);
          applyPhone.current(o);
          return o.answer;
        },
        ticket: () => phoneTicket(ticketRef.current, currencyRef.current),
      }),
    [newKey, lendToPhones],
  );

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
    [setTicket, bad],
  );
  const onLine = useCallback(
    (key: string, change: Partial<Pick<TicketLine, "price" | "note">>) => setTicket(updateLine(ticketRef.current, key, change)),
    [setTicket],
  );
  const onRemove = useCallback((key: string) => setTicket(removeLine(ticketRef.current, key)), [setTicket]);
  const onDiscount = useCallback((pct: number) => setTicket({ ...ticketRef.current, discountPct: pct }), [setTicket]);
  const onHold = useCallback(() => void hold(), [hold]);
  const onClear = useCallback(() => {
    setTicket(EMPTY_TICKET);
    setCustomer(null);
  }, [setTicket]);

  const buildRequest = (choice: PaymentChoice): ChargeRequest => chargeRequest(cartLines(ticketRef.current), choice, customer);
  const charge = (request: ChargeRequest) => bridge.charge(chargeArgs(request)) as Promise<LocalSale>;
  const onCharged = (done: LocalSale, choice: PaymentChoice) => {
    sound("paid");
    setSheet(null);
    setSale(done);
    setTicket(EMPTY_TICKET);
    reloadRecent();
    if (printer && autoPrints(printer)) {
      const type = accounts.find((a) => a.id === choice.location)?.type ?? "";
      bridge
        .printSale(autoPrintArgs(done, type, choice.onAccount, printer, F.formatDateTime))
        .catch((e: unknown) => bad(didntPrintText(errorText(e))));
    }
  };
  const closeSheet = () => {
    setSheet(null);
    focusSearch();
  };
  const closeDone = (seed: string) => {
    setSale(null);
    setCustomer(null);
    setSearch(seed);
    setTab("sell");
    window.setTimeout(focusSearch, 0);
  };

  const since = startOfToday();
  const today = useMemo(() => todayFigures(recentSales, currency, since), [recentSales, currency, since]);

  if (session && !session.catalog_ready) return <FirstSync error={session.last_sync_error} />;

  return (
    <div className="till">
      <nav className="till-tabs" role="tablist">
        {(["sell", "held", "shift"] as const).map((t) => (
          <button
            key={t}
            type="button"
            role="tab"
            aria-selected={tab === t}
            onClick={() => {
              setTab(t);
              if (t === "sell") window.setTimeout(focusSearch, 0);
            }}
          >
            {t === "sell" ? "Sell" : t === "held" ? heldTabLabel(holds.length) : "Shift"}
          </button>
        ))}
        <span className="till-today">
          {"Today "}
          <b>{`${currency} ${F.formatAmount(today.total, currency)}`}</b>
          {" · "}
          {salesCountText(today.count)}
          {today.last && ` · last ${formatTime(today.last)}`}
        </span>
        <button
          type="button"
          className="till-button"
          aria-pressed={displayOn}
          title="A screen facing the customer: their items, the total, their change"
          onClick={() => void toggleDisplay()}
        >
          {displayOn ? "Customer screen on" : "Customer screen"}
        </button>
        <button
          type="button"
          className="till-icon"
          title={sounds ? "Sounds on" : "Sounds off"}
          aria-label={sounds ? "Sounds on" : "Sounds off"}
          onClick={() => {
            store(SOUND_KEY, sounds ? "off" : "on");
            setSounds(!sounds);
          }}
        >
          <LineIcon name={sounds ? "bell" : "bell-off"} />
        </button>
      </nav>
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
            onView={(v) => {
              store(VIEW_KEY, v);
              setViewState(v);
            }}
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
            setWeighing(null);
            focusSearch();
          }}
          onAdd={(qty) => {
            if (add(weighing, qty, true)) setWeighing(null);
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
              total={totals.total}
              roundingStep={roundingStep}
              currency={currency}
              accounts={accounts}
              customer={customer}
              buildRequest={buildRequest}
              charge={charge}
              onCharged={onCharged}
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

function FirstSync({ error }: { error: string | null }) {
  return (
    <div className="till-first">
      <h1>First sync</h1>
      <p>Bringing your products down…</p>
      <p className="till-muted">
        {error
          ? `The server can't be reached yet (${error}). The till opens as soon as the catalog has arrived once.`
          : "This happens once. After it, the till works with or without internet."}
      </p>
      <button type="button" className="till-primary" onClick={() => void bridge.syncNow().catch(() => undefined)}>
        Try now
      </button>
    </div>
  );
}

export default TillScreen;
