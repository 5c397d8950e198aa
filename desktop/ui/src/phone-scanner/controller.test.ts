// The controller against the demo server and its scripted phone, with a fake
// till (the till's own phone operations over a ticket), a manual ticker and an
// in-memory local store.
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import {
  forgeScannerEvent,
  joinPhone,
  scannerPairings,
  SHOP_ID,
  startDemoServer,
  type DemoServer,
  type ScriptedPhone,
} from "../../../../tools/demo-server/src/index.js";
import { phoneSell, phoneTicket, phoneUndo } from "../till/phone-ops";
import type { CartLine, HeldSale, Product } from "../till/records";
import { EMPTY_TICKET, lineKeyMaker, type Ticket } from "../till/ticket";
import {
  createScanController,
  PAIRING_KEY,
  phoneMayAct,
  type ScanController,
  type ScanDeps,
  type ScanDevice,
  type ScanEvent,
  type TillOps,
} from "./controller";
import { scannerRequest, type ScannerRequest } from "./scanner-api";

let server: DemoServer;
let token: string;

async function signIn(): Promise<string> {
  const post = (path: string, body: unknown, auth?: string) =>
    fetch(server.url + path, {
      method: "POST",
      headers: { "Content-Type": "application/json", ...(auth ? { Authorization: `Bearer ${auth}` } : {}) },
      body: JSON.stringify(body),
    });
  const res = await post("/auth/login-email", { device_name: "tests", ...server.credentials });
  const t = ((await res.json()) as { access_token: string }).access_token;
  await post("/businesses/active", { business_id: SHOP_ID }, t);
  return t;
}

function catalog(): Product[] {
  return server.state.products
    .filter((p) => p.business_id === SHOP_ID && p.is_active)
    .map((p) => ({
      id: p.id,
      name: p.name,
      category: p.category_name,
      price_minor: p.price_minor,
      currency: p.currency,
      sku: p.sku,
      barcode: p.barcode,
      unit_label: p.unit_label,
      track_stock: p.track_stock,
      available_qty: p.stock_qty,
      image_thumb_url: null,
      unit: p.unit,
      unit_scale: p.unit_scale,
    }));
}

function product(id: string): Product {
  return catalog().find((p) => p.id === id)!;
}

// The till screen as far as phones see it: the real phone operations over a ticket.
function fakeTill() {
  let ticket: Ticket = EMPTY_TICKET;
  const newKey = lineKeyMaker(() => 0);
  const calls: string[] = [];
  const ops: TillOps = {
    sell: (scan) => {
      calls.push(`sell ${scan.barcode}`);
      const out = phoneSell(ticket, catalog(), scan, "UGX", newKey);
      ticket = out.ticket;
      return out.answer;
    },
    undo: (scan) => {
      calls.push(`undo ${scan.barcode}`);
      const out = phoneUndo(ticket, catalog(), scan, "UGX");
      ticket = out.ticket;
      return out.answer;
    },
    ticket: () => phoneTicket(ticket, "UGX"),
  };
  return { ops, calls, lines: () => ticket.lines.map((l) => [l.product.id, l.qty, l.by]) };
}

function fakeNative() {
  const holds: HeldSale[] = [];
  let ids = 0;
  const counts = { syncNow: 0 };
  return {
    holds,
    counts,
    native: {
      products: async () => catalog(),
      holds: async () => holds.map((h) => ({ ...h, lines: h.lines.map((l) => ({ ...l })) })),
      holdSave: async (a: { label: string; customerName: string | null; lines: CartLine[] }) => {
        holds.push({
          id: `h${++ids}`,
          label: a.label,
          customer_name: a.customerName,
          lines: a.lines,
          total_minor: 0,
          currency: "UGX",
          created_at: "",
        });
      },
      holdTake: async (a: { id: string }) => {
        const at = holds.findIndex((h) => h.id === a.id);
        if (at < 0) throw new Error("That ticket is gone.");
        holds.splice(at, 1);
      },
      syncNow: async () => {
        counts.syncNow++;
      },
    },
  };
}

function memoryStore() {
  const map = new Map<string, string>();
  return {
    map,
    getItem: (k: string) => map.get(k) ?? null,
    setItem: (k: string, v: string) => void map.set(k, v),
    removeItem: (k: string) => void map.delete(k),
  };
}

interface Rig {
  scanner: ScanController;
  events: string[];
  native: ReturnType<typeof fakeNative>;
  storage: ReturnType<typeof memoryStore>;
  intervals: Set<unknown>;
}

