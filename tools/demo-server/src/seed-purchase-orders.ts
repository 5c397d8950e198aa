// What each demo business has ordered from its suppliers: orders at every
// step, from a draft to one received and billed. Suppliers and bills are the
// bill book's; product lines point at the catalog.

export interface PurchaseOrderLine {
  id: string;
  description: string;
  quantity: number;
  quantity_received: number;
  unit_price_minor: number;
  line_total_minor: number;
  product_id: string | null;
}

export interface PurchaseOrderRecord {
  id: string;
  business_id: string;
  po_number: string;
  supplier_id: string | null;
  supplier_name: string | null;
  status: string;
  currency: string;
  total_minor: number;
  created_at: string;
  expected_delivery_at: string | null;
  approved_at: string | null;
  delivery_location: string | null;
  note: string | null;
  linked_bill_id: string | null;
  lines: PurchaseOrderLine[];
}

export interface PurchaseOrderBook {
  orders: PurchaseOrderRecord[];
}

const DAY = 86_400_000;

// quantity × price in minor units on the decimal digits, rounded half away from zero.
export function lineTotal(quantity: number, priceMinor: number): number {
  const plain = String(Math.abs(quantity));
  const text = plain.includes("e") ? Math.abs(quantity).toFixed(9) : plain;
  const [whole, frac = ""] = text.split(".");
  const scale = 10n ** BigInt(frac.length);
  const product = BigInt(whole! + frac) * BigInt(Math.abs(priceMinor));
  let units = product / scale;
  if ((product % scale) * 2n >= scale) units += 1n;
  return (quantity < 0) !== (priceMinor < 0) && units !== 0n ? -Number(units) : Number(units);
}

type SeedLine = [description: string, quantity: number, received: number, price: number, productId: string | null];

interface SeedOrder {
  n: number;
  supplier: [id: string, name: string] | null;
  status: string;
  writtenDaysAgo: number;
  deliverInDays: number | null;
  note: string | null;
  bill: string | null;
  lines: SeedLine[];
}

const SHOP: SeedOrder[] = [
  {
    n: 1, supplier: ["sup-kla-001", "Mukwano Industries"], status: "sent", writtenDaysAgo: 4, deliverInDays: 2, note: null, bill: null,
    lines: [["Cooking oil, Mukwano 1L", 5, 0, 7_200, "kla-006"], ["Bar soap, Mukwano 1kg", 12, 0, 5_800, "kla-026"]],
  },
  {
    n: 2, supplier: ["sup-kla-002", "Bidco"], status: "partially_received", writtenDaysAgo: 9, deliverInDays: -1, note: "Rest promised for Friday", bill: null,
    lines: [["Blue Band 500g", 10, 6, 7_500, "kla-008"], ["Cooking oil, Fortune 3L", 4, 4, 20_000, "kla-007"]],
  },
  {
    n: 3, supplier: ["sup-kla-003", "Kakira Sugar depot"], status: "draft", writtenDaysAgo: 1, deliverInDays: null, note: "Two bags", bill: null,
    lines: [["Sugar, Kakira (loose)", 100, 0, 4_000, "kla-001"]],
  },
  {
    n: 4, supplier: ["sup-kla-001", "Mukwano Industries"], status: "received", writtenDaysAgo: 15, deliverInDays: -10, note: null, bill: null,
    lines: [["Soap, Geisha 175g", 24, 24, 2_800, "kla-022"]],
  },
  {
    n: 5, supplier: ["sup-kla-002", "Bidco"], status: "closed", writtenDaysAgo: 30, deliverInDays: -27, note: null, bill: "bil-kla-002",
    lines: [["Cooking oil, Fortune 3L", 10, 10, 21_000, "kla-007"]],
  },
  {
    n: 6, supplier: null, status: "approved", writtenDaysAgo: 2, deliverInDays: 5, note: "Whoever has them cheapest", bill: null,
    lines: [["Candles, pack of 6", 10, 0, 2_200, "kla-030"], ["Matches, Kasuku (10 boxes)", 10, 0, 1_200, "kla-029"]],
  },
];

const CAFE: SeedOrder[] = [
  {
    n: 1, supplier: ["sup-nbo-001", "Dormans Coffee"], status: "sent", writtenDaysAgo: 3, deliverInDays: 1, note: "House roast, medium grind for the filter", bill: null,
    lines: [["Coffee beans, house roast", 12.5, 0, 145_000, "nbo-019"]],
  },
  {
    n: 2, supplier: ["sup-nbo-002", "Brookside"], status: "draft", writtenDaysAgo: 0, deliverInDays: null, note: null, bill: null,
    lines: [["Milk, whole 1L", 60, 0, 6_500, null]],
  },
  {
    n: 3, supplier: ["sup-nbo-002", "Brookside"], status: "received", writtenDaysAgo: 6, deliverInDays: -4, note: null, bill: null,
    lines: [["Milk, whole 1L", 90, 90, 6_500, null]],
  },
];

function order(business_id: string, prefix: string, currency: string, location: string, s: SeedOrder, now: Date): PurchaseOrderRecord {
  const id = `po-${prefix}-${String(s.n).padStart(3, "0")}`;
  const written = new Date(now.getTime() - s.writtenDaysAgo * DAY);
  const lines = s.lines.map(([description, quantity, received, price, product], i) => ({
    id: `${id}-l${i + 1}`, description, quantity, quantity_received: received, unit_price_minor: price,
    line_total_minor: lineTotal(quantity, price), product_id: product,
  }));
  return {
    id, business_id, po_number: `PO-${String(s.n).padStart(4, "0")}`,
    supplier_id: s.supplier?.[0] ?? null, supplier_name: s.supplier?.[1] ?? null,
    status: s.status, currency, total_minor: lines.reduce((t, l) => t + l.line_total_minor, 0),
    created_at: written.toISOString(),
    expected_delivery_at: s.deliverInDays === null ? null : new Date(now.getTime() + s.deliverInDays * DAY).toISOString(),
    approved_at: s.status === "draft" ? null : new Date(written.getTime() + 3_600_000).toISOString(),
    delivery_location: location, note: s.note, linked_bill_id: s.bill, lines,
  };
}

export function seedPurchaseOrders(shop: string, cafe: string, now: Date): PurchaseOrderBook {
  return {
    orders: [
      ...SHOP.map((s) => order(shop, "kla", "UGX", "Shop, Nakasero Market", s, now)),
      ...CAFE.map((s) => order(cafe, "nbo", "KES", "Café, Moi Avenue", s, now)),
    ],
  };
}
