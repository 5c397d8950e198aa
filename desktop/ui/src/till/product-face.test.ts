import { describe, expect, it } from "vitest";
import { faceInk, imageAddress, productInitials, productTint } from "./product-face";
import { quickKeys } from "./quick-keys";
import { product, sale, saleLine } from "./test-fixtures";

describe("productInitials", () => {
  it.each([
    ["Fresh Milk", "FM"],
    ["soap", "SO"],
    ["Coca-Cola 500ml", "CC"],
    ["  (x)  ", "X"],
    ["ñandú azul", "ÑA"],
    ["", ""],
  ])("%s", (name, initials) => {
    expect(productInitials(name)).toBe(initials);
  });
});

describe("productTint", () => {
  it("hashes the category, else the name, into one of eight tints", () => {
    // "A" = 65 → 65 mod 8 = 1; "AB" = 65 × 31 + 66 = 2081 → 1.
    expect(productTint({ name: "zzz", category: "A" })).toBe("#c0913f");
    expect(productTint({ name: "AB", category: null })).toBe("#c0913f");
    // h wraps as an unsigned 32-bit value over a long name
    const long = "x".repeat(40);
    let h = 0;
    for (const c of long) h = Number((BigInt(h) * 31n + BigInt(c.charCodeAt(0))) % 2n ** 32n);
    const tints = ["#1b6d64", "#c0913f", "#2f5d4c", "#b4664f", "#5b6b67", "#0e7368", "#8f6427", "#6b4f7a"];
    expect(productTint({ name: long, category: "" })).toBe(tints[h % 8]);
  });
});

describe("imageAddress", () => {
  it.each([
    ["data:image/png;base64,xx", "data:image/png;base64,xx"],
    ["blob:vek://localhost/1", "blob:vek://localhost/1"],
    ["https://cdn.example/x.png", "https://cdn.example/x.png"],
    ["/media/x.png", "https://srv.example/media/x.png"],
    [null, null],
  ])("%s", (url, out) => {
    expect(imageAddress(url, "https://srv.example/")).toBe(out);
  });
});

describe("quickKeys", () => {
  const catalog = "abcdefghijk".split("").map((id) => product({ id }));
  const sold = (lines: [string, number][], returned = false) =>
    sale({ returned_at: returned ? "2026-01-02T00:00:00Z" : null, lines: lines.map(([id, qty]) => saleLine({ name: id, product_id: id, qty })) });

  it("ranks by quantity sold, skipping returns and products no longer sold", () => {
    const sales = [sold([["c", 2], ["gone", 50]]), sold([["b", 5]]), sold([["c", 4]]), sold([["a", 100]], true)];
    expect(quickKeys(catalog, sales).map((p) => p.id)).toEqual(["c", "b"]);
  });

  it("falls back to the first nine products", () => {
    expect(quickKeys(catalog, []).map((p) => p.id)).toEqual("abcdefghi".split(""));
  });
});

describe("the initials' colour", () => {
  it.each([
    ["#1b6d64", "#fff"],
    ["#c0913f", "#1f1a14"],
    ["#b4664f", "#fff"],
    ["#6b4f7a", "#fff"],
  ])("on %s is %s", (tint, ink) => {
    expect(faceInk(tint)).toBe(ink);
  });
});
