import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const cafe = async (s: Parameters<typeof signIn>[0]) => {
  const token = await signIn(s);
  await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
  return token;
};

test("cash rounding: owner only, read back by the till's workspace, and a cash sale rounds to it", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    assert.equal((await call(s, "PUT", "/pos/cash-rounding", { token, body: { increment_minor: -50 } })).status, 422);
    assert.equal((await call(s, "PUT", "/pos/cash-rounding", { token, body: { increment_minor: "500" } })).status, 422);
    assert.deepEqual((await call(s, "PUT", "/pos/cash-rounding", { token, body: { increment_minor: 500 } })).body, { cash_rounding_minor: 500, currency: "UGX" });
    assert.equal((await call(s, "GET", "/pos/workspace", { token })).body.cash_rounding_minor, 500);
    s.state.users[0]!.memberships[s.state.businesses[0]!.id] = "cashier";
    const refused = await call(s, "PUT", "/pos/cash-rounding", { token, body: { increment_minor: 0 } });
    assert.deepEqual([refused.status, refused.body.detail], [403, "Only the owner can change the cash rounding."]);
  }));

test("both businesses have their till set up; floor tables keep their ids and new ones get theirs", () =>
  withServer(async (s) => {
    const shopToken = await signIn(s);
    const shop = (await call(s, "GET", "/pos/service-mode", { token: shopToken })).body;
    assert.deepEqual(shop, { pos_mode: "retail", tables: [] });
    const shopCodes = (await call(s, "GET", "/pos/payment-methods", { token: shopToken })).body;
    assert.deepEqual(shopCodes.available_networks.map((n: any) => n.code), ["mtn_momo", "airtel_money", "bank"]);
    assert.equal(shopCodes.methods[0].money_location_id, "loc-kla-momo");

    const token = await cafe(s);
    const floor = (await call(s, "GET", "/pos/service-mode", { token })).body;
    assert.equal(floor.pos_mode, "restaurant");
    const saved = await call(s, "PUT", "/pos/service-mode", {
      token,
      body: { pos_mode: "restaurant", tables: [{ id: floor.tables[0].id, name: "Window", area: null, seats: 2 }, { name: "Table 9", area: "Terrace", seats: null }, { id: "made-up", name: "Bar stool", area: null, seats: 1 }] },
    });
    assert.equal(saved.status, 200);
    assert.equal(saved.body.tables[0].id, floor.tables[0].id);
    assert.ok(saved.body.tables[1].id && saved.body.tables[2].id !== "made-up");
    assert.equal((await call(s, "PUT", "/pos/service-mode", { token, body: { pos_mode: "bar", tables: [] } })).status, 422);
    assert.equal((await call(s, "PUT", "/pos/service-mode", { token, body: { pos_mode: "retail", tables: [{ name: " " }] } })).status, 422);
    assert.equal((await call(s, "PUT", "/pos/service-mode", { token, body: { pos_mode: "retail", tables: [{ name: "T", seats: 0 }] } })).status, 422);

    const groups = (await call(s, "GET", "/pos/modifier-groups", { token })).body.groups;
    assert.deepEqual(groups.map((g: any) => g.name), ["Size", "Extras"]);
    const stations = (await call(s, "GET", "/pos/print-stations", { token })).body.stations;
    assert.deepEqual(stations.map((x: any) => [x.name, x.categories]), [["Kitchen", ["Food"]], ["Bar", ["Hot drinks", "Cold drinks"]]]);
  }));

