// "Till & counter": the drafts each section edits, the bodies their saves
// send, the money words and every text the page shows.
import { amountInputText, formatMoneyMinor, wordsForCode, readTypedAmount } from "@web/lib/page-helpers";

export const PATHS = {
  business: "/businesses/current",
  workspace: "/pos/workspace",
  rounding: "/pos/cash-rounding",
  floor: "/pos/service-mode",
  groups: "/pos/modifier-groups",
  stations: "/pos/print-stations",
  codes: "/pos/payment-methods",
  products: "/products?include_inactive=false",
} as const;

export const ROUNDING_STEPS = [0, 50, 100, 500, 1000] as const;

// The business's base currency, else the till's, else UGX.
export const tillCurrency = (base: string | null | undefined, workspace: string | null | undefined) => base || workspace || "UGX";

// A step as the currency writes it: "1,000" for UGX, "0.50" for KES.
const stepText = (step: number, currency: string) => formatMoneyMinor(step, currency).replace(/^\S+ /, "");

export const roundingLabel = (step: number, currency: string) => (step === 0 ? "Exact (no rounding)" : `Nearest ${stepText(step, currency)}`);
export const roundingSaved = (step: number, currency: string) =>
  step === 0 ? "Cash rounding turned off." : `Cash totals now round to the nearest ${currency} ${stepText(step, currency)}.`;

// Each draft item carries a key of its own; `id` is the server's, absent on new ones.
let keys = 0;
export const newKey = () => `k${++keys}`;
const idPart = (id: string | undefined) => (id ? { id } : {});

// ---- Counter mode and floor tables

export interface TableDraft {
  key: string;
  id?: string;
  name: string;
  area: string;
  seats: string;
}
export interface FloorDraft {
  pos_mode: "retail" | "restaurant";
  tables: TableDraft[];
}
interface ServerTable {
  id?: string;
  name?: string | null;
  area?: string | null;
  seats?: number | null;
}
export interface FloorAnswer {
  pos_mode?: string | null;
  tables?: ServerTable[] | null;
}

export function floorOf(a: FloorAnswer | null): FloorDraft {
  return {
    pos_mode: a?.pos_mode === "restaurant" ? "restaurant" : "retail",
    tables: (a?.tables ?? []).map((t) => ({ key: newKey(), ...idPart(t.id), name: t.name ?? "", area: t.area ?? "", seats: t.seats == null ? "" : String(t.seats) })),
  };
}

export const addTable = (f: FloorDraft): FloorDraft => ({
  ...f,
  tables: [...f.tables, { key: newKey(), name: `Table ${f.tables.length + 1}`, area: "Main floor", seats: "4" }],
});

export const seatsField = (typed: string) => typed.replace(/\D/g, "").slice(0, 4);

export function floorBody(f: FloorDraft) {
  return {
    pos_mode: f.pos_mode,
    tables: f.tables
      .filter((t) => t.name.trim() !== "")
      .map((t) => ({ ...idPart(t.id), name: t.name.trim(), area: t.area.trim() || null, seats: t.seats === "" ? null : Number(t.seats) })),
  };
}

// ---- Item modifiers

export interface OptionDraft {
  key: string;
  id?: string;
  name: string;
  // what is typed until the field is left; `price_delta_minor` is what is sent
  priceText: string;
  price_delta_minor: number;
  is_default: boolean;
}
export interface GroupDraft {
  key: string;
  id?: string;
  name: string;
  selection_type: string;
  is_required: boolean;
  max_select: number | null;
  options: OptionDraft[];
  product_ids: string[];
}
interface ServerGroup {
  id?: string;
  name?: string | null;
  selection_type?: string | null;
  is_required?: boolean | null;
  max_select?: number | null;
  options?: Array<{ id?: string; name?: string | null; price_delta_minor?: number | null; is_default?: boolean | null }> | null;
  product_ids?: string[] | null;
}
export interface GroupsAnswer {
  groups?: ServerGroup[] | null;
}

export function groupsOf(a: GroupsAnswer | null, currency: string): GroupDraft[] {
  return (a?.groups ?? []).map((g) => ({
    key: newKey(),
    ...idPart(g.id),
    name: g.name ?? "",
    selection_type: g.selection_type ?? "",
    is_required: g.is_required === true,
    max_select: g.max_select ?? null,
    options: (g.options ?? []).map((o) => option(o.name ?? "", o.price_delta_minor ?? 0, o.is_default === true, currency, o.id)),
    product_ids: g.product_ids ?? [],
  }));
}

function option(name: string, minor: number, isDefault: boolean, currency: string, id?: string): OptionDraft {
  return { key: newKey(), ...idPart(id), name, priceText: amountInputText(minor, currency), price_delta_minor: minor, is_default: isDefault };
}

export const newOption = (currency: string) => option("", 0, false, currency);
export const newGroup = (currency: string): GroupDraft => ({
  key: newKey(), name: "", selection_type: "single", is_required: false, max_select: 1, options: [option("Regular", 0, true, currency)], product_ids: [],
});

