// How each demo business's till works and how its receipts look: counter mode
// and floor tables, item add-ons, kitchen and bar slips, the merchant codes
// shown at the counter, and the receipt templates.

export interface FloorTable {
  id: string;
  name: string;
  area: string | null;
  seats: number | null;
}

export interface ModifierOption {
  id: string;
  name: string;
  price_delta_minor: number;
  is_default: boolean;
}

export interface ModifierGroup {
  id: string;
  name: string;
  selection_type: "single" | "multi";
  is_required: boolean;
  max_select: number | null;
  options: ModifierOption[];
  product_ids: string[];
}

export interface PrintStation {
  id: string;
  name: string;
  categories: string[];
}

export interface PaymentMethod {
  id: string;
  network_code: string;
  account_type: string;
  identifier: string;
  account_name: string | null;
  label: string | null;
  instructions: string | null;
  money_location_id: string;
  qr_image_data: string | null;
  is_active: boolean;
}

export interface TillSetup {
  pos_mode: "retail" | "restaurant";
  tables: FloorTable[];
  groups: ModifierGroup[];
  stations: PrintStation[];
  methods: PaymentMethod[];
}

export const PAPERS = ["80mm", "58mm", "a4", "a5"] as const;
export type Paper = (typeof PAPERS)[number];

export interface ReceiptTemplate {
  id: string;
  business_id: string;
  name: string;
  paper: Paper;
  logo: "business" | "none";
  accent_color: string;
  header_text: string | null;
  phone: string | null;
  email: string | null;
  website: string | null;
  footer_text: string | null;
  // null: not chosen yet, which shows the line
  show_phone: boolean | null;
  show_email: boolean | null;
  show_website: boolean | null;
  show_qr: boolean;
  show_customer: boolean;
  show_served_by: boolean;
  show_tax_line: boolean;
  show_brand: boolean;
  is_till_default: boolean;
  is_default: boolean;
}

export interface TillSettingsBook {
  // By business id.
  setups: Record<string, TillSetup>;
  templates: ReceiptTemplate[];
}

export const NETWORKS: Record<string, Array<{ code: string; label: string }>> = {
  UG: [
    { code: "mtn_momo", label: "MTN Mobile Money" },
    { code: "airtel_money", label: "Airtel Money" },
    { code: "bank", label: "Bank Transfer" },
  ],
  KE: [
    { code: "mpesa", label: "M-Pesa" },
    { code: "airtel_money", label: "Airtel Money" },
    { code: "bank", label: "Bank Transfer" },
  ],
};

function template(businessId: string, id: string, name: string, paper: Paper, change: Partial<ReceiptTemplate> = {}): ReceiptTemplate {
  return {
    id, business_id: businessId, name, paper, logo: "business", accent_color: "#17211f", header_text: null, phone: null, email: null, website: null,
    footer_text: null, show_phone: null, show_email: null, show_website: null, show_qr: false, show_customer: true, show_served_by: true,
    show_tax_line: false, show_brand: true, is_till_default: false, is_default: false, ...change,
  };
}

export function seedTillSettings(shopId: string, cafeId: string): TillSettingsBook {
  return {
    setups: {
      [shopId]: {
        pos_mode: "retail",
        tables: [],
        groups: [],
        stations: [],
        methods: [
          {
            id: "pm-kla-0001", network_code: "mtn_momo", account_type: "merchant", identifier: "706543", account_name: "Nakato General Store",
            label: "MTN MoMo Pay", instructions: "Dial *165*3# → Merchant code", money_location_id: "loc-kla-momo", qr_image_data: null, is_active: true,
          },
        ],
      },
      [cafeId]: {
        pos_mode: "restaurant",
        tables: [
          { id: "tbl-nbo-0001", name: "Table 1", area: "Main floor", seats: 4 },
          { id: "tbl-nbo-0002", name: "Table 2", area: "Main floor", seats: 2 },
          { id: "tbl-nbo-0003", name: "Terrace 1", area: "Terrace", seats: 6 },
        ],
        groups: [
          {
            id: "mod-nbo-0001", name: "Size", selection_type: "single", is_required: true, max_select: 1,
            options: [
              { id: "opt-nbo-0001", name: "Regular", price_delta_minor: 0, is_default: true },
              { id: "opt-nbo-0002", name: "Large", price_delta_minor: 5_000, is_default: false },
            ],
            product_ids: ["nbo-002", "nbo-003"],
          },
          {
            id: "mod-nbo-0002", name: "Extras", selection_type: "multi", is_required: false, max_select: null,
            options: [
              { id: "opt-nbo-0003", name: "Extra shot", price_delta_minor: 6_000, is_default: false },
              { id: "opt-nbo-0004", name: "Oat milk", price_delta_minor: 4_000, is_default: false },
            ],
            product_ids: ["nbo-002", "nbo-003"],
          },
        ],
        stations: [
          { id: "pst-nbo-0001", name: "Kitchen", categories: ["Food"] },
          { id: "pst-nbo-0002", name: "Bar", categories: ["Hot drinks", "Cold drinks"] },
        ],
        methods: [
          {
            id: "pm-nbo-0001", network_code: "mpesa", account_type: "till", identifier: "5123456", account_name: "Kahawa Corner Café",
            label: "Lipa na M-Pesa", instructions: "M-Pesa → Lipa na M-Pesa → Buy Goods → Till 5123456", money_location_id: "loc-nbo-mpesa", qr_image_data: null, is_active: true,
          },
        ],
      },
    },
    templates: [
      template(shopId, "tpl-classic", "Classic", "80mm", { is_till_default: true, is_default: true, footer_text: "Thank you. Goods once sold are not returnable after 7 days." }),
      template(shopId, "tpl-compact", "Compact", "58mm", { show_brand: false }),
      template(cafeId, "tpl-classic", "Café slip", "80mm", { is_till_default: true, footer_text: "Asante! Come again." }),
      template(cafeId, "tpl-compact", "Compact", "58mm", { show_brand: false }),
      template(cafeId, "tpl-page", "Full page", "a4", { is_default: true, accent_color: "#7a3e12", show_tax_line: true }),
    ],
  };
}
