// Classes (projects, branches, grants) the entries of each demo business are
// tagged with, the names suggested for each trade, and which seeded entries
// are filed against which class.
import type { TransactionRecord } from "./seed-money.js";

export interface ClassRecord {
  id: string;
  business_id: string;
  name: string;
  description: string | null;
  is_active: boolean;
  created_at: string;
}

// Suggested class names by business type; anything else gets the general list.
export const TRADE_SUGGESTIONS: Record<string, string[]> = {
  retail_shop: ["Main shop", "Second branch", "Wholesale orders", "Online orders"],
  restaurant: ["Dine-in", "Takeaway", "Catering", "Events"],
};
export const GENERAL_SUGGESTIONS = ["Main branch", "Project", "Grant"];

export function seedClasses(shop: string, cafe: string, now: Date): ClassRecord[] {
  const at = now.toISOString();
  const c = (business_id: string, id: string, name: string, description: string | null, is_active = true): ClassRecord => ({
    id, business_id, name, description, is_active, created_at: at,
  });
  return [
    c(shop, "cls-kla-shop", "Main shop", "Sales and costs of the Wandegeya counter"),
    c(shop, "cls-kla-relief", "Relief Mission contract", "Water and jerrycans for the clinic, billed monthly"),
    c(shop, "cls-kla-market", "Market stall", null),
    c(shop, "cls-kla-old", "Old kiosk", "Closed in January", false),
    c(cafe, "cls-nbo-catering", "Catering", "Office and event orders"),
    c(cafe, "cls-nbo-dinein", "Dine-in", null),
  ];
}

// Seeded entries filed against a class.
const TAGS: Record<string, string> = {
  "txn-kla-001": "cls-kla-shop",
  "txn-kla-008": "cls-kla-shop",
  "txn-kla-007": "cls-kla-shop",
  "txn-kla-013": "cls-kla-relief",
  "txn-kla-019": "cls-kla-relief",
  "txn-nbo-004": "cls-nbo-catering",
  "txn-nbo-011": "cls-nbo-catering",
  "txn-nbo-001": "cls-nbo-dinein",
};

export function tagSeededEntries(transactions: TransactionRecord[]): void {
  for (const t of transactions) {
    const tag = TAGS[t.id];
    if (tag) t.class_id = tag;
  }
}