// A price change is read when its field is left: a number not below 0, else 0.
export function leavePrice(o: OptionDraft, currency: string): OptionDraft {
  const text = o.priceText.trim();
  const minor = Math.max(0, readTypedAmount(text, currency) ?? 0);
  return { ...o, price_delta_minor: minor, priceText: amountInputText(minor, currency) };
}

export const withSelection = (g: GroupDraft, type: "single" | "multi"): GroupDraft => ({ ...g, selection_type: type, max_select: type === "single" ? 1 : null });

export const toggled = (list: readonly string[], value: string) => (list.includes(value) ? list.filter((v) => v !== value) : [...list, value]);

export function groupsBody(groups: readonly GroupDraft[]) {
  return {
    groups: groups
      .filter((g) => g.name.trim() !== "")
      .map((g) => ({
        ...idPart(g.id),
        name: g.name.trim(),
        selection_type: g.selection_type || "multi",
        is_required: g.is_required,
        max_select: g.max_select,
        options: g.options
          .filter((o) => o.name.trim() !== "")
          .map((o) => ({ ...idPart(o.id), name: o.name.trim(), price_delta_minor: o.price_delta_minor, is_default: o.is_default })),
        product_ids: g.product_ids,
      })),
  };
}

// ---- Kitchen and bar slip stations

export interface StationDraft {
  key: string;
  id?: string;
  name: string;
  categories: string[];
}
export interface StationsAnswer {
  stations?: Array<{ id?: string; name?: string | null; categories?: string[] | null }> | null;
}

export const stationsOf = (a: StationsAnswer | null): StationDraft[] =>
  (a?.stations ?? []).map((s) => ({ key: newKey(), ...idPart(s.id), name: s.name ?? "", categories: s.categories ?? [] }));
export const newStation = (): StationDraft => ({ key: newKey(), name: "", categories: [] });

export function stationsBody(stations: readonly StationDraft[]) {
  return { stations: stations.filter((s) => s.name.trim() !== "").map((s) => ({ ...idPart(s.id), name: s.name.trim(), categories: s.categories })) };
}

export interface ProductRow {
  id: string;
  name: string;
  category_label?: string | null;
  category_name?: string | null;
}

// The product categories, once each, in name order.
export function categoriesOf(products: readonly ProductRow[]): string[] {
  const names = products.map((p) => (p.category_label || p.category_name || "").trim()).filter((c) => c !== "");
  return [...new Set(names)].sort((a, b) => a.localeCompare(b));
}

// ---- Counter merchant codes

export const DEFAULT_NETWORKS = [
  { code: "mtn_momo", label: "MTN Mobile Money" },
  { code: "airtel_money", label: "Airtel Money" },
  { code: "mpesa", label: "M-Pesa" },
  { code: "bank", label: "Bank Transfer" },
] as const;

export interface Network {
  code: string;
  label: string;
}

// The server's networks (codes or {code, label}), else the four known ones.
export function networksOf(answer: unknown): Network[] {
  const list = Array.isArray(answer) ? answer : [];
  const known = (code: string) => DEFAULT_NETWORKS.find((n) => n.code === code)?.label ?? wordsForCode(code);
  const read = list
    .map((n: unknown): Network | null => {
      if (typeof n === "string") return { code: n, label: known(n) };
      const o = n as { code?: unknown; label?: unknown } | null;
      return typeof o?.code === "string" ? { code: o.code, label: typeof o.label === "string" && o.label ? o.label : known(o.code) } : null;
    })
    .filter((n): n is Network => n !== null);
  return read.length > 0 ? read : [...DEFAULT_NETWORKS];
}

export interface CodeDraft {
  key: string;
  id?: string;
  network_code: string;
  account_type: string;
  identifier: string;
  account_name: string;
  label: string;
  instructions: string;
  money_location_id: string;
  qr_image_data: string | null;
  is_active: boolean;
}
interface ServerCode {
  id?: string;
  network_code?: string | null;
  account_type?: string | null;
  identifier?: string | null;
  account_name?: string | null;
  label?: string | null;
  instructions?: string | null;
  money_location_id?: string | null;
  qr_image_data?: string | null;
  is_active?: boolean | null;
}
export interface CodesAnswer {
  methods?: ServerCode[] | null;
  available_networks?: unknown;
}

export const codesOf = (a: CodesAnswer | null): CodeDraft[] =>
  (a?.methods ?? []).map((m) => ({
    key: newKey(),
    ...idPart(m.id),
    network_code: m.network_code ?? "",
    account_type: m.account_type ?? "merchant",
    identifier: m.identifier ?? "",
    account_name: m.account_name ?? "",
    label: m.label ?? "",
    instructions: m.instructions ?? "",
    money_location_id: m.money_location_id ?? "",
    qr_image_data: isImageData(m.qr_image_data) ? m.qr_image_data : null,
    is_active: m.is_active !== false,
  }));