function rig(
  opts: {
    storage?: ReturnType<typeof memoryStore>;
    native?: ReturnType<typeof fakeNative>;
    // Sits between the controller and the server, for a test that holds a call.
    request?: (direct: ScannerRequest) => ScannerRequest;
  } = {},
): Rig {
  const events: string[] = [];
  const native = opts.native ?? fakeNative();
  const storage = opts.storage ?? memoryStore();
  const intervals = new Set<unknown>();
  let n = 0;
  const deps: ScanDeps = {
    request: (opts.request ?? ((direct) => direct))(
      scannerRequest({ base: () => server.url, token: () => token, fetch: (i, init) => fetch(i, init) }),
    ),
    native: native.native,
    storage,
    // Polls run only when a test ticks, so each step is explicit.
    ticker: {
      setInterval: () => {
        const h = ++n;
        intervals.add(h);
        return h;
      },
      clearInterval: (h) => void intervals.delete(h),
    },
    now: () => Date.parse("2026-12-16T08:00:00Z"),
    navigate: (path) => events.push(`navigate ${path}`),
    chime: () => events.push("chime"),
    fireEvent: (name) => events.push(name),
    baseCurrency: () => "UGX",
  };
  return { scanner: createScanController(deps), events, native, storage, intervals };
}

// Switches the feature on and lets one phone in with the given rights.
async function paired(r: Rig, rights = { can_sell: true, can_stock: true }, name = "Grace"): Promise<ScriptedPhone> {
  await r.scanner.enable();
  const pairing = r.scanner.getState().pairing!;
  const phone = await joinPhone(pairing.join_url, { name });
  await r.scanner.tick();
  expect(await r.scanner.approve(phone.deviceId, rights)).toBeNull();
  return phone;
}

const polls = () => server.log.filter((e) => e.method === "GET" && e.path.startsWith("/v1/pos/scanners/"));
const barcode = (id: string) => product(id).barcode!;

beforeEach(async () => {
  server = await startDemoServer();
  token = await signIn();
});
afterEach(async () => {
  await server.close();
});

