// The money page's server calls, all through the web API client.
import { apiRequest, isQueuedOrOffline, queueManualBatch } from "@ui/api";
import { isNoConnection, pageWriteAnswer } from "@web/lib/page-kit/write";
import type { PileEntry } from "./entry";
import type { ArrangementBody, RecordCalls } from "./record";
import { EXPORT_PAGE_SIZE, readSheet, sheetPath, type EditBody, type SheetAnswer, type SheetFilter } from "./sheet";

export function patchTransaction(id: string, body: EditBody): Promise<unknown> {
  // the sheet shows what the server kept: never kept for later
  return pageWriteAnswer(`/transactions/${encodeURIComponent(id)}`, { method: "PATCH", body, queue: "never" });
}

export async function sheetPage(filter: SheetFilter, sort: { key: string; dir: "asc" | "desc" }, page: number): Promise<SheetAnswer> {
  const a = readSheet(await apiRequest(sheetPath(filter, page, sort, EXPORT_PAGE_SIZE)));
  if (!a) throw new Error("No answer came back.");
  return a;
}

export async function addCategory(name: string, direction: "income" | "expense"): Promise<{ code: string; name: string }> {
  const a = await pageWriteAnswer<{ code?: unknown; name?: unknown }>("/businesses/current/categories", { method: "POST", body: { name, direction }, queue: "never" });
  if (typeof a?.code !== "string") throw new Error("No category came back.");
  return { code: a.code, name: typeof a.name === "string" ? a.name : name };
}

// Lists the form reads; a failure gives an empty list or null.
export async function listOrEmpty<T>(path: string): Promise<T[]> {
  try {
    const a = await apiRequest<unknown>(path);
    if (Array.isArray(a)) return a as T[];
    const items = (a as { items?: unknown } | null)?.items;
    return Array.isArray(items) ? (items as T[]) : [];
  } catch {
    return [];
  }
}

export async function orNull<T>(path: string): Promise<T | null> {
  try {
    return await apiRequest<T>(path);
  } catch {
    return null;
  }
}

function wire(e: PileEntry) {
  return {
    type: e.type,
    amount_minor: e.amount_minor,
    currency: e.currency,
    category_code: e.category_code,
    money_location_id: e.money_location_id,
    occurred_at: e.occurred_at,
    note: e.note,
    counterparty_name: e.counterparty_name,
    fx_rate: e.fx_rate ?? null,
    class_id: e.class_id,
  };
}

export function recordCalls(token: string | null): RecordCalls {
  return {
    batch: async (entries) => {
      const a = await pageWriteAnswer<{ transactions?: unknown }>("/transactions/manual/batch", { method: "POST", body: { entries: entries.map(wire) }, queue: "never" });
      return Array.isArray(a?.transactions) ? a.transactions.map(String) : [];
    },
    split: async (id, lines) => {
      await pageWriteAnswer(`/transactions/${encodeURIComponent(id)}/split`, { method: "POST", body: { lines }, queue: "never" });
    },
    createArrangement: async (body: ArrangementBody) => {
      const a = await pageWriteAnswer<{ id?: unknown }>("/installments", { method: "POST", body, queue: "never" });
      if (typeof a?.id !== "string") throw new Error("No arrangement came back.");
      return a.id;
    },
    payArrangement: async (id, body) => {
      const a = await pageWriteAnswer<{ recorded_payment_id?: unknown }>(`/installments/${encodeURIComponent(id)}/payments`, { method: "POST", body, queue: "never" });
      return typeof a?.recorded_payment_id === "string" ? a.recorded_payment_id : null;
    },
    // fetch fails with a TypeError only when nothing reached the server
    offline: (e) => isQueuedOrOffline(e) || isNoConnection(e) || e instanceof TypeError,
    queue: (entries) => void queueManualBatch(token, entries),
  };
}
