// Each demo business's link to URA EFRIS: whether it is on, the identity the
// business gave, its device key, the till's pause, the fiscalising queue and
// which coded products URA's goods list already holds.
import type { DemoState, Product } from "./state.js";

export const IDENTITY_KEYS = ["tin", "device_no", "taxpayer_id", "longitude", "latitude", "api_url"] as const;
export type IdentityKey = (typeof IDENTITY_KEYS)[number];

export interface EfrisKey {
  readable: boolean;
  problem: string | null;
  thumbprint_sha1: string;
  thumbprint_sha1_compact: string;
  certificate_type_portal: string;
  valid_from_portal: string;
  valid_to_portal: string;
  public_key_b64: string | null;
  key_algorithm: string | null;
  key_bits: number | null;
  subject_cn: string | null;
  valid_to: string;
  warnings: string[];
}

export interface EfrisQueueItem {
  id: string;
  source_type: "pos_sale" | "invoice";
  reference: string;
  status: "pending" | "failed" | "blocked" | "submitted";
  attempts: number;
  last_error: string | null;
}

export interface EfrisLink {
  business_id: string;
  enabled: boolean;
  environment: string;
  endpoint: string;
  is_production: boolean;
  fields: Record<IdentityKey, string>;
  prices_include_tax: boolean;
  default_tax_category: string;
  pos_enabled: boolean;
  pos_paused_at: string | null;
  last_check: { at: string; detail: string } | null;
  key: EfrisKey | null;
  queue: EfrisQueueItem[];
  // product ids already in URA's goods list
  registered: string[];
}

export const TAX_CATEGORIES = [
  { code: "standard", label: "Standard rated (18%)" },
  { code: "zero", label: "Zero rated (0%)" },
  { code: "exempt", label: "Exempt" },
  { code: "deemed", label: "Deemed (18%)" },
];

export const SANDBOX_ENDPOINT = "https://efristest.ura.go.ug/efrisws/ws/taapp/getInformation";

// Commodity codes by product category: a product in one of these is "coded".
export const COMMODITY_CODES: Record<string, string> = {
  Drinks: "50202300",
  Groceries: "50221100",
  "Personal care": "53131600",
  Household: "47131800",
  "Hot drinks": "50201700",
  "Cold drinks": "50202300",
};

export function commodityCode(p: Product): string | null {
  return (p.category_name && COMMODITY_CODES[p.category_name]) || null;
}

const blank = (): Record<IdentityKey, string> => ({ tin: "", device_no: "", taxpayer_id: "", longitude: "", latitude: "", api_url: "" });

export function seedEfris(state: DemoState, shopId: string, cafeId: string): EfrisLink[] {
  const { products, invoices } = state;
  const shop = state.businesses.find((b) => b.id === shopId)!;
  const cafe = state.businesses.find((b) => b.id === cafeId)!;
  const shopInvoices = invoices.filter((i) => i.business_id === shop.id && i.state === "issued");
  const ref = (n: number) => shopInvoices[n]?.invoice_number ?? `INV-${String(n + 1).padStart(4, "0")}`;
  const drinks = products.filter((p) => p.business_id === shop.id && p.is_active && p.category_name === "Drinks").map((p) => p.id);
  const item = (id: string, source_type: EfrisQueueItem["source_type"], reference: string, status: EfrisQueueItem["status"], attempts: number, last_error: string | null) => ({
    id, source_type, reference, status, attempts, last_error,
  });
  return [
    {
      business_id: shop.id,
      enabled: true,
      environment: "Sandbox",
      endpoint: SANDBOX_ENDPOINT,
      is_production: false,
      fields: { ...blank(), tin: "1000023516", device_no: "1000023516_02", longitude: "32.5699", latitude: "0.3350" },
      prices_include_tax: true,
      default_tax_category: "standard",
      pos_enabled: true,
      pos_paused_at: null,
      last_check: null,
      key: null,
      queue: [
        item("efq-kla-0001", "invoice", ref(0), "submitted", 1, null),
        item("efq-kla-0002", "invoice", ref(1), "submitted", 1, null),
        item("efq-kla-0003", "pos_sale", `${shop.receipt_prefix}-000118`, "failed", 2, "No device key is stored."),
        item("efq-kla-0004", "invoice", ref(2), "blocked", 3, "Line 'Paraffin' has no commodity code."),
      ],
      registered: drinks,
    },
    {
      business_id: cafe.id,
      enabled: false,
      environment: "Sandbox",
      endpoint: SANDBOX_ENDPOINT,
      is_production: false,
      fields: blank(),
      prices_include_tax: true,
      default_tax_category: "standard",
      pos_enabled: true,
      pos_paused_at: null,
      last_check: null,
      key: null,
      queue: [],
      registered: [],
    },
  ];
}