describe("pairing lifecycle", () => {
  it("enables, announces a waiting phone once with a chime, and keeps the pairing and cursor across a restart", async () => {
    const storage = memoryStore();
    const first = rig({ storage });
    await first.scanner.enable();
    expect(first.scanner.getState()).toMatchObject({ enabled: true, status: "live", panelOpen: true, error: null });
    expect(first.intervals.size).toBe(1);
    expect(storage.map.get("vek.scan.enabled")).toBe("1");

    const phone = await joinPhone(first.scanner.getState().pairing!.join_url, { name: "Grace" });
    first.scanner.setPanelOpen(false);
    await first.scanner.tick();
    await first.scanner.tick();
    expect(first.events.filter((e) => e === "chime")).toHaveLength(1);
    expect(first.scanner.getState().panelOpen).toBe(true);
    await first.scanner.approve(phone.deviceId, { can_sell: true, can_stock: false });

    const till = fakeTill();
    first.scanner.registerTill(till.ops);
    const sold = await phone.scan(barcode("kla-016"));
    await first.scanner.tick();
    expect((await phone.ackOf(sold)).ok).toBe(true);
    expect(JSON.parse(storage.map.get(PAIRING_KEY)!).cursor).toBe(sold);

    // The window starts again: same pairing, polling after the stored cursor, nothing sold twice.
    const second = rig({ storage, native: first.native });
    const till2 = fakeTill();
    second.scanner.registerTill(till2.ops);
    await second.scanner.resume();
    expect(second.scanner.getState()).toMatchObject({ enabled: true, status: "starting", panelOpen: false });
    expect(second.scanner.getState().pairing!.id).toBe(first.scanner.getState().pairing!.id);
    const next = await phone.scan(barcode("kla-017"));
    await second.scanner.tick();
    expect(polls().at(-1)!.query.after).toBe(String(sold));
    expect(till2.calls).toEqual([`sell ${barcode("kla-017")}`]);
    expect(await phone.ackOf(next)).toMatchObject({ ok: true });
    expect(second.scanner.getState().status).toBe("live");
  });

  it("runs one poll at a time: a tick during a slow poll does nothing", async () => {
    const r = rig();
    await r.scanner.enable();
    const before = polls().length;
    server.faults.set("GET /pos/scanners/:id", { kind: "slow", ms: 300 }, 1);
    await Promise.all([r.scanner.tick(), r.scanner.tick(), r.scanner.tick()]);
    expect(polls().length - before).toBe(1);
    await r.scanner.tick();
    expect(polls().length - before).toBe(2);
  });

  it("makes a new pairing with cursor 0 when the server forgot it", async () => {
    const r = rig();
    const phone = await paired(r);
    r.scanner.registerTill(fakeTill().ops);
    await phone.scan(barcode("kla-016"));
    await r.scanner.tick();
    const old = r.scanner.getState().pairing!.id;
    server.faults.set(`GET /pos/scanners/${old}`, { kind: "status", status: 404, detail: "Pairing not found." }, 1);
    await r.scanner.tick();
    const renewed = r.scanner.getState();
    expect(renewed.pairing!.id).not.toBe(old);
    expect(renewed.devices).toEqual([]);
    await r.scanner.tick();
    expect(polls().at(-1)!.query.after).toBe("0");
  });

  it.each([
    [{ kind: "status", status: 503, detail: "Scanners are resting." } as const, "error", "Scanners are resting."],
    [{ kind: "down" } as const, "offline", null],
  ])("a pairing that cannot be made leaves status %#, and polls do nothing", async (fault, status, error) => {
    server.faults.set("POST /pos/scanners", fault);
    const r = rig();
    await r.scanner.enable();
    const s = r.scanner.getState();
    expect([s.status, s.pairing]).toEqual([status, null]);
    if (error) expect(s.error).toBe(error);
    else expect(s.error).toBeTruthy();
    await r.scanner.tick();
    expect(polls()).toHaveLength(0);
  });

  it("a failed poll only marks the status offline; switching off closes the pairing on the server", async () => {
    const r = rig();
    await r.scanner.enable();
    const id = r.scanner.getState().pairing!.id;
    server.faults.set("GET /pos/scanners/:id", { kind: "status", status: 500, detail: "Oops" }, 1);
    await r.scanner.tick();
    expect(r.scanner.getState()).toMatchObject({ status: "offline", error: "Oops" });
    await r.scanner.tick();
    expect(r.scanner.getState().status).toBe("live");
    await r.scanner.disable();
    expect(r.scanner.getState()).toMatchObject({ enabled: false, status: "off", pairing: null });
    expect(r.storage.map.get("vek.scan.enabled")).toBe("0");
    expect(r.storage.map.has(PAIRING_KEY)).toBe(false);
    expect(r.intervals.size).toBe(0);
    expect(server.log.some((e) => e.method === "POST" && e.path === `/v1/pos/scanners/${id}/close`)).toBe(true);
  });
});

