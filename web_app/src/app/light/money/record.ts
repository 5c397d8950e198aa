// Recording what the entry form holds: the pile and the new entries in one
// batch (or an arrangement with its first payments, after the pile), then the
// category split of each new entry. The server calls come in, so the order of
// the steps and their texts are tested without a page.
import { errorText, NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import { CHECKS, RESULTS, splitLinesFor, splitOutcome, type PileEntry } from "./entry";
import type { TxType } from "./sheet";

export interface ArrangementBody {
  direction: TxType;
  counterparty_name: string;
  category_code: string;
  expected_total_minor: number;
  currency: string;
  due_at: string | null;
  class_id: string | null;
  note: string | null;
}

export interface RecordCalls {
  batch: (entries: PileEntry[]) => Promise<string[]>;
  split: (id: string, lines: Array<{ category_code: string; amount_minor: number }>) => Promise<void>;
  createArrangement: (body: ArrangementBody) => Promise<string>;
  payArrangement: (id: string, body: { amount_minor: number; money_location_id: string; occurred_at: string; note: string | null }) => Promise<string | null>;
  // true when the failure means no connection (the client's own queue item, if any, is dropped)
  offline: (e: unknown) => boolean;
  // keeps the entries on this device as one batch
  queue: (entries: PileEntry[]) => void;
}

export interface RecordInput {
  pile: PileEntry[];
  // the form's entries, one per account share (empty when the amount is 0)
  entries: PileEntry[];
  categoryLines: Array<{ category_code: string; amount_minor: number }> | null;
  amount: number;
  arrangement: ArrangementInput | null;
}

// What the form says of the arrangement itself: known even when no first
// payment is typed (and so no entry is made).
export interface ArrangementInput {
  total: number;
  dueAt: string | null;
  terms: Pick<PileEntry, "type" | "counterparty_name" | "category_code" | "currency" | "class_id" | "note">;
}

export type RecordOutcome =
  | { kind: "saved"; notice: string }
  | { kind: "queued"; notice: string }
  | { kind: "partly"; notice: string }
  | { kind: "failed"; error: string };

async function splitEach(calls: RecordCalls, ids: readonly string[], entries: readonly PileEntry[], input: RecordInput, result: string): Promise<string> {
  const lines = input.categoryLines;
  if (!lines || input.amount <= 0 || ids.length === 0) return result;
  const refusals: string[] = [];
  for (let i = 0; i < ids.length; i++) {
    const share = splitLinesFor(entries[i]?.amount_minor ?? 0, lines, input.amount);
    if (share.length < 2) continue;
    try {
      await calls.split(ids[i]!, share);
    } catch (e) {
      refusals.push(errorText(e, ""));
    }
  }
  return splitOutcome(result, lines.length, refusals, ids.length);
}

export async function recordEntries(calls: RecordCalls, input: RecordInput): Promise<RecordOutcome> {
  let saved = false;
  try {
    if (input.arrangement) {
      const terms = input.arrangement.terms;
      const direction: TxType = terms.type === "expense" ? "expense" : "income";
      const form = input.entries;
      if (input.arrangement.total <= 0) return { kind: "failed", error: CHECKS.agreedTotal };
      const who = terms.counterparty_name?.trim() ?? "";
      if (!who) return { kind: "failed", error: direction === "income" ? CHECKS.whoPays : CHECKS.whoYouPay };
      // the pile goes first, on its own, so it is never dropped
      let pileResult = "";
      if (input.pile.length > 0) {
        await calls.batch(input.pile);
        saved = true;
        pileResult = `${RESULTS.recorded(input.pile.length)} `;
      }
      const id = await calls.createArrangement({
        direction,
        counterparty_name: who,
        category_code: terms.category_code ?? "",
        expected_total_minor: input.arrangement.total,
        currency: terms.currency,
        due_at: input.arrangement.dueAt,
        class_id: terms.class_id,
        note: terms.note,
      });
      saved = true;
      const paid = form.filter((e) => e.amount_minor > 0);
      const ids: string[] = [];
      for (const e of paid) {
        const got = await calls.payArrangement(id, { amount_minor: e.amount_minor, money_location_id: e.money_location_id ?? "", occurred_at: e.occurred_at ?? "", note: e.note });
        if (!got) return { kind: "partly", notice: `${pileResult}${CHECKS.noPaymentId}` };
        ids.push(got);
      }
      const result = paid.length > 0 ? RESULTS.arrangementPaid : RESULTS.arrangementOnly;
      return { kind: "saved", notice: pileResult + (await splitEach(calls, ids, paid, input, result)) };
    }
    const all = [...input.pile, ...input.entries];
    if (all.length === 0) return { kind: "failed", error: CHECKS.amount };
    let ids: string[];
    try {
      ids = await calls.batch(all);
    } catch (e) {
      if (input.categoryLines === null && calls.offline(e)) {
        calls.queue(all);
        return { kind: "queued", notice: RESULTS.savedHere(all.length) };
      }
      throw e;
    }
    saved = true;
    const fresh = ids.slice(input.pile.length);
    return { kind: "saved", notice: await splitEach(calls, fresh, input.entries, input, RESULTS.recorded(all.length)) };
  } catch (e) {
    const message = calls.offline(e) ? NEEDS_CONNECTION : errorText(e, RESULTS.failed);
    return saved ? { kind: "partly", notice: RESULTS.partly(message) } : { kind: "failed", error: message };
  }
}
