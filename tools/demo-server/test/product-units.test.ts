import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("units of each business, adding one, its refusals, and the default", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/products/units", { token })).body;
    assert.deepEqual(shop.slice(0, 3).map((u: any) => [u.name, u.abbreviation, u.is_default]), [["Piece", "pcs", true], ["Kilogram", "kg", false], ["Bottle", "btl", false]]);
    const cases: Array<[unknown, string]> = [
      [{ name: "", abbreviation: "x" }, "Give the unit a name."],
      [{ name: "Sack", abbreviation: " " }, "Give the unit a short form."],
      [{ name: "Sack", abbreviation: "thirteenchars" }, "Keep the short form to 12 characters."],
      [{ name: "Bottles", abbreviation: "BTL" }, "Another unit already shows as “BTL”."],
    ];
    for (const [body, detail] of cases) {
      const r = await call(s, "POST", "/products/units", { token, key: JSON.stringify(body), body });
      assert.deepEqual([r.status, r.body.detail], [422, detail]);
    }
    const sack = await call(s, "POST", "/products/units", { token, key: "u1", body: { name: "Sack", abbreviation: "sack" } });
    assert.equal(sack.status, 201);
    await call(s, "PATCH", `/products/units/${sack.body.id}`, { token, key: "u2", body: { is_default: true } });
    const after = (await call(s, "GET", "/products/units", { token })).body;
    assert.deepEqual(after.filter((u: any) => u.is_default).map((u: any) => u.name), ["Sack"]);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/products/units", { token })).body;
    assert.deepEqual(cafe.filter((u: any) => u.is_default).map((u: any) => u.abbreviation), ["cup"]);
  }));

test("turning a unit off keeps it listed and the products' short form; the usual set fills the gaps", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const units = (await call(s, "GET", "/products/units", { token })).body;
    const kg = units.find((u: any) => u.abbreviation === "kg");
    const off = await call(s, "DELETE", `/products/units/${kg.id}`, { token, key: "o1" });
    assert.equal(off.body.is_active, false);
    const refused = await call(s, "PATCH", `/products/units/${kg.id}`, { token, key: "o2", body: { is_default: true } });
    assert.equal(refused.body.detail, "Turn the unit on before new products start in it.");
    const products = (await call(s, "GET", "/products", { token })).body;
    assert.equal(products.find((p: any) => p.name === "Sugar, Kakira (loose)").unit, "kg");
    const before = units.length;
    const seeded = await call(s, "POST", "/products/units/seed-defaults", { token, key: "o3", body: {} });
    const now = (await call(s, "GET", "/products/units", { token })).body;
    assert.equal(now.length, before + seeded.body.added);
    assert.ok(now.some((u: any) => u.name === "Metre" && u.abbreviation === "m"));
    // the turned-off kilogram is not added again, nor turned back on
    assert.equal(now.filter((u: any) => u.abbreviation === "kg").length, 1);
    assert.equal(now.find((u: any) => u.abbreviation === "kg").is_active, false);
  }));