describe("events", () => {
  it("sells and takes back on the open till, and acks every event with the till's answer and the ticket", async () => {
    const r = rig();
    const phone = await paired(r);
    const till = fakeTill();
    r.scanner.registerTill(till.ops);
    const a = await phone.scan(barcode("kla-016"), { qty: 2 });
    const b = await phone.undo(barcode("kla-016"));
    const c = await phone.scan("0000000000000");
    await r.scanner.tick();
    const name = product("kla-016").name;
    expect(await phone.ackOf(a)).toMatchObject({ ok: true, message: `Added 2 × ${name}` });
    expect(await phone.ackOf(b)).toMatchObject({ ok: true, message: `Took back 1 × ${name}` });
    expect(await phone.ackOf(c)).toMatchObject({ ok: false, message: "Not in this till's catalogue" });
    expect(till.lines()).toEqual([["kla-016", 1, "Grace"]]);
    expect((await phone.view()).ticket).toMatchObject({ items: 1, paused: false, currency: "UGX" });
    expect(r.scanner.getState().activity.map((x) => x.text)).toEqual([
      "Not in this till's catalogue",
      `Took back 1 × ${name}`,
      `Added 2 × ${name}`,
    ]);
  });

  it("refuses every phone action while locked, sales while paused, and events a phone of this pairing may not send", async () => {
    const r = rig();
    const phone = await paired(r, { can_sell: true, can_stock: true });
    const till = fakeTill();
    r.scanner.registerTill(till.ops);

    // A locked till takes nothing: sale scans, stock scans and proposals alike.
    r.scanner.setLocked(true);
    const locked = [
      await phone.scan(barcode("kla-016")),
      await phone.scan(barcode("kla-016"), { mode: "stock" }),
      await phone.propose("6001112223334", "Chapati", 1000, { mode: "sell" }),
    ];
    await r.scanner.tick();
    for (const seq of locked) expect(await phone.ackOf(seq)).toMatchObject({ ok: false, message: "The till is locked" });
    expect([r.scanner.getState().tray, r.scanner.getState().proposals]).toEqual([[], []]);

    r.scanner.setLocked(false);
    r.scanner.setPaused(true);
    const paused = await phone.scan(barcode("kla-016"));
    await r.scanner.tick();
    expect(await phone.ackOf(paused)).toMatchObject({ ok: false, message: "The till has paused phones" });
    expect((await phone.view()).ticket).toMatchObject({ paused: true });
    r.scanner.setPaused(false);

    // Forged: a phone name nobody allowed, and a stock scan from a phone without the stock right.
    const pairingId = r.scanner.getState().pairing!.id;
    const stranger = forgeScannerEvent(server.state, pairingId, { device_name: "Mallory", barcode: barcode("kla-016") });
    await r.scanner.setRights(r.scanner.getState().devices[0]!.id, { can_stock: false });
    const noRight = forgeScannerEvent(server.state, pairingId, { device_name: "Grace", barcode: barcode("kla-016"), mode: "stock" });
    await r.scanner.tick();
    for (const seq of [stranger, noRight]) {
      expect(server.state.products.length).toBeGreaterThan(0);
      expect((await r.scanner.getState()).tray).toEqual([]);
      const sent = server.log.filter((e) => e.path.endsWith("/acks")).flatMap((e) => (e.json as { acks: { seq: number }[] }).acks);
      expect(sent.find((x) => x.seq === seq)).toMatchObject({ ok: false, message: "This phone isn't allowed to do that" });
    }
    expect(till.calls).toEqual([]);
    expect(till.lines()).toEqual([]);
  });

  it("refuses a quantity that is not a whole number above 0 from every kind of event, and an order line past what a charge takes", async () => {
    const r = rig();
    const phone = await paired(r);
    const till = fakeTill();
    r.scanner.registerTill(till.ops);
    const soap = barcode("kla-017");
    await phone.scan(soap);
    await phone.scan(soap, { ticket: "Table 4" });
    await r.scanner.tick();
    const pairingId = r.scanner.getState().pairing!.id;
    // A server that lets anything through: the event as stored, then its quantity changed.
    const sent = (fields: Record<string, unknown>, qty: unknown) => {
      const seq = forgeScannerEvent(server.state, pairingId, { device_name: "Grace", barcode: soap, ...fields });
      scannerPairings(server.state).find((p) => p.id === pairingId)!.events.find((e) => e.seq === seq)!.qty = qty as number;
      return seq;
    };
    const refused = [
      sent({}, -3),
      sent({}, 0),
      sent({}, 1.5),
      sent({}, "2"),
      sent({ kind: "undo" }, -1),
      sent({ kind: "undo", ticket: "Table 4" }, -50),
      sent({ ticket: "Table 4" }, 100_000),
      sent({ mode: "stock" }, -2),
      sent({ kind: "new_product", name: "Pens" }, null),
    ];
    await r.scanner.tick();
    const acks = server.log.filter((e) => e.path.endsWith("/acks")).flatMap((e) => (e.json as { acks: { seq: number }[] }).acks);
    for (const seq of refused) {
      expect(acks.find((a) => a.seq === seq)).toMatchObject({ ok: false, message: "That quantity can't be added" });
    }
    expect(till.lines()).toEqual([["kla-017", 1, "Grace"]]);
    expect(r.native.holds.map((h) => h.lines.map((l) => [l.product_id, l.qty]))).toEqual([[["kla-017", 1]]]);
    expect([r.scanner.getState().tray, r.scanner.getState().proposals]).toEqual([[], []]);
  });

  it("will not allow a phone whose name an allowed phone has, until one is renamed", async () => {
    const r = rig();
    const first = await paired(r, { can_sell: true, can_stock: false });
    const second = await joinPhone(r.scanner.getState().pairing!.join_url, { name: "Grace" });
    await r.scanner.tick();
    const approvals = () => server.log.filter((e) => e.path.endsWith(`/devices/${second.deviceId}`)).length;
    expect(await r.scanner.approve(second.deviceId, { can_sell: true, can_stock: true })).toBe(
      "A phone called “Grace” is already allowed. Rename one of them first, so the till can tell them apart.",
    );
    expect(approvals()).toBe(0);
    // Nor can an allowed phone take the other's name.
    const third = await joinPhone(r.scanner.getState().pairing!.join_url, { name: "Musa" });
    await r.scanner.tick();
    expect(await r.scanner.approve(third.deviceId, { can_sell: true, can_stock: true })).toBeNull();
    await r.scanner.rename(third.deviceId, "Grace");
    expect(r.scanner.getState().devices.find((d) => d.id === third.deviceId)!.name).toBe("Musa");

    await r.scanner.rename(first.deviceId, "Grace till 1");
    expect(await r.scanner.approve(second.deviceId, { can_sell: true, can_stock: true })).toBeNull();
  });

  it("acts for a name two allowed phones share only with a right both of them hold", () => {
    const phone = (id: string, can_stock: boolean): ScanDevice => ({
      id,
      name: "Grace",
      status: "approved",
      user_agent: "",
      created_at: "",
      last_seen_at: null,
      event_count: 0,
      can_sell: true,
      can_stock,
    });
    const event = (mode: "sell" | "stock"): ScanEvent => ({
      seq: 1,
      kind: "scan",
      device_name: "Grace",
      barcode: "1",
      qty: 1,
      product: null,
      ticket: null,
      mode,
      at: "",
    });
    const both = [phone("a", true), phone("b", false)];
    expect([phoneMayAct(both, event("sell")), phoneMayAct(both, event("stock"))]).toEqual([true, false]);
    expect(phoneMayAct([phone("a", true)], event("stock"))).toBe(true);
  });

  it("a scan with no till on screen opens the till and is sold once it registers", async () => {
    const r = rig();
    const phone = await paired(r);
    const seq = await phone.scan(barcode("kla-016"));
    await r.scanner.tick();
    expect(r.events).toContain("navigate /till");
    const till = fakeTill();
    r.scanner.registerTill(till.ops);
    await r.scanner.tick();
    expect(await phone.ackOf(seq)).toMatchObject({ ok: true });
    expect(till.lines()).toEqual([["kla-016", 1, "Grace"]]);
  });

  it("puts an order's lines in its held ticket, takes them back, and deletes the ticket with its last unit", async () => {
    const r = rig();
    const phone = await paired(r);
    const sugar = barcode("kla-016");
    const soap = barcode("kla-017");
    await phone.scan(sugar, { ticket: "Table 4" });
    await phone.scan(sugar, { ticket: "Table 4", qty: 2 });
    await phone.scan(soap, { ticket: "Table 4" });
    await r.scanner.tick();
    expect(r.native.holds.map((h) => [h.label, h.customer_name, h.lines])).toEqual([
      [
        "Table 4",
        "Table 4",
        [
          { product_id: "kla-016", qty: 3, unit_price_minor: null, note: null },
          { product_id: "kla-017", qty: 1, unit_price_minor: null, note: null },
        ],
      ],
    ]);
    expect(r.events.filter((e) => e === "vek:holds-changed")).toHaveLength(3);

    const missing = await phone.undo(barcode("kla-018"), { ticket: "Table 4" });
    await phone.undo(sugar, { ticket: "Table 4", qty: 3 });
    const last = await phone.undo(soap, { ticket: "Table 4" });
    await r.scanner.tick();
    expect(await phone.ackOf(missing)).toMatchObject({ ok: false, message: `${product("kla-018").name} isn't on Table 4` });
    expect(await phone.ackOf(last)).toMatchObject({ ok: true, message: `Took back 1 × ${product("kla-017").name}` });
    expect(r.native.holds).toEqual([]);
  });
});

