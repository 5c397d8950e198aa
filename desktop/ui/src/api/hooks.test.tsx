// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { beforeEach, expect, it } from "vitest";
import { apiRequest } from "./client";
import { useOfflineSyncStatus, usePendingItems } from "./hooks";
import { registerPendingSource, type PendingItem } from "./overlay";
import { freshPage, signIn, type Page } from "./test-support";

let page: Page;
beforeEach(() => {
  page = freshPage();
  signIn("tok");
});

const item = (id: string): PendingItem => ({
  id,
  type: "income",
  amount_minor: 100,
  currency: "UGX",
  money_location_id: "cash",
  category_code: "sales",
  note: null,
  counterparty_name: null,
  occurred_at: "2026-03-03T09:00:00Z",
  status: "queued",
  origin: "pos",
  source: "host",
  lines: [],
});

it("counts the times the pending list got shorter", async () => {
  let items = [item("a"), item("b")];
  let notify = () => {};
  const stop = registerPendingSource({ read: () => items, subscribe: (fn) => ((notify = fn), () => undefined) });
  const { result } = renderHook(() => usePendingItems("tok"));
  await act(async () => {
    await new Promise((r) => setTimeout(r, 0));
  });
  expect(result.current.items).toHaveLength(2);
  items = [item("a")];
  await act(async () => {
    notify();
    await new Promise((r) => setTimeout(r, 0));
  });
  expect(result.current).toMatchObject({ items: [{ id: "a" }], drained: 1 });
  stop();
});

it("shows the queue counts as writes wait", async () => {
  const { result } = renderHook(() => useOfflineSyncStatus());
  page.online.value = false;
  await act(async () => {
    await apiRequest("/customers/c1", { method: "PATCH", body: { name: "Jo" } });
  });
  expect(result.current).toMatchObject({ pendingCount: 1, failedCount: 0 });
});
