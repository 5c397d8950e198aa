// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { readCachedApiData, writeCachedApiData } from "./cache";
import { apiRequest } from "./client";
import { connectNativeMirror } from "./native";
import { overlayPendingMoney, pendingItems } from "./overlay";
import { queueManualBatch, queueOfflineSale } from "./page-queue";
import { readOfflineSyncQueue } from "./queue";
import { remapProvisionalId } from "./remap";
import { freshPage, signIn, type Page } from "./test-support";

let page: Page;
beforeEach(() => {
  page = freshPage();
  signIn("tok");
});

describe("fresh answers with queued writes laid over", () => {
  it("shows a queued product edit and a queued new product in a fresh product list", async () => {
    page.online.value = false;
    writeCachedApiData("tok", "/products", [{ id: "p1", name: "Tea", price_minor: 100 }]);
    await apiRequest("/products/p1", { method: "PATCH", body: { price_minor: 150 } });
    const made = await apiRequest<{ id: string }>("/products", { method: "POST", body: { name: "Sugar" } });
    page.online.value = true;
    page.server.handler = () => ({ status: 200, json: [{ id: "p1", name: "Tea", price_minor: 100 }] });
    const fresh = await apiRequest("/products");
    expect(fresh).toMatchObject([{ id: made.id, name: "Sugar" }, { id: "p1", price_minor: 150 }]);
    expect(readCachedApiData("tok", "/products")).toMatchObject([{ id: made.id }, { id: "p1", price_minor: 150 }]);
  });

  it("lists unsent manual entries first in a fresh transactions answer, noted as not sent", async () => {
    queueManualBatch("tok", [
      { type: "expense", amount_minor: 700, currency: "UGX", category_code: "rent", money_location_id: "cash", occurred_at: null, note: "Rent", counterparty_name: null, class_id: null },
    ]);
    page.server.handler = () => ({ status: 200, json: [{ id: "t1", note: "old" }] });
    const answer = await apiRequest("/transactions?limit=50");
    expect(answer).toMatchObject([
      { source_type: "pending_local", type: "expense", amount_minor: 700, note: "Rent (not sent yet)", review_status: "confirmed" },
      { id: "t1" },
    ]);
    // the cache holds the server's list; the pending entries are laid over on the way out
    expect(readCachedApiData("tok", "/transactions?limit=50")).toEqual([{ id: "t1", note: "old" }]);
  });

  it("reduces stock-tracked products by the till sales the native side has not sent yet", async () => {
    let sales = [
      { id: 1, client_ref: "s1", amount_minor: 3000, currency: "UGX", money_location_id: "cash", note: null, customer_name: null, created_at: "2026-03-03T09:00:00Z", status: "queued", lines: [{ product_id: "p1", qty: 2 }] },
    ];
    const listeners: Array<() => void> = [];
    const invoked: string[] = [];
    connectNativeMirror({
      invoke: async (cmd) => {
        invoked.push(cmd);
        return cmd === "pending_money" ? sales : null;
      },
      listen: (_event, fn) => {
        listeners.push(() => fn(null));
        return () => undefined;
      },
    });
    await new Promise((r) => setTimeout(r, 0));
    const products = [{ id: "p1", track_stock: true, stock_qty: 5, available_qty: 5 }, { id: "p2", track_stock: false, stock_qty: 0 }];
    expect(overlayPendingMoney("tok", "/products?include_inactive=false", products)).toMatchObject([
      { id: "p1", stock_qty: 3, available_qty: 3 },
      { id: "p2", stock_qty: 0 },
    ]);
    expect(overlayPendingMoney("tok", "/businesses/balances", { locations: [{ id: "cash", currency: "UGX", balance_minor: 100 }] })).toEqual({
      locations: [{ id: "cash", currency: "UGX", balance_minor: 3100 }],
    });
    sales = [];
    for (const l of listeners) l();
    await new Promise((r) => setTimeout(r, 0));
    expect(pendingItems("tok")).toEqual([]);
    expect(invoked.filter((c) => c === "pending_money")).toHaveLength(2);
  });

  it("counts an offline till sale by payment leg with its lines priced exactly", () => {
    writeCachedApiData("tok", "/products?include_inactive=false", [{ id: "p1", name: "Rice", track_stock: true, stock_qty: 10, available_qty: 10 }]);
    const sale = queueOfflineSale("tok", {
      currency: "UGX",
      money_location_id: "cash",
      lines: [
        { product_id: "p1", name: "Rice", qty: 3, unit_price_minor: 1005 },
        { name: "Bag", qty: 1, unit_price_minor: 200 },
      ],
    });
    expect(sale).toMatchObject({ receipt_number: "OFF-100000", total_minor: 3215, transaction_id: expect.stringMatching(/^offline-sale-/) });
    expect(readOfflineSyncQueue()).toMatchObject([
      { label: "POS sale", path: "/pos/sales", body: { money_location_id: "cash", customer_name: null, lines: [{ product_id: "p1", qty: 3 }, { name: "Bag", qty: 1 }] } },
    ]);
    expect(readCachedApiData("tok", "/products?include_inactive=false")).toMatchObject([{ stock_qty: 7, available_qty: 7 }]);
    expect(pendingItems("tok")).toMatchObject([{ amount_minor: 3215, note: "Till sale — Rice ×3, Bag ×1", origin: "pos", status: "queued" }]);
  });
});

describe("remapping a provisional id", () => {
  it("keeps the cached thumbnail while the new record's photo upload still waits", async () => {
    page.online.value = false;
    writeCachedApiData("tok", "/products", []);
    const p = await apiRequest<{ id: string }>("/products", { method: "POST", body: { name: "Tea" } });
    const form = new FormData();
    form.append("file", new File([new Uint8Array([1, 2, 3])], "tea.jpg", { type: "image/jpeg" }));
    const withPhoto = await apiRequest<{ image_thumb_url: string }>(`/products/${p.id}/image`, { method: "POST", body: form });
    expect(withPhoto.image_thumb_url).toBe("data:image/jpeg;base64,AQID");
    remapProvisionalId("tok", p.id, "p9", { id: "p9", name: "Tea", image_thumb_url: null, image_url: null });
    expect(readCachedApiData("tok", "/products")).toMatchObject([{ id: "p9", image_thumb_url: "data:image/jpeg;base64,AQID" }]);
    expect(readOfflineSyncQueue().map((i) => i.path)).toEqual(["/products", "/products/p9/image"]);
  });

  it("replaces the id in queued paths and nested bodies and in every cached list", () => {
    writeCachedApiData("tok", "/invoices", { items: [{ id: "local-cust-1x" }] });
    writeCachedApiData("tok", "/customers", [{ id: "local-cust-1x", name: "Jo" }]);
    localStorage.setItem(
      "vek:offline-sync-queue",
      JSON.stringify([
        { id: "queue-a", path: "/customers/local-cust-1x", method: "PATCH", body: { deep: [{ ref: "local-cust-1x" }] }, status: "pending", owner: "u1:b1" },
      ]),
    );
    remapProvisionalId("tok", "local-cust-1x", "c7", null);
    expect(readOfflineSyncQueue()[0]).toMatchObject({ path: "/customers/c7", body: { deep: [{ ref: "c7" }] } });
    expect(readCachedApiData("tok", "/customers")).toEqual([{ id: "c7", name: "Jo" }]);
    expect(readCachedApiData("tok", "/invoices")).toEqual({ items: [{ id: "c7" }] });
  });
});
