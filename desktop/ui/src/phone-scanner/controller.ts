// Phones as scanners: one controller per signed-in main window. It keeps a
// pairing open on the server, fetches what the phones sent once a second, acts
// on it at the till (sales and take-backs through the till's own operations,
// orders into held tickets, stock scans into a tray) and answers every event.
import type { CartLine, CartLineOut, HeldSale, Product } from "../till/records";
import { MAX_LINE_QTY, phoneQtyOk, TEXT_BAD_QTY, type CreatedProduct, type PhoneAnswer, type PhoneScan, type PhoneTicket } from "../till/phone-ops";
import { parseAmount } from "../shared/formats";
import { errorStatus, errorText, type ScannerRequest } from "./scanner-api";

export const POLL_MS = 1_000;
export const ENABLED_KEY = "vek.scan.enabled";
export const PAIRING_KEY = "vek.scan.pairing";
const MAX_QTY = 9999;
const ACTIVITY_LIMIT = 40;
const ACK_BATCH = 100;
// A code renewed by itself comes at most this often: a code that is already
// out of date when it arrives (the clocks disagree) must not start a loop.
export const AUTO_RENEW_GAP_MS = 30_000;

export const TEXT_LOCKED = "The till is locked";
export const TEXT_PAUSED = "The till has paused phones";
export const TEXT_NOT_ALLOWED = "This phone isn't allowed to do that";
export const TEXT_NOT_IN_CATALOGUE = "Not in this till's catalogue";

export type ScanStatus = "off" | "starting" | "live" | "offline" | "error";

export interface Pairing {
  id: string;
  join_url: string;
  join_expires_at: string;
  expires_at: string;
}

export interface ScanDevice {
  id: string;
  name: string;
  status: string;
  user_agent: string;
  created_at: string;
  last_seen_at: string | null;
  event_count: number;
  can_sell: boolean;
  can_stock: boolean;
}

// The catalog product the server matched to a scan.
export interface MatchedProduct {
  id: string;
  name: string;
  price_minor?: number;
  currency?: string;
}

export interface ScanEvent {
  seq: number;
  kind: string;
  device_name: string;
  barcode: string;
  qty: number;
  product: MatchedProduct | null;
  ticket: string | null;
  mode: "sell" | "stock";
  name?: string | null;
  price_major?: number | null;
  at: string;
}

export interface TrayItem {
  seq: number;
  device: string;
  barcode: string;
  qty: number;
  product: MatchedProduct | null;
  at: string;
}

export interface Proposal {
  seq: number;
  device: string;
  barcode: string;
  qty: number;
  name: string;
  price_major: number | null;
  mode: "sell" | "stock";
  at: string;
}

export interface Activity {
  at: string;
  device: string;
  text: string;
  ok: boolean;
}

export interface ScanState {
  enabled: boolean;
  status: ScanStatus;
  error: string | null;
  pairing: Pairing | null;
  devices: ScanDevice[];
  tray: TrayItem[];
  proposals: Proposal[];
  activity: Activity[];
  panelOpen: boolean;
  paused: boolean;
}

export interface Ack {
  seq: number;
  ok: boolean;
  message: string;
}

export interface TicketSummary {
  items: number;
  total_minor: number;
  currency: string;
  lines?: PhoneTicket["lines"];
  paused: boolean;
}

// What the till screen lends while it is on screen.
export interface TillOps {
  sell: (scan: PhoneScan) => PhoneAnswer | Promise<PhoneAnswer>;
  undo: (scan: PhoneScan) => PhoneAnswer | Promise<PhoneAnswer>;
  ticket: () => PhoneTicket;
}

// The local store's held tickets and catalog, as the native commands give them.
export interface ScanNative {
  products: () => Promise<Product[]>;
  holds: () => Promise<HeldSale[]>;
  holdSave: (a: { label: string; customerName: string | null; lines: CartLine[] }) => Promise<unknown>;
  holdTake: (a: { id: string }) => Promise<unknown>;
  syncNow: () => Promise<unknown>;
}

export interface KeyValueStore {
  getItem: (key: string) => string | null;
  setItem: (key: string, value: string) => void;
  removeItem: (key: string) => void;
}

export interface Ticker {
  setInterval: (fn: () => void, ms: number) => unknown;
  clearInterval: (handle: unknown) => void;
}

