// The demo's catalogue set-up: the categories products are filed under (groups
// and one level of subcategories) and the counting units they show, for both
// businesses. Names match the products' `category_name` so the pages agree.

export const CATEGORY_ICONS = ["📦", "🍞", "🥤", "🍽️", "👕", "💊", "🔧", "✨", "🧴", "📱", "🚚", "⚙️", "🏠", "🌾", "🪑"] as const;
export type CategoryKind = "goods" | "service";

export interface ProductCategory {
  id: string;
  business_id: string;
  name: string;
  parent_id: string | null;
  sort_order: number;
  is_active: boolean;
  is_default: boolean;
  kind: CategoryKind;
  icon_emoji: string;
}

export interface ProductUnit {
  id: string;
  business_id: string;
  name: string;
  abbreviation: string;
  sort_order: number;
  is_active: boolean;
  is_default: boolean;
}

export interface ProductSetup {
  categories: ProductCategory[];
  units: ProductUnit[];
}

// [name, icon, kind, subcategories (name, on?)]
type GroupRow = [string, string, CategoryKind, Array<[string, boolean?]>];

const SHOP_GROUPS: GroupRow[] = [
  ["Groceries", "🌾", "goods", [["Flour and grains"], ["Cooking oil"], ["Dairy and eggs"]]],
  ["Bakery", "🍞", "goods", []],
  ["Drinks", "🥤", "goods", [["Sodas"], ["Water"], ["Juice"], ["Alcohol", false]]],
  ["Personal care", "🧴", "goods", []],
  ["Household", "🏠", "goods", [["Cleaning"], ["Fuel and light"]]],
  ["Stationery", "📦", "goods", []],
  ["Airtime", "📱", "service", []],
  ["Services", "🔧", "service", []],
  ["Hardware", "⚙️", "goods", []],
];

const CAFE_GROUPS: GroupRow[] = [
  ["Hot drinks", "🥤", "goods", [["Coffee"], ["Tea"]]],
  ["Cold drinks", "🥤", "goods", []],
  ["Food", "🍽️", "goods", [["Breakfast"], ["Lunch"]]],
  ["Bakery", "🍞", "goods", []],
  ["Retail", "📦", "goods", []],
  ["Catering", "🚚", "service", []],
];

function categories(businessId: string, prefix: string, rows: GroupRow[], off: string[], defaultName: string): ProductCategory[] {
  const out: ProductCategory[] = [];
  rows.forEach(([name, icon, kind, subs], i) => {
    const id = `pcat-${prefix}-${String(i + 1).padStart(2, "0")}`;
    out.push({ id, business_id: businessId, name, parent_id: null, sort_order: i, is_active: !off.includes(name), is_default: name === defaultName, kind, icon_emoji: icon });
    subs.forEach(([sub, on], j) => {
      out.push({
        id: `${id}-${j + 1}`, business_id: businessId, name: sub, parent_id: id, sort_order: j,
        is_active: on !== false && !off.includes(name), is_default: false, kind, icon_emoji: icon,
      });
    });
  });
  return out;
}

// The usual set "Add the usual ones" brings back: [name, short form].
export const USUAL_UNITS: ReadonlyArray<[string, string]> = [
  ["Piece", "pcs"], ["Kilogram", "kg"], ["Gram", "g"], ["Litre", "l"], ["Crate", "crate"], ["Box", "box"],
  ["Pack", "pack"], ["Dozen", "dz"], ["Metre", "m"], ["Plate", "plate"], ["Bottle", "btl"], ["Bag", "bag"],
];

function units(businessId: string, prefix: string, rows: Array<[string, string, boolean?]>, defaultName: string): ProductUnit[] {
  return rows.map(([name, abbreviation, on], i) => ({
    id: `unit-${prefix}-${String(i + 1).padStart(2, "0")}`, business_id: businessId, name, abbreviation,
    sort_order: i, is_active: on !== false, is_default: name === defaultName,
  }));
}

export function seedProductSetup(shopId: string, cafeId: string): ProductSetup {
  return {
    categories: [
      ...categories(shopId, "kla", SHOP_GROUPS, ["Hardware"], "Groceries"),
      ...categories(cafeId, "nbo", CAFE_GROUPS, [], "Hot drinks"),
    ],
    units: [
      ...units(shopId, "kla", [["Piece", "pcs"], ["Kilogram", "kg"], ["Bottle", "btl"], ["Crate", "crate"], ["Pack", "pack"], ["Tray", "tray"], ["Litre", "l"], ["Dozen", "dz", false]], "Piece"),
      ...units(cafeId, "nbo", [["Cup", "cup"], ["Plate", "plate"], ["Piece", "pcs"], ["Glass", "glass"], ["Bottle", "btl"], ["Kilogram", "kg"]], "Cup"),
    ],
  };
}