describe("stock tray and proposals", () => {
  it("merges repeated stock scans, receives all with one failure written as name: error", async () => {
    const r = rig();
    const phone = await paired(r);
    const sugar = product("kla-016");
    const soap = product("kla-017");
    await phone.scan(sugar.barcode!, { mode: "stock", qty: 9990 });
    await phone.scan(sugar.barcode!, { mode: "stock", qty: 20 });
    await phone.scan(soap.barcode!, { mode: "stock", qty: 4 });
    const unknown = await phone.scan("5550001112223", { mode: "stock" });
    await r.scanner.tick();
    expect(await phone.ackOf(unknown)).toMatchObject({ ok: false, message: "Not in the catalogue: add it from the phone" });
    expect(r.scanner.getState().tray.map((t) => [t.barcode, t.qty])).toEqual([
      [sugar.barcode, 9999],
      [soap.barcode, 4],
      ["5550001112223", 1],
    ]);
    r.scanner.setTrayQty(r.scanner.getState().tray[0]!.seq, 6);

    server.faults.set("POST /products/kla-016/stock-receipts", { kind: "status", status: 422, detail: "Stock is frozen for counting." }, 1);
    const soapBefore = server.state.products.find((p) => p.id === "kla-017")!.stock_qty;
    const message = await r.scanner.receiveAll("loc-kla-cash", new Map([[r.scanner.getState().tray[1]!.seq, 1500]]));
    expect(message).toBe(`${sugar.name}: Stock is frozen for counting.`);
    expect(server.state.products.find((p) => p.id === "kla-017")!.stock_qty).toBe(soapBefore + 4);
    const receipt = server.log.find((e) => e.path === "/v1/products/kla-017/stock-receipts" && e.status === 201)!;
    expect(receipt.json).toEqual({
      money_location_id: "loc-kla-cash",
      qty: 4,
      unit_cost_minor: 1500,
      note: "Received by phone scan (Grace)",
    });
    expect(r.scanner.getState().tray.map((t) => t.barcode)).toEqual([sugar.barcode, "5550001112223"]);
    expect(r.native.counts.syncNow).toBe(1);
    expect(r.scanner.getState().activity[0]).toMatchObject({ text: `Received 4 × ${soap.name}`, device: "Grace", ok: true });

    expect(await r.scanner.receiveAll("loc-kla-cash", new Map())).toBe("Received 1 line into stock.");
  });

  it("keeps the stock scans that arrive while Receive all is on the wire", async () => {
    // The receipt waits until the test lets it through.
    let letThrough: () => void = () => undefined;
    const held = new Promise<void>((r) => (letThrough = r));
    let reached: () => void = () => undefined;
    const atServer = new Promise<void>((r) => (reached = r));
    const r = rig({
      request: (direct) => async (method, path, body) => {
        if (path.endsWith("/stock-receipts")) {
          reached();
          await held;
        }
        return direct(method, path, body);
      },
    });
    const phone = await paired(r);
    const sugar = product("kla-016");
    await phone.scan(sugar.barcode!, { mode: "stock", qty: 5 });
    await r.scanner.tick();
    const before = server.state.products.find((p) => p.id === "kla-016")!.stock_qty;

    const receiving = r.scanner.receiveAll("loc-kla-cash", new Map());
    await atServer;
    const late = await phone.scan(sugar.barcode!, { mode: "stock", qty: 3 });
    await r.scanner.tick();
    expect(await phone.ackOf(late)).toMatchObject({ ok: true, message: "In the stock tray at the till" });
    letThrough();
    expect(await receiving).toBe("Received 1 line into stock.");

    expect(server.state.products.find((p) => p.id === "kla-016")!.stock_qty).toBe(before + 5);
    expect(r.scanner.getState().tray.map((t) => [t.barcode, t.qty])).toEqual([[sugar.barcode, 3]]);
    expect(r.scanner.getState().activity[0]).toMatchObject({ text: `Received 5 × ${sugar.name}` });
  });

  it("adds a proposed product: a stock proposal is received at once, a sell proposal is sold at the till", async () => {
    const r = rig();
    const phone = await paired(r);
    const till = fakeTill();
    r.scanner.registerTill(till.ops);
    const stockSeq = await phone.propose("6001112223334", "Chapati", 1000, { mode: "stock", qty: 5 });
    await phone.propose("6001112223341", "Rolex", 3000, { mode: "sell", qty: 2 });
    await r.scanner.tick();
    expect(await phone.ackOf(stockSeq)).toMatchObject({ ok: true, message: "Waiting for the cashier to add it" });
    const [stock, sell] = r.scanner.getState().proposals;
    expect(await r.scanner.acceptProposal(stock!.seq, { name: "C", price: "1000", category: "" }, null)).toBe(
      "A name and a price, please.",
    );
    expect(await r.scanner.acceptProposal(stock!.seq, { name: "Chapati", price: "1,000", category: "" }, "loc-kla-cash")).toBeNull();
    const made = server.state.products.find((p) => p.barcode === "6001112223334")!;
    expect([made.name, made.price_minor, made.category_name, made.track_stock, made.stock_qty]).toEqual([
      "Chapati",
      1000,
      "General",
      true,
      5,
    ]);
    expect(await r.scanner.acceptProposal(sell!.seq, { name: "Rolex", price: "3000", category: "Food" }, null)).toBeNull();
    expect(till.lines()).toEqual([[server.state.products.find((p) => p.barcode === "6001112223341")!.id, 2, "Grace"]]);
    expect(r.scanner.getState().proposals).toEqual([]);
    expect(r.scanner.getState().tray).toEqual([]);
  });
});
