import { describe, expect, it } from "vitest";
import {
  categoryChoices,
  editorRefusal,
  editorValues,
  kindNote,
  kindOfCategory,
  marginLine,
  newCategoryOffer,
  photoRefusal,
  saveBody,
  thumbUrl,
  unitChoices,
  type CategoryRecord,
} from "./editor-logic";
import { newSource } from "./stock-logic";

const cat = (id: string, name: string, over: Partial<CategoryRecord> = {}): CategoryRecord => ({ id, name, parent_id: null, sort_order: 0, is_active: true, ...over });

describe("the editor", () => {
  it("takes the kind from the category until the user chooses", () => {
    const categories = [cat("c1", "Repairs", { kind: "service" }), cat("c2", "Beauty services", { kind: "goods" })];
    expect(kindOfCategory("repairs", categories)).toBe("service");
    expect(kindOfCategory("Beauty services", categories)).toBe("goods");
    expect(kindOfCategory("Phone SERVICES", categories)).toBe("service");
    expect(kindOfCategory("Groceries", categories)).toBe("goods");
    expect(kindNote("Phone services", "service")).toBe("Set by the category — Phone services is for services. Choose the other if this one is different.");
    expect(kindNote("", "goods")).toBe("Set by the category — pick one. Choose the other if this one is different.");
  });

  it("orders categories by their top level, each child after its parent, names once, then those in use", () => {
    const categories = [
      cat("t2", "Drinks", { sort_order: 2 }),
      cat("t1", "Food", { sort_order: 1 }),
      cat("k2", "Snacks", { parent_id: "t1", sort_order: 2 }),
      cat("k1", "Bread", { parent_id: "t1", sort_order: 1 }),
      cat("off", "Old", { is_active: false }),
      cat("k3", "Under old", { parent_id: "off" }),
      cat("dup", "drinks", { sort_order: 3 }),
    ];
    expect(categoryChoices(categories, ["Household", "food"])).toEqual(["Food", "Bread", "Snacks", "Drinks", "Household"]);
    expect(newCategoryOffer(["Food"], "food")).toBeNull();
    expect(newCategoryOffer(["Food"], "F")).toBeNull();
    expect(newCategoryOffer(["Food"], " Fo ")).toBe("Add “Fo” as a new category");
  });

  it("offers active units by order and name, after just counting", () => {
    const units = [
      { id: "u1", name: "Crate", abbreviation: "cr", sort_order: 2 },
      { id: "u2", name: "Bag", abbreviation: "bag", sort_order: 1 },
      { id: "u3", name: "Sack", abbreviation: "sk", sort_order: 1, is_active: false },
    ];
    expect(unitChoices(units)).toEqual([{ value: "", label: "Just count them" }, { value: "bag", label: "Bag (bag)" }, { value: "cr", label: "Crate (cr)" }]);
    expect(unitChoices(units, "1L bottle").at(-1)).toEqual({ value: "1L bottle", label: "1L bottle" });
    const crates = [{ id: "c24", name: "Crate 24", abbreviation: "c24", sort_order: 0 }, { id: "c6", name: "Crate 6", abbreviation: "c6", sort_order: 0 }];
    expect(unitChoices(crates).map((c) => c.value)).toEqual(["", "c6", "c24"]);
    expect(categoryChoices([cat("a", "Aisle 10"), cat("b", "Aisle 2")], [])).toEqual(["Aisle 2", "Aisle 10"]);
  });

  it("refuses a photo that is not an image or is over 8 MiB, and puts a relative thumbnail behind the API base", () => {
    expect(photoRefusal({ type: "application/pdf", size: 10 })).toBe("Choose an image file.");
    expect(photoRefusal({ type: "image/jpeg", size: 9.45 * 1024 * 1024 })).toBe("That photo is 9.4MB. The limit is 8MB — try a lower camera resolution.");
    expect(photoRefusal({ type: "image/png", size: 8 * 1024 * 1024 })).toBeNull();
    expect(thumbUrl("/products/p1/image?v=1", "http://127.0.0.1:5000/v1/")).toBe("http://127.0.0.1:5000/v1/products/p1/image?v=1");
    expect(thumbUrl("data:image/png;base64,AA", "http://x")).toBe("data:image/png;base64,AA");
  });

  it("writes the margin line, also below cost", () => {
    expect([marginLine(2000, 1500), marginLine(1000, 1200), marginLine(0, 10), marginLine(1000, null)]).toEqual(["25% margin", "Selling below cost — -20% margin", null, null]);
  });

  it("sends a new counted product with its stock source, and a service without stock, barcode or scale", () => {
    const v = { ...editorValues(null, "KES", { category: "Bakery", unitLabel: "" }), name: " Croissant ", price: "180.5", cost: "", stock: "10", reorderAt: "2", barcode: "6160" };
    expect(editorRefusal(v, "KES")).toBeNull();
    const body = saveBody(v, "KES", { isNew: true, uraEnabled: false, source: newSource("opening") });
    expect(body).toEqual({
      name: "Croissant", category_label: "Bakery", kind: "goods", unit_label: "", unit: "each", unit_scale: 1, price_minor: 18050, currency: "KES",
      sku: null, barcode: "6160", track_stock: true, stock_qty: 10, reorder_at: 2, cost_price_minor: null,
      stock_source: { source: "opening", unit_cost_minor: 0, money_location_id: null, supplier_name: null, occurred_at: null },
    });
    const weighed = saveBody({ ...v, unit: "kg", stock: "0" }, "KES", { isNew: true, uraEnabled: true, source: newSource("opening") });
    expect([weighed.unit_scale, "stock_source" in weighed, weighed.efris_commodity_code]).toEqual([1000, false, null]);
    const service = saveBody({ ...v, kind: "service", chargedPer: "hour", unit: "kg" }, "KES", { isNew: true, uraEnabled: false, source: newSource("opening") });
    expect([service.unit, service.unit_scale, service.unit_label, service.barcode, service.track_stock, service.stock_qty, "stock_source" in service]).toEqual(["each", 1, "hour", null, false, 0, false]);
    expect(editorRefusal({ ...v, name: "C" }, "UGX")).toBe("Give the product a name.");
    expect(editorRefusal({ ...v, category: " G " }, "UGX")).toBe("Give the product a category.");
  });

  it("reads price, cost and stock with grouping commas in KES, and refuses text that does not read", () => {
    const v = { ...editorValues(null, "KES", { category: "Bakery", unitLabel: "" }), name: "Bread", price: "1,250.50", cost: "1,000", stock: "1,000", reorderAt: "", barcode: "" };
    expect(editorRefusal(v, "KES")).toBeNull();
    expect(saveBody(v, "KES", { isNew: false, uraEnabled: false, source: null, stockChanged: true })).toMatchObject({ price_minor: 125_050, cost_price_minor: 100_000, stock_qty: 1_000 });
    const amount = "Type the amount in figures, like 1,500,000 or 1500.50.";
    const count = "Type the count as a whole number, like 1,000.";
    expect([
      editorRefusal({ ...v, price: "12,50" }, "KES"),
      editorRefusal({ ...v, cost: "about 900" }, "KES"),
      editorRefusal({ ...v, stock: "1,00" }, "KES"),
      editorRefusal({ ...v, stock: "2.5" }, "KES"),
      editorRefusal({ ...v, reorderAt: "ten" }, "KES"),
      editorRefusal({ ...v, kind: "service", stock: "ten" }, "KES"),
    ]).toEqual([amount, amount, count, count, count, null]);
  });
});