test("modifier groups, slip stations and merchant codes are checked and replaced whole", () =>
  withServer(async (s) => {
    const token = await cafe(s);
    const groups = await call(s, "PUT", "/pos/modifier-groups", {
      token,
      body: { groups: [{ name: "Milk", selection_type: "single", is_required: false, max_select: 1, options: [{ name: "Oat", price_delta_minor: 4_000, is_default: false }], product_ids: ["nbo-002"] }] },
    });
    assert.deepEqual(groups.body.groups.map((g: any) => [g.name, g.options.map((o: any) => o.price_delta_minor)]), [["Milk", [4_000]]]);
    const foreign = { groups: [{ name: "Milk", selection_type: "single", options: [], product_ids: ["kla-001"] }] };
    assert.equal((await call(s, "PUT", "/pos/modifier-groups", { token, body: foreign })).status, 422);
    const negative = { groups: [{ name: "Milk", selection_type: "multi", options: [{ name: "Oat", price_delta_minor: -1 }], product_ids: [] }] };
    assert.equal((await call(s, "PUT", "/pos/modifier-groups", { token, body: negative })).status, 422);

    const st = await call(s, "PUT", "/pos/print-stations", { token, body: { stations: [{ name: "Grill", categories: ["Food", "Food"] }] } });
    assert.deepEqual(st.body.stations.map((x: any) => [x.name, x.categories]), [["Grill", ["Food"]]]);

    const png = (bytes: number) => `data:image/png;base64,${Buffer.alloc(bytes, 1).toString("base64")}`;
    const code = (qr: string | null, extra = {}) => ({
      methods: [{ network_code: "mpesa", account_type: "till", identifier: "5123456", account_name: "Kahawa", label: null, instructions: null, money_location_id: "loc-nbo-mpesa", qr_image_data: qr, is_active: true, ...extra }],
    });
    assert.equal((await call(s, "PUT", "/pos/payment-methods", { token, body: code(png(399_999)) })).status, 200);
    const big = await call(s, "PUT", "/pos/payment-methods", { token, body: code(png(400_000)) });
    assert.deepEqual([big.status, big.body.detail], [422, "The QR image must be under 400KB."]);
    const script = await call(s, "PUT", "/pos/payment-methods", { token, body: code("data:text/html;base64,PHNjcmlwdD4=") });
    assert.deepEqual([script.status, script.body.detail], [422, "The QR must be an image."]);
    assert.equal((await call(s, "PUT", "/pos/payment-methods", { token, body: code(null, { network_code: "mtn_momo" }) })).status, 422);
    assert.equal((await call(s, "PUT", "/pos/payment-methods", { token, body: code(null, { money_location_id: "loc-kla-momo" }) })).status, 422);
  }));

test("receipt templates: copied, changed, previewed on the latest receipt, and never the last one removed", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const list = (await call(s, "GET", "/issued-receipts/templates", { token })).body.templates as any[];
    const classic = list.find((t) => t.is_till_default)!;
    const { id: _id, is_till_default: _t, is_default: _d, ...fields } = classic;
    const copy = await call(s, "POST", "/issued-receipts/templates", { token, body: { ...fields, name: "Classic copy", is_till_default: false, is_default: false } });
    assert.equal(copy.status, 201);
    assert.equal(copy.body.footer_text, classic.footer_text);

    const changed = await call(s, "PATCH", `/issued-receipts/templates/${copy.body.id}`, { token, body: { footer_text: "<script>x</script>", paper: "a4", accent_color: "#aa0000", is_till_default: true } });
    assert.equal(changed.body.is_till_default, true);
    const after = (await call(s, "GET", "/issued-receipts/templates", { token })).body.templates as any[];
    assert.deepEqual(after.filter((t) => t.is_till_default).map((t) => t.id), [copy.body.id]);
    assert.equal((await call(s, "PATCH", `/issued-receipts/templates/${copy.body.id}`, { token, body: { is_till_default: false } })).status, 409);
    assert.equal((await call(s, "PATCH", `/issued-receipts/templates/${copy.body.id}`, { token, body: { accent_color: "red;}" } })).status, 422);
    assert.equal((await call(s, "PATCH", `/issued-receipts/templates/${copy.body.id}`, { token, body: { name: "x" } })).status, 422);

    const preview = (await call(s, "POST", "/issued-receipts/templates/preview", { token, body: { ...fields, footer_text: "<b>Come again</b>" } })).body;
    assert.equal(preview.sample, false);
    assert.ok(preview.html.includes("&#60;b&#62;Come again") && !preview.html.includes("<b>Come again"));

    // A business without receipts previews a sample.
    s.state.sales = [];
    s.state.receipts = [];
    s.state.invoices = [];
    assert.equal((await call(s, "POST", "/issued-receipts/templates/preview", { token, body: fields })).body.sample, true);

    for (const t of after.slice(1)) assert.equal((await call(s, "DELETE", `/issued-receipts/templates/${t.id}`, { token })).status, 204);
    const last = await call(s, "DELETE", `/issued-receipts/templates/${after[0].id}`, { token });
    assert.deepEqual([last.status, last.body.detail], [409, "A business keeps at least one receipt template."]);
    const left = (await call(s, "GET", "/issued-receipts/templates", { token })).body.templates;
    assert.deepEqual([left[0].is_till_default, left[0].is_default], [true, true]);

    const cafeToken = await cafe(s);
    assert.equal((await call(s, "GET", "/issued-receipts/templates", { token: cafeToken })).body.templates.length, 3);
  }));
