// Waiting helpers and sale records shared by the interface's and the pages' tests.
import { act } from "@testing-library/react";
import type { LocalSale, SaleLine } from "../start/native-types";

// One task turn: promise callbacks and zero-delay timers queued before it have run.
export function nextTurn(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

// `rounds` rounds of promise callbacks only, for code under fake timers.
export async function microtasks(rounds = 20): Promise<void> {
  for (let i = 0; i < rounds; i++) await Promise.resolve();
}

// Lets answers and the renders after them land: `turns` task turns inside act.
export function settle(turns = 1): Promise<void> {
  return act(async () => {
    for (let i = 0; i < turns; i++) await nextTurn();
  });
}

// The same under fake timers, where a task turn never comes.
export function settleMicrotasks(rounds = 20): Promise<void> {
  return act(() => microtasks(rounds));
}

// A queued cash sale of UGX 12,340 with no lines; tests patch what their case is about.
export function localSale(change: Partial<LocalSale> = {}): LocalSale {
  return {
    client_ref: "dsk-1",
    provisional_no: "P-0007",
    receipt_no: null,
    status: "queued",
    error: null,
    money_location_id: "cash",
    money_location_label: "Cash",
    customer_name: null,
    currency: "UGX",
    total_minor: 12340,
    tendered_minor: null,
    change_minor: null,
    lines: [],
    fiscal: null,
    created_at: "2026-01-05T14:03:00Z",
    transaction_id: null,
    returned_at: null,
    return_reason: null,
    rounding_minor: 0,
    ...change,
  };
}

// One line at UGX 1,000; the product id follows the name.
export function saleLine(change: Partial<SaleLine> & { name: string }): SaleLine {
  return {
    product_id: change.name.toLowerCase(),
    qty: 1,
    unit_price_minor: 1000,
    line_total_minor: 1000,
    original_unit_price_minor: null,
    note: null,
    unit: null,
    unit_scale: null,
    ...change,
  };
}