export interface Place {
  id: string;
  label: string;
  type?: string;
}

// A new code: the first network, the business's name, and the first account that is not cash.
export function newCode(networks: readonly Network[], places: readonly Place[], businessName: string): CodeDraft {
  const place = places.find((p) => p.type !== "cash") ?? places[0];
  const network = networks[0]!;
  return {
    key: newKey(), network_code: network.code, account_type: "merchant", identifier: "", account_name: businessName, label: "", instructions: "",
    money_location_id: place?.id ?? "", qr_image_data: null, is_active: true,
  };
}

const orNull = (t: string) => (t.trim() === "" ? null : t.trim());

export function codesBody(codes: readonly CodeDraft[]) {
  return {
    methods: codes
      .filter((c) => c.identifier.trim() !== "" && c.money_location_id !== "")
      .map((c) => ({
        ...idPart(c.id),
        network_code: c.network_code,
        account_type: c.account_type,
        identifier: c.identifier.trim(),
        account_name: orNull(c.account_name),
        label: orNull(c.label),
        instructions: orNull(c.instructions),
        money_location_id: c.money_location_id,
        qr_image_data: c.qr_image_data,
        is_active: c.is_active,
      })),
  };
}

export const QR_MAX_BYTES = 400_000;
export const QR_TYPES = ["image/png", "image/jpeg", "image/gif", "image/webp"] as const;
// Only a picture may be kept and shown as the QR.
export const qrProblem = (file: { size: number; type: string }) =>
  file.size >= QR_MAX_BYTES || !(QR_TYPES as readonly string[]).includes(file.type) ? TEXTS.qrTooBig : null;
export function isImageData(v: unknown): v is string {
  return typeof v === "string" && /^data:image\/(png|jpeg|gif|webp);base64,/.test(v);
}

// The drafts compared by what a save would send.
export const sameAs = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

export const TEXTS = {
  title: "Till & counter",
  detail: "Cash rounding, restaurant tables, item add-ons, kitchen slips, and merchant payment codes.",
  openTill: "Open till",
  performance: "Till performance",
  loading: "Loading…",
  roundingTitle: "Cash rounding",
  roundingDetail: "When your smallest coin cannot make exact change, cash sales round cleanly while Mobile Money and Bank stay exact.",
  roundingWhat: "the cash rounding",
  roundingFailed: "Could not save cash rounding.",
  floorTitle: "Counter mode & floor tables",
  floorDetail: "Switch to Restaurant / Bar mode to show the Tables floor tab on the till.",
  retail: "Shop counter",
  restaurant: "Restaurant / Bar (tables)",
  tableName: "Table name (e.g. Table 1)",
  tableArea: "Area (e.g. Terrace)",
  seats: "Seats",
  remove: "Remove",
  addTable: "+ Add table",
  saveFloor: "Save floor",
  floorSaved: "Counter mode and floor tables saved.",
  floorFailed: "Could not save floor tables.",
  groupsTitle: "Item modifiers & add-ons",
  groupsDetail: "Sizes, flavours or extras asked when an item is rung up.",
  groupName: "Group name (e.g. Size or Extras)",
  pickOne: "Pick one",
  pickSeveral: "Pick several",
  required: "Required before adding to ticket",
  options: (code: string) => `Options & price adjustment (${code})`,
  optionName: "Option (e.g. Extra cheese)",
  optionPrice: "Price change",
  removeOption: "×",
  addOption: "+ Add option",
  appliesTo: "Applies to products",
  newGroup: "+ New modifier group",
  saveGroups: "Save modifiers",
  groupsSaved: "Item modifiers saved.",
  groupsFailed: "Could not save modifiers.",
  stationsTitle: "Kitchen & bar slip stations",
  stationsDetail: "Route order slips by category (e.g. Drinks → Bar, Food → Kitchen).",
  stationName: "Station name (e.g. Kitchen or Bar)",
  addStation: "+ Add slip station",
  saveStations: "Save stations",
  stationsSaved: "Kitchen & bar slip stations saved.",
  stationsFailed: "Could not save print stations.",
  codesTitle: "Counter merchant codes & QR",
  codesDetail: "Shown on the till and customer screen when a customer pays by Mobile Money or Bank.",
  network: "Network",
  landsIn: "Lands in:",
  identifier: "Merchant code or account number",
  accountName: "Account name shown to customer",
  instructions: "Short dial instruction (e.g. Dial *165*3# → Merchant code)",
  uploadQr: "Upload QR",
  replaceQr: "Replace QR",
  qrAlt: "The QR customers scan",
  qrTooBig: "Please choose a QR image under 400KB.",
  addCode: "+ Add merchant code",
  saveCodes: "Save codes",
  codesSaved: "Counter merchant payment codes saved.",
  codesFailed: "Could not save payment codes.",
} as const;
