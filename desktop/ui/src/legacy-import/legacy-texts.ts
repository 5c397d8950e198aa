// Texts of the card that brings the older version's till across.

import type { LegacyReport, LegacySummary } from "../start/native-types";

export type { LegacyReport, LegacySummary };

// "1 sale", "2 sales": the noun takes "s" unless the count is exactly 1.
export function counted(n: number, noun: string): string {
  return `${n} ${noun}${n === 1 ? "" : "s"}`;
}

export function offerIntro(s: LegacySummary): string {
  const who = s.signed_in_as ? ` (signed in as ${s.signed_in_as})` : "";
  return `The previous VEK Desktop left this on the computer${who}:`;
}

// The offer's list; the first item's number is shown in bold, so it comes apart.
export interface OfferItems {
  sales: { count: string; rest: string };
  others: string[];
}

export function offerItems(s: LegacySummary): OfferItems {
  const others: string[] = [];
  if (s.queued_other > 0) {
    others.push(`${counted(s.queued_other, "other change")} waiting (customers, stock, drawer)`);
  }
  if (s.held > 0) others.push(counted(s.held, "held ticket"));
  if (s.printer) others.push(`A receipt printer at ${s.printer}`);
  if (s.failed > 0) {
    others.push(`${counted(s.failed, "sale")} the server had refused: these stay in the old file for you to look at`);
  }
  const sales = counted(s.queued_sales, "sale");
  const space = sales.indexOf(" ");
  return {
    sales: { count: sales.slice(0, space), rest: `${sales.slice(space)} still waiting to reach your books` },
    others,
  };
}

export function resultItems(r: LegacyReport): string[] {
  const already = r.already_here !== 0 ? ` (${r.already_here} were already here)` : "";
  const out = [`✓ ${counted(r.sales, "sale")} queued to sync${already}`];
  if (r.other_writes > 0) out.push(`✓ ${counted(r.other_writes, "other change")}: customers, stock, drawer movements`);
  if (r.held > 0) out.push(`✓ ${counted(r.held, "held ticket")}, under Till → Held`);
  if (r.printer) out.push("✓ The receipt printer and the receipt's heading and footer");
  return out;
}

export function resultNote(r: LegacyReport): string {
  const kept = r.renamed_to ? ` The old file is kept as ${r.renamed_to}.` : "";
  return `They go up with the next sync. A sale that had already reached your books comes back as the same sale, never a second one.${kept}`;
}
