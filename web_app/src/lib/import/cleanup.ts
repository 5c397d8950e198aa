// The wizard's client-side clean-up of one staged row: whitespace, casing,
// Excel artefacts, phone and e-mail forms, and currency codes.
import { plural } from "@web/lib/page-kit/count-text";

export type Normalized = Record<string, unknown>;

const NAME_FIELDS = new Set([
  "name", "full_name", "customer_name", "supplier_name", "counterparty_name", "contact_person",
  "category_label", "money_location_label", "role_title", "department",
]);
const CODE_FIELDS = new Set(["sku", "barcode", "bill_number", "tax_id"]);

function titleCase(text: string): string {
  return text.toLowerCase().replace(/(^|[ \-/(&.])(\p{L})/gu, (_, gap: string, c: string) => gap + c.toUpperCase());
}

function fixCasing(text: string): string | null {
  const letters = text.match(/\p{L}/gu) ?? [];
  if (letters.length < 3) return null;
  const word = letters.join("");
  if (word !== word.toUpperCase() && word !== word.toLowerCase()) return null;
  const fixed = titleCase(text);
  return fixed === text ? null : fixed;
}

export interface CleanResult {
  normalized: Normalized;
  fixes: string[]; // each fix once
}

export function cleanRow(row: Normalized, currency: string): CleanResult {
  const out: Normalized = { ...row };
  const fixes = new Set<string>();
  for (const [key, value] of Object.entries(row)) {
    if (typeof value !== "string") continue;
    let v = value;
    const spaced = v.replace(/\s+/g, " ").trim();
    if (spaced !== v) {
      v = spaced;
      fixes.add("Extra spaces removed");
    }
    if (NAME_FIELDS.has(key)) {
      const cased = fixCasing(v);
      if (cased !== null) {
        v = cased;
        fixes.add("Casing fixed");
      }
    }
    if (CODE_FIELDS.has(key) && /^\d+\.0$/.test(v)) {
      v = v.slice(0, -2);
      fixes.add("Excel “.0” artifact removed");
    }
    if (key === "phone") {
      const bare = v.replace(/[\s\-().]/g, "");
      if (/^\+?\d{6,15}$/.test(bare) && bare !== v) {
        v = bare;
        fixes.add("Phone formatting cleaned");
      }
    }
    if (key === "email" && v !== v.toLowerCase()) {
      v = v.toLowerCase();
      fixes.add("Email lowercased");
    }
    if (key === "currency" && v !== v.toUpperCase()) {
      v = v.toUpperCase();
      fixes.add("Currency code uppercased");
    }
    out[key] = v;
  }
  if ("currency" in out && (out.currency === null || (typeof out.currency === "string" && out.currency.trim() === ""))) {
    out.currency = currency;
    fixes.add(`Blank currency → ${currency}`);
  }
  return { normalized: out, fixes: [...fixes] };
}

// "Cleaned {n} rows: {fix} ({count}) · …".
export function cleanSummary(results: ReadonlyArray<CleanResult>): string {
  const changed = results.filter((r) => r.fixes.length > 0);
  if (changed.length === 0) return "Nothing to clean — your data is already tidy. ✨";
  const counts = new Map<string, number>();
  for (const r of changed) for (const fix of r.fixes) counts.set(fix, (counts.get(fix) ?? 0) + 1);
  return `Cleaned ${plural(changed.length, "row")}: ${[...counts].map(([fix, n]) => `${fix} (${n})`).join(" · ")}`;
}