export interface ScanDeps {
  request: ScannerRequest;
  native: ScanNative;
  storage: KeyValueStore;
  ticker: Ticker;
  now: () => number;
  // The server's time as its answers tell it (absent: this computer's).
  serverNow?: () => number;
  navigate: (path: string) => void;
  // A phone asks to connect.
  chime: () => void;
  fireEvent: (name: string) => void;
  // The business's base currency, for products proposed by phones.
  baseCurrency: () => string | null;
}

export interface ProposalFields {
  name: string;
  price: string;
  category: string;
}

export interface ScanController {
  getState: () => ScanState;
  subscribe: (fn: () => void) => () => void;
  enable: () => Promise<void>;
  disable: () => Promise<void>;
  suspend: () => Promise<void>;
  resume: () => Promise<void>;
  // `auto`: the code ran out on screen; such renewals keep a gap of 30 s.
  renewCode: (auto?: boolean) => Promise<void>;
  // The clock the server's times (the code's expiry, phones' last seen) are read against.
  serverNow: () => number;
  // One poll now (the ticker calls it every second); does nothing while one runs.
  tick: () => Promise<void>;
  setLocked: (locked: boolean) => void;
  setPaused: (paused: boolean) => void;
  setPanelOpen: (open: boolean) => void;
  registerTill: (ops: TillOps) => () => void;
  // Allow and deny answer the error text to show on the phone's card, or null.
  approve: (deviceId: string, rights: { can_sell: boolean; can_stock: boolean }) => Promise<string | null>;
  deny: (deviceId: string) => Promise<string | null>;
  revoke: (deviceId: string) => Promise<void>;
  rename: (deviceId: string, name: string) => Promise<void>;
  setRights: (deviceId: string, rights: { can_sell?: boolean; can_stock?: boolean }) => Promise<void>;
  disconnectAll: () => Promise<void>;
  setTrayQty: (seq: number, qty: number) => void;
  removeTrayItem: (seq: number) => void;
  // Costs per tray item in minor units (null: none typed). Answers the result message.
  receiveAll: (accountId: string, costs: ReadonlyMap<number, number | null>) => Promise<string>;
  // Answers an error text for the proposal's card, or null when it was added.
  acceptProposal: (seq: number, fields: ProposalFields, accountId: string | null) => Promise<string | null>;
  skipProposal: (seq: number) => void;
}

export function initialScanState(): ScanState {
  return {
    enabled: false,
    status: "off",
    error: null,
    pairing: null,
    devices: [],
    tray: [],
    proposals: [],
    activity: [],
    panelOpen: false,
    paused: false,
  };
}

export function clampQty(qty: number): number {
  if (!Number.isFinite(qty)) return 1;
  return Math.min(MAX_QTY, Math.max(1, Math.trunc(qty)));
}

// The right an event needs from the phone that sent it.
function rightFor(event: ScanEvent): "can_sell" | "can_stock" {
  return event.mode === "stock" ? "can_stock" : "can_sell";
}

// Acted on only for a phone of this pairing that is allowed and holds the right;
// the server checks this too, but the till does not trust a forged event. An
// event names its phone only by name, so when phones share one, each of them
// must hold the right.
export function phoneMayAct(devices: readonly ScanDevice[], event: ScanEvent): boolean {
  const right = rightFor(event);
  const named = devices.filter((d) => d.name === event.device_name && d.status === "approved");
  return named.length > 0 && named.every((d) => d[right]);
}

// Two allowed phones with one name could not be told apart.
export function sameNameText(name: string): string {
  return `A phone called “${name}” is already allowed. Rename one of them first, so the till can tell them apart.`;
}

function nameTaken(devices: readonly ScanDevice[], deviceId: string, name: string): boolean {
  return devices.some((d) => d.id !== deviceId && d.status === "approved" && d.name === name);
}

function productName(event: { product: MatchedProduct | null; barcode: string }): string {
  return event.product?.name || event.barcode;
}

function findProduct(products: readonly Product[], id: string | null | undefined, barcode: string): Product | null {
  if (id) {
    const byId = products.find((p) => p.id === id);
    if (byId) return byId;
  }
  const text = barcode.trim().toLowerCase();
  if (text === "") return null;
  return products.find((p) => p.barcode?.toLowerCase() === text || p.sku?.toLowerCase() === text) ?? null;
}

