import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("categories of each business: groups with subcategories, a default, and one off", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/products/categories", { token })).body;
    const drinks = shop.find((c: any) => c.name === "Drinks");
    assert.deepEqual([drinks.parent_id, drinks.kind, drinks.icon_emoji], [null, "goods", "🥤"]);
    assert.deepEqual(shop.filter((c: any) => c.parent_id === drinks.id).map((c: any) => [c.name, c.is_active]), [
      ["Sodas", true], ["Water", true], ["Juice", true], ["Alcohol", false],
    ]);
    assert.deepEqual(shop.filter((c: any) => c.is_default).map((c: any) => c.name), ["Groceries"]);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/products/categories", { token })).body;
    assert.ok(cafe.some((c: any) => c.name === "Catering" && c.kind === "service"));
    assert.ok(!cafe.some((c: any) => c.name === "Drinks"));
  }));

test("adds a subcategory with its group's kind, renames a group and its products follow", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const all = (await call(s, "GET", "/products/categories", { token })).body;
    const airtime = all.find((c: any) => c.name === "Airtime");
    const sub = await call(s, "POST", "/products/categories", { token, key: "c1", body: { name: " MTN ", icon_emoji: "📱", parent_id: airtime.id } });
    assert.equal(sub.status, 201);
    assert.deepEqual([sub.body.name, sub.body.kind, sub.body.parent_id], ["MTN", "service", airtime.id]);
    const deeper = await call(s, "POST", "/products/categories", { token, key: "c2", body: { name: "Bundles", icon_emoji: "📱", parent_id: sub.body.id } });
    assert.deepEqual([deeper.status, deeper.body.detail], [422, "A subcategory cannot have subcategories of its own."]);
    const twin = await call(s, "POST", "/products/categories", { token, key: "c3", body: { name: "drinks", icon_emoji: "🥤", kind: "goods", parent_id: null } });
    assert.deepEqual([twin.status, twin.body.detail], [422, "There is already a category called Drinks here."]);
    const blank = await call(s, "POST", "/products/categories", { token, key: "c4", body: { name: "  ", icon_emoji: "🥤", kind: "goods", parent_id: null } });
    assert.equal(blank.body.detail, "Give the category a name.");

    const household = all.find((c: any) => c.name === "Household");
    const renamed = await call(s, "PATCH", `/products/categories/${household.id}`, { token, key: "c5", body: { name: "Home", icon_emoji: "🏠", kind: "goods" } });
    assert.equal(renamed.body.name, "Home");
    const products = (await call(s, "GET", "/products", { token })).body;
    assert.ok(products.some((p: any) => p.name === "Jik bleach 750ml" && p.category_name === "Home"));
    assert.ok(!products.some((p: any) => p.category_name === "Household"));
    const subKind = await call(s, "PATCH", `/products/categories/${sub.body.id}`, { token, key: "c6", body: { kind: "goods" } });
    assert.equal(subKind.status, 422);
  }));

test("the default moves, clears, and refuses a category that is off", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const all = (await call(s, "GET", "/products/categories", { token })).body;
    const bakery = all.find((c: any) => c.name === "Bakery");
    const hardware = all.find((c: any) => c.name === "Hardware");
    await call(s, "POST", "/products/categories/default", { token, key: "d1", body: { category_id: bakery.id } });
    let now = (await call(s, "GET", "/products/categories", { token })).body;
    assert.deepEqual(now.filter((c: any) => c.is_default).map((c: any) => c.name), ["Bakery"]);
    const off = await call(s, "POST", "/products/categories/default", { token, key: "d2", body: { category_id: hardware.id } });
    assert.deepEqual([off.status, off.body.detail], [422, "Turn the category on before new products start on it."]);
    await call(s, "POST", "/products/categories/default", { token, key: "d3", body: { category_id: null } });
    now = (await call(s, "GET", "/products/categories", { token })).body;
    assert.equal(now.filter((c: any) => c.is_default).length, 0);
  }));
