import { describe, expect, it } from "vitest";
import { importCacheWrites, type NativeProduct } from "./backup-import";
import { countTexts, exportFileName, importedText, sizeText } from "./backup-texts";

describe("backup texts", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1048575, "1024.0 KB"],
    [1048576, "1.00 MB"],
    [5 * 1048576 + 52429, "5.05 MB"],
  ])("size of %d bytes", (n, text) => expect(sizeText(n)).toBe(text));

  const counts = { products: 12, customers: 3, money_locations: 2, sales: 140, held_sales: 0, snapshots: 9, queued_outbox: 0, local_overrides: 0 };
  it.each([
    [{}, null],
    [{ queued_outbox: 1 }, "1 offline change protected in SQL"],
    [{ local_overrides: 2, queued_outbox: 1 }, "3 offline changes protected in SQL"],
  ])("offline count %j", (over, extra) => {
    const base = ["12 products", "3 customers", "140 receipts", "9 page snapshots"];
    expect(countTexts({ ...counts, ...over })).toEqual(extra ? [...base, extra] : base);
  });

  it.each([
    ["/data/backups/acme-shop-live.sql", "acme-shop-2026-03-04.sql"],
    ["C:\\data\\acme-live.sql", "acme-2026-03-04.sql"],
    ["/data/backups/other.sql", "other.sql-2026-03-04.sql"],
    ["", "vek-backup-2026-03-04.sql"],
    [null, "vek-backup-2026-03-04.sql"],
    ["/data/-live.sql", "vek-backup-2026-03-04.sql"],
  ])("export name from %s", (live, name) => {
    // 23:30 on the 4th in UTC, whatever the local zone says.
    expect(exportFileName(live, new Date("2026-03-04T23:30:00Z"))).toBe(name);
  });

  it("names the imported counts", () => {
    expect(importedText({ products: 5, customers: 2, sales: 7, snapshots: 1 })).toBe(
      "Imported 5 products, 2 customers, 7 sales and 1 data snapshots from SQL.",
    );
  });
});

describe("cache entries after an import", () => {
  const product: NativeProduct = {
    id: "p1",
    name: "Sugar",
    category: null,
    price_minor: 4500,
    currency: "UGX",
    sku: null,
    barcode: "123",
    unit_label: "kg",
    track_stock: true,
    available_qty: 7,
    image_thumb_url: "vek://thumb/p1",
    unit: "kg",
    unit_scale: 1000,
  };
  const now = "2026-03-04T10:00:00.000Z";

  it("keeps server snapshots, drops mutations and builds the lists the file lacks", () => {
    const writes = importCacheWrites({
      snapshots: [
        ["/invoices", [1]],
        ["mutation:abc", {}],
      ],
      businessId: null,
      products: [product],
      customers: [{ id: "c1", name: "Ann", phone: null }],
      now,
    });
    expect(writes.map((w) => w.path)).toEqual([
      "/invoices",
      "/products?include_inactive=false",
      "/customers?include_inactive=false",
    ]);
    expect((writes[1]?.data as Record<string, unknown>[])[0]).toMatchObject({
      business_id: "",
      category_label: "General",
      stock_qty: 7,
      available_qty: 7,
      image_full_url: "vek://thumb/p1",
      created_at: now,
    });
    expect((writes[2]?.data as Record<string, unknown>[])[0]).toEqual({
      id: "c1",
      business_id: "",
      name: "Ann",
      phone: null,
      email: null,
      address: null,
      notes: null,
      tin: null,
      is_active: true,
      created_at: now,
      updated_at: now,
    });
  });

  it("builds no list where a snapshot already holds one, or the read failed", () => {
    const writes = importCacheWrites({
      snapshots: [["/products?include_inactive=true", []]],
      businessId: "b1",
      products: [product],
      customers: null,
      now,
    });
    expect(writes.map((w) => w.path)).toEqual(["/products?include_inactive=true"]);
  });
});