function cartLine(line: CartLineOut): CartLine {
  return { product_id: line.product_id, qty: line.qty, unit_price_minor: line.unit_price_minor ?? null, note: line.note ?? null };
}

function asPairing(v: unknown): Pairing | null {
  if (typeof v !== "object" || v === null) return null;
  const p = v as Record<string, unknown>;
  if (typeof p.id !== "string" || typeof p.join_url !== "string") return null;
  return {
    id: p.id,
    join_url: p.join_url,
    join_expires_at: typeof p.join_expires_at === "string" ? p.join_expires_at : "",
    expires_at: typeof p.expires_at === "string" ? p.expires_at : "",
  };
}

export function createScanController(deps: ScanDeps): ScanController {
  let state = initialScanState();
  const listeners = new Set<() => void>();
  let cursor = 0;
  const announced = new Set<string>();
  let acks: Ack[] = [];
  let waiting: ScanEvent[] = [];
  let locked = false;
  let lastSummary: string | null = null;
  let till: TillOps | null = null;
  let timer: unknown = null;
  let polling = false;
  let lastAutoRenew: number | null = null;
  // A pairing switched off or suspended while a poll ran must not be written back.
  let generation = 0;

  const set = (patch: Partial<ScanState>) => {
    state = { ...state, ...patch };
    for (const fn of [...listeners]) fn();
  };
  const stamp = () => new Date(deps.now()).toISOString();
  const log = (device: string, text: string, ok: boolean) => {
    set({ activity: [{ at: stamp(), device, text, ok }, ...state.activity].slice(0, ACTIVITY_LIMIT) });
  };
  const ack = (seq: number, ok: boolean, message: string) => acks.push({ seq, ok, message });

  const savePairing = () => {
    if (state.pairing) deps.storage.setItem(PAIRING_KEY, JSON.stringify({ pairing: state.pairing, cursor }));
    else deps.storage.removeItem(PAIRING_KEY);
  };

  const startPolling = () => {
    if (timer === null) timer = deps.ticker.setInterval(() => void tick(), POLL_MS);
  };
  const stopPolling = () => {
    if (timer !== null) deps.ticker.clearInterval(timer);
    timer = null;
  };

  const closeOnServer = (pairing: Pairing | null) => {
    if (!pairing) return Promise.resolve();
    return deps.request("POST", `/pos/scanners/${encodeURIComponent(pairing.id)}/close`).then(
      () => undefined,
      () => undefined,
    );
  };

  async function newPairing(): Promise<void> {
    const gen = generation;
    cursor = 0;
    announced.clear();
    try {
      const made = (await deps.request("POST", "/pos/scanners")) as Record<string, unknown>;
      if (gen !== generation) return;
      const pairing = asPairing({ ...made, id: made.pairing_id });
      if (!pairing) throw new Error("The server's answer has no pairing.");
      lastSummary = null;
      set({ status: "live", error: null, pairing, devices: [] });
    } catch (e) {
      if (gen !== generation) return;
      set({ status: errorStatus(e) > 0 ? "error" : "offline", error: errorText(e), pairing: null, devices: [] });
    }
    savePairing();
  }

  async function renewCode(auto = false): Promise<void> {
    if (auto) {
      const at = deps.now();
      if (lastAutoRenew !== null && at - lastAutoRenew < AUTO_RENEW_GAP_MS) return;
      lastAutoRenew = at;
    }
    const pairing = state.pairing;
    if (!pairing) return newPairing();
    const gen = generation;
    try {
      const answer = (await deps.request("POST", `/pos/scanners/${encodeURIComponent(pairing.id)}/join-code`)) as Record<
        string,
        unknown
      >;
      if (gen !== generation || state.pairing?.id !== pairing.id) return;
      set({
        pairing: {
          ...pairing,
          join_url: typeof answer.join_url === "string" ? answer.join_url : pairing.join_url,
          join_expires_at: typeof answer.join_expires_at === "string" ? answer.join_expires_at : pairing.join_expires_at,
        },
      });
      savePairing();
    } catch {
      if (gen === generation) await newPairing();
    }
  }

  async function toOrder(event: ScanEvent, order: string): Promise<Ack> {
    const products = await deps.native.products();
    const product = findProduct(products, event.product?.id, event.barcode);
    if (!product) return { seq: event.seq, ok: false, message: TEXT_NOT_IN_CATALOGUE };
    const held = (await deps.native.holds()).find((h) => h.label === order) ?? null;
    const lines = (held?.lines ?? []).map(cartLine);
    const at = lines.findIndex((l) => l.product_id === product.id && l.unit_price_minor === null && l.note === null);
    let message: string;
    // A held ticket is charged later: it never takes a line the charge would refuse.
    if (event.kind !== "undo" && at >= 0 && lines[at]!.qty + event.qty > MAX_LINE_QTY) {
      return { seq: event.seq, ok: false, message: TEXT_BAD_QTY };
    }
    if (event.kind === "undo") {
      const line = at >= 0 ? lines[at]! : null;
      if (!line) return { seq: event.seq, ok: false, message: `${product.name} isn't on ${order}` };
      const n = Math.min(event.qty, line.qty);
      if (line.qty - n > 0) lines[at] = { ...line, qty: line.qty - n };
      else lines.splice(at, 1);
      message = `Took back ${n} × ${product.name}`;
    } else {
      if (at >= 0) lines[at] = { ...lines[at]!, qty: lines[at]!.qty + event.qty };
      else lines.push({ product_id: product.id, qty: event.qty, unit_price_minor: null, note: null });
      message = `Added ${event.qty} × ${product.name}`;
    }
    if (lines.length > 0) {
      await deps.native.holdSave({ label: order, customerName: held?.customer_name ?? order, lines });
    }
    if (held) await deps.native.holdTake({ id: held.id });
    deps.fireEvent("vek:holds-changed");
    return { seq: event.seq, ok: true, message };
  }

  async function sellOnTill(ops: TillOps, event: ScanEvent): Promise<void> {
    const scan: PhoneScan = { barcode: event.barcode, qty: event.qty, productId: event.product?.id ?? null, by: event.device_name };
    let answer: PhoneAnswer;
    try {
      answer = await (event.kind === "undo" ? ops.undo(scan) : ops.sell(scan));
    } catch (e) {
      answer = { ok: false, message: errorText(e) };
    }
    ack(event.seq, answer.ok, answer.message);
    log(event.device_name, answer.message, answer.ok);
  }

  async function handle(event: ScanEvent): Promise<void> {
    if (!phoneMayAct(state.devices, event)) {
      ack(event.seq, false, TEXT_NOT_ALLOWED);
      return;
    }
    // A locked till takes nothing from phones: no sale, no stock, no proposal.
    if (locked) {
      ack(event.seq, false, TEXT_LOCKED);
      return;
    }
    // The quantity comes from outside: only whole numbers above 0 count.
    if (!phoneQtyOk(event.qty)) {
      ack(event.seq, false, TEXT_BAD_QTY);
      log(event.device_name, `${TEXT_BAD_QTY}: ${String(event.qty)} × ${productName(event)}`, false);
      return;
    }
    if (event.kind === "new_product") {
      const proposal: Proposal = {
        seq: event.seq,
        device: event.device_name,
        barcode: event.barcode,
        qty: clampQty(event.qty),
        name: event.name ?? "",
        price_major: event.price_major ?? null,
        mode: event.mode === "stock" ? "stock" : "sell",
        at: event.at,
      };
      set({ proposals: [...state.proposals, proposal], panelOpen: true });
      ack(event.seq, true, "Waiting for the cashier to add it");
      log(event.device_name, `Proposed a new product: ${proposal.name}`, true);
      return;
    }
    if (event.mode === "stock") {
      if (state.paused) {
        ack(event.seq, false, TEXT_PAUSED);
        return;
      }
      const same = state.tray.find((t) => t.barcode === event.barcode);
      const tray = same
        ? state.tray.map((t) => (t === same ? { ...t, qty: Math.min(MAX_QTY, t.qty + event.qty) } : t))
        : [
            ...state.tray,
            { seq: event.seq, device: event.device_name, barcode: event.barcode, qty: clampQty(event.qty), product: event.product, at: event.at },
          ];
      set({ tray });
      if (event.product) ack(event.seq, true, "In the stock tray at the till");
      else ack(event.seq, false, "Not in the catalogue: add it from the phone");
      log(event.device_name, `Stock in: ${event.qty} × ${productName(event)}`, event.product !== null);
      return;
    }
    if (state.paused) {
      ack(event.seq, false, TEXT_PAUSED);
      return;
    }
    if (event.ticket) {
      let answer: Ack;
      try {
        answer = await toOrder(event, event.ticket);
      } catch (e) {
        answer = { seq: event.seq, ok: false, message: errorText(e) };
      }
      acks.push(answer);
      log(event.device_name, answer.message, answer.ok);
      return;
    }
    if (!till || waiting.length > 0) {
      waiting.push(event);
      if (waiting.length === 1) deps.navigate("/till");
      return;
    }
    await sellOnTill(till, event);
  }

  function summary(): TicketSummary | null {
    if (till) return { ...till.ticket(), paused: state.paused };
    if (state.paused) return { items: 0, total_minor: 0, currency: "", paused: true };
    return null;
  }

  async function sendAcks(pairing: Pairing, gen: number): Promise<void> {
    const ticket = summary();
    const text = JSON.stringify(ticket);
    if (acks.length === 0 && text === lastSummary) return;
    const batch = acks.slice(0, ACK_BATCH);
    acks = acks.slice(batch.length);
    try {
      await deps.request("POST", `/pos/scanners/${encodeURIComponent(pairing.id)}/acks`, { acks: batch, ticket });
      if (gen === generation) lastSummary = text;
    } catch {
      if (gen === generation) acks = [...batch, ...acks];
    }
  }

  async function poll(): Promise<void> {
    const pairing = state.pairing;
    if (!pairing) return;
    const gen = generation;
    let answer: Record<string, unknown>;
    try {
      answer = (await deps.request(
        "GET",
        `/pos/scanners/${encodeURIComponent(pairing.id)}?after=${cursor}`,
      )) as Record<string, unknown>;
    } catch (e) {
      if (gen !== generation) return;
      if (errorStatus(e) === 404) {
        set({ status: "starting", devices: [], pairing: null });
        await newPairing();
      } else {
        set({ status: "offline", error: errorText(e) });
      }
      return;
    }
    if (gen !== generation) return;
    const devices = Array.isArray(answer.devices) ? (answer.devices as ScanDevice[]) : [];
    let asked = false;
    for (const d of devices) {
      if (d.status === "pending" && !announced.has(d.id)) {
        announced.add(d.id);
        asked = true;
      }
    }
    if (asked) deps.chime();
    set({
      devices,
      status: "live",
      error: null,
      ...(asked ? { panelOpen: true } : {}),
      pairing: {
        ...pairing,
        join_expires_at: typeof answer.join_expires_at === "string" ? answer.join_expires_at : pairing.join_expires_at,
        expires_at: typeof answer.expires_at === "string" ? answer.expires_at : pairing.expires_at,
      },
    });
    const events = (Array.isArray(answer.events) ? (answer.events as ScanEvent[]) : [])
      .filter((e) => typeof e.seq === "number" && e.seq > cursor)
      .sort((a, b) => a.seq - b.seq);
    for (const event of events) {
      if (gen !== generation) return;
      await handle(event);
      cursor = event.seq;
    }
    if (events.length > 0) savePairing();
    await sendAcks(state.pairing ?? pairing, gen);
  }

  async function tick(): Promise<void> {
    if (polling) return;
    polling = true;
    try {
      await poll();
    } finally {
      polling = false;
    }
  }

  async function enable(panelOpen = true): Promise<void> {
    deps.storage.setItem(ENABLED_KEY, "1");
    set({ enabled: true, status: "starting", error: null, panelOpen });
    await newPairing();
    startPolling();
  }

  async function disable(): Promise<void> {
    deps.storage.setItem(ENABLED_KEY, "0");
    stopPolling();
    generation++;
    const old = state.pairing;
    waiting = [];
    acks = [];
    set({ enabled: false, status: "off", pairing: null, devices: [], error: null, paused: false });
    deps.storage.removeItem(PAIRING_KEY);
    await closeOnServer(old);
  }

  async function suspend(): Promise<void> {
    stopPolling();
    generation++;
    const old = state.pairing;
    waiting = [];
    acks = [];
    cursor = 0;
    announced.clear();
    lastSummary = null;
    state = initialScanState();
    for (const fn of [...listeners]) fn();
    deps.storage.removeItem(PAIRING_KEY);
    await closeOnServer(old);
  }

  async function resume(): Promise<void> {
    if (deps.storage.getItem(ENABLED_KEY) !== "1" || state.enabled) return;
    let stored: { pairing: Pairing; cursor: number } | null = null;
    try {
      const parsed = JSON.parse(deps.storage.getItem(PAIRING_KEY) ?? "null") as Record<string, unknown> | null;
      const pairing = asPairing(parsed?.pairing);
      if (pairing) stored = { pairing, cursor: typeof parsed?.cursor === "number" ? parsed.cursor : 0 };
    } catch {
      stored = null;
    }
    if (!stored) return enable(false);
    cursor = stored.cursor;
    set({ enabled: true, status: "starting", error: null, pairing: stored.pairing, devices: [], panelOpen: false });
    startPolling();
  }

  function registerTill(ops: TillOps): () => void {
    till = ops;
    const pending = waiting;
    waiting = [];
    void (async () => {
      for (const event of pending) {
        if (till !== ops) {
          waiting.push(event);
          continue;
        }
        if (locked || state.paused) ack(event.seq, false, locked ? TEXT_LOCKED : TEXT_PAUSED);
        else await sellOnTill(ops, event);
      }
    })();
    return () => {
      if (till === ops) till = null;
    };
  }

  const deviceCall = (deviceId: string, body: Record<string, unknown>) => {
    const pairing = state.pairing;
    if (!pairing) return Promise.reject(new Error("No pairing."));
    return deps.request(
      "POST",
      `/pos/scanners/${encodeURIComponent(pairing.id)}/devices/${encodeURIComponent(deviceId)}`,
      body,
    );
  };
  const patchDevice = (deviceId: string, patch: Partial<ScanDevice>) =>
    set({ devices: state.devices.map((d) => (d.id === deviceId ? { ...d, ...patch } : d)) });
  const quietly = (p: Promise<unknown>) => p.then(
    () => undefined,
    () => undefined,
  );

  async function receiveItems(items: readonly TrayItem[], accountId: string, costs: ReadonlyMap<number, number | null>) {
    const failures: string[] = [];
    let received = 0;
    for (const item of items) {
      if (!item.product) continue;
      const name = item.product.name;
      try {
        await deps.request("POST", `/products/${encodeURIComponent(item.product.id)}/stock-receipts`, {
          money_location_id: accountId,
          qty: item.qty,
          unit_cost_minor: costs.get(item.seq) ?? null,
          note: `Received by phone scan (${item.device})`.slice(0, 255),
        });
        received++;
        // Scans merged into the item while the receipt was on the wire stay for the next one.
        set({ tray: state.tray.flatMap((t) => (t.seq !== item.seq ? [t] : t.qty > item.qty ? [{ ...t, qty: t.qty - item.qty }] : [])) });
        log(item.device, `Received ${item.qty} × ${name}`, true);
      } catch (e) {
        failures.push(`${name}: ${errorText(e)}`);
      }
    }
    if (received > 0) await quietly(deps.native.syncNow());
    return { received, failures };
  }

  return {
    getState: () => state,
    subscribe: (fn) => {
      listeners.add(fn);
      return () => {
        listeners.delete(fn);
      };
    },
    enable: () => enable(true),
    disable,
    suspend,
    resume,
    renewCode,
    serverNow: () => (deps.serverNow ?? deps.now)(),
    tick,
    setLocked: (on) => {
      locked = on;
    },
    setPaused: (paused) => set({ paused }),
    setPanelOpen: (panelOpen) => set({ panelOpen }),
    registerTill,
    approve: async (deviceId, rights) => {
      const device = state.devices.find((d) => d.id === deviceId);
      if (device && nameTaken(state.devices, deviceId, device.name)) return sameNameText(device.name);
      try {
        await deviceCall(deviceId, { action: "approve", can_sell: rights.can_sell, can_stock: rights.can_stock });
        patchDevice(deviceId, { status: "approved", ...rights });
        return null;
      } catch (e) {
        return errorText(e);
      }
    },
    deny: async (deviceId) => {
      try {
        await deviceCall(deviceId, { action: "deny" });
        set({ devices: state.devices.filter((d) => d.id !== deviceId) });
        return null;
      } catch (e) {
        return errorText(e);
      }
    },
    revoke: async (deviceId) => {
      await quietly(deviceCall(deviceId, { action: "revoke" }));
      set({ devices: state.devices.filter((d) => d.id !== deviceId) });
    },
    rename: async (deviceId, name) => {
      const text = name.trim().slice(0, 60);
      const device = state.devices.find((d) => d.id === deviceId);
      if (!device || text === "" || text === device.name) return;
      // Another allowed phone's name would let the two share rights.
      if (nameTaken(state.devices, deviceId, text)) return;
      patchDevice(deviceId, { name: text });
      await quietly(deviceCall(deviceId, { action: "update", name: text }));
    },
    setRights: async (deviceId, rights) => {
      patchDevice(deviceId, rights);
      await quietly(deviceCall(deviceId, { action: "update", ...rights }));
    },
    disconnectAll: async () => {
      const devices = state.devices;
      for (const d of devices) {
        if (d.status === "pending") await quietly(deviceCall(d.id, { action: "deny" }));
        else if (d.status === "approved") await quietly(deviceCall(d.id, { action: "revoke" }));
      }
      set({ devices: [] });
    },
    setTrayQty: (seq, qty) => set({ tray: state.tray.map((t) => (t.seq === seq ? { ...t, qty: clampQty(qty) } : t)) }),
    removeTrayItem: (seq) => set({ tray: state.tray.filter((t) => t.seq !== seq) }),
    receiveAll: async (accountId, costs) => {
      const { received, failures } = await receiveItems(state.tray, accountId, costs);
      if (failures.length > 0) return failures.join(" · ");
      return `Received ${received} ${received === 1 ? "line" : "lines"} into stock.`;
    },
    acceptProposal: async (seq, fields, accountId) => {
      const proposal = state.proposals.find((p) => p.seq === seq);
      if (!proposal) return null;
      const name = fields.name.trim();
      const currency = deps.baseCurrency() || "UGX";
      const priceMinor = parseAmount(fields.price.replace(/,/g, ""), currency);
      if (name.length < 2 || priceMinor === null || priceMinor <= 0) return "A name and a price, please.";
      let created: CreatedProduct & { id: string; name?: string | null };
      try {
        created = (await deps.request("POST", "/products", {
          name,
          category_label: fields.category.trim() || "General",
          price_minor: priceMinor,
          currency,
          barcode: proposal.barcode,
          track_stock: proposal.mode === "stock",
          stock_qty: 0,
          reorder_at: 0,
          sale_category_code: "sales",
        })) as CreatedProduct & { id: string };
      } catch (e) {
        return errorText(e);
      }
      const record: CreatedProduct = {
        ...created,
        name: created.name ?? name,
        price_minor: created.price_minor ?? priceMinor,
        currency: created.currency ?? currency,
        barcode: created.barcode ?? proposal.barcode,
      };
      log(proposal.device, `Added ${name} to the catalogue`, true);
      set({ proposals: state.proposals.filter((p) => p.seq !== seq) });
      if (proposal.mode === "stock") {
        const item: TrayItem = {
          seq: proposal.seq,
          device: proposal.device,
          barcode: proposal.barcode,
          qty: proposal.qty,
          product: { id: record.id, name: record.name ?? name, price_minor: record.price_minor ?? priceMinor, currency },
          at: proposal.at,
        };
        set({ tray: [...state.tray, item] });
        if (accountId) await receiveItems([item], accountId, new Map());
        return null;
      }
      await quietly(deps.native.syncNow());
      if (till) {
        const answer = await till.sell({ barcode: proposal.barcode, qty: proposal.qty, created: record, by: proposal.device });
        log(proposal.device, answer.message, answer.ok);
      }
      return null;
    },
    skipProposal: (seq) => set({ proposals: state.proposals.filter((p) => p.seq !== seq) }),
  };
}

// Whole-unit amounts typed for a currency, as the tray's cost fields read them.
export function costMinor(text: string, currency: string): number | null {
  if (text.trim() === "") return null;
  return parseAmount(text, currency);
}


