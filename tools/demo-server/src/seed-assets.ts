// The fixed-asset register of each demo business: what it owns for the long
// term, and the monthly depreciation already posted against each item.

export interface AssetPosting {
  id: string;
  posted_at: string;
  amount_minor: number;
}

export interface AssetRecord {
  id: string;
  business_id: string;
  name: string;
  category_label: string;
  notes: string | null;
  currency: string;
  acquisition_cost_minor: number;
  salvage_value_minor: number;
  useful_life_months: number;
  // "straight_line", "declining_balance" or "units_of_production".
  depreciation_method: string;
  placed_in_service_at: string;
  is_active: boolean;
  postings: AssetPosting[];
  created_at: string;
}

const DAY = 86_400_000;

interface SeedAsset {
  id: string;
  name: string;
  category: string;
  notes: string | null;
  cost: number;
  salvage: number;
  life: number;
  method: string;
  inServiceDaysAgo: number;
  postedMonths: number;
  active?: boolean;
}

const SHOP: SeedAsset[] = [
  { id: "ast-kla-001", name: "Chest freezer", category: "Equipment", notes: "Bought from Game, Lugogo", cost: 2_400_000, salvage: 200_000, life: 60, method: "straight_line", inServiceDaysAgo: 400, postedMonths: 13 },
  { id: "ast-kla-002", name: "Bajaj Boxer motorcycle", category: "Vehicles", notes: "UFR 214K", cost: 6_500_000, salvage: 1_000_000, life: 48, method: "declining_balance", inServiceDaysAgo: 900, postedMonths: 29 },
  { id: "ast-kla-003", name: "Shop shelving", category: "Furniture & Fixtures", notes: null, cost: 1_800_000, salvage: 0, life: 36, method: "straight_line", inServiceDaysAgo: 1_050, postedMonths: 34 },
  { id: "ast-kla-004", name: "Old cash register", category: "Office Equipment", notes: null, cost: 900_000, salvage: 50_000, life: 36, method: "straight_line", inServiceDaysAgo: 1_500, postedMonths: 36, active: false },
];

const CAFE: SeedAsset[] = [
  { id: "ast-nbo-001", name: "Espresso machine", category: "Equipment", notes: "La Marzocco, serial 44821", cost: 85_000_000, salvage: 5_000_000, life: 60, method: "straight_line", inServiceDaysAgo: 300, postedMonths: 9 },
  { id: "ast-nbo-002", name: "Till laptop", category: "Computers & Tech", notes: null, cost: 9_500_000, salvage: 0, life: 36, method: "straight_line", inServiceDaysAgo: 120, postedMonths: 3 },
];

// One month's depreciation of an asset with `accumulated` already taken: never
// past the salvage value. Without usage figures, units of production runs as
// straight-line in the demo.
export function monthlyDepreciation(a: Pick<AssetRecord, "acquisition_cost_minor" | "salvage_value_minor" | "useful_life_months" | "depreciation_method">, accumulated: number): number {
  const base = a.acquisition_cost_minor - a.salvage_value_minor;
  const left = Math.max(0, base - accumulated);
  const life = Math.max(1, a.useful_life_months);
  const amount = a.depreciation_method === "declining_balance"
    ? Math.round(((a.acquisition_cost_minor - accumulated) * 2) / life)
    : Math.round(base / life);
  return Math.min(left, Math.max(0, amount));
}

function assetRecord(business_id: string, currency: string, s: SeedAsset, now: Date): AssetRecord {
  const start = new Date(now.getTime() - s.inServiceDaysAgo * DAY);
  const record: AssetRecord = {
    id: s.id, business_id, name: s.name, category_label: s.category, notes: s.notes, currency,
    acquisition_cost_minor: s.cost, salvage_value_minor: s.salvage, useful_life_months: s.life,
    depreciation_method: s.method, placed_in_service_at: start.toISOString(), is_active: s.active ?? true,
    postings: [], created_at: start.toISOString(),
  };
  let taken = 0;
  for (let m = 1; m <= s.postedMonths; m++) {
    const amount = monthlyDepreciation(record, taken);
    if (amount <= 0) break;
    taken += amount;
    record.postings.push({ id: `${s.id}-dep-${m}`, posted_at: new Date(start.getTime() + m * 30 * DAY).toISOString(), amount_minor: amount });
  }
  return record;
}

export function seedAssets(shop: string, cafe: string, now: Date): AssetRecord[] {
  return [...SHOP.map((a) => assetRecord(shop, "UGX", a, now)), ...CAFE.map((a) => assetRecord(cafe, "KES", a, now))];
}
