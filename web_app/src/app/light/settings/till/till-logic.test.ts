import { describe, expect, it } from "vitest";
import {
  addTable, categoriesOf, codesBody, codesOf, floorBody, floorOf, groupsBody, groupsOf, leavePrice, networksOf, newCode, newGroup, qrProblem, roundingLabel,
  roundingSaved, seatsField, stationsBody, tillCurrency, withSelection,
} from "./till-logic";

describe("cash rounding words", () => {
  it.each([
    [0, "UGX", "Exact (no rounding)", "Cash rounding turned off."],
    [50, "UGX", "Nearest 50", "Cash totals now round to the nearest UGX 50."],
    [1000, "UGX", "Nearest 1,000", "Cash totals now round to the nearest UGX 1,000."],
    [50, "KES", "Nearest 0.50", "Cash totals now round to the nearest KES 0.50."],
    [1000, "KES", "Nearest 10", "Cash totals now round to the nearest KES 10."],
  ])("%i in %s", (step, code, label, saved) => {
    expect(roundingLabel(step, code)).toBe(label);
    expect(roundingSaved(step, code)).toBe(saved);
  });

  it("takes the business's currency, else the till's, else UGX", () => {
    expect([tillCurrency("KES", "UGX"), tillCurrency(null, "KES"), tillCurrency("", undefined)]).toEqual(["KES", "KES", "UGX"]);
  });
});

describe("floor tables", () => {
  it("adds the next table on the main floor with 4 seats, and sends only named tables, ids for existing ones", () => {
    const f = floorOf({ pos_mode: "restaurant", tables: [{ id: "t1", name: "Table 1", area: null, seats: 4 }, { id: "t2", name: "Bar", area: "Inside", seats: null }] });
    const grown = addTable(f);
    expect(grown.tables[2]).toMatchObject({ name: "Table 3", area: "Main floor", seats: "4" });
    const blank = { ...addTable(grown).tables[3]!, name: "  " };
    expect(floorBody({ ...grown, tables: [...grown.tables, blank] })).toEqual({
      pos_mode: "restaurant",
      tables: [
        { id: "t1", name: "Table 1", area: null, seats: 4 },
        { id: "t2", name: "Bar", area: "Inside", seats: null },
        { name: "Table 3", area: "Main floor", seats: 4 },
      ],
    });
  });

  it("reads anything but restaurant as the shop counter, and keeps digits only in seats", () => {
    expect(floorOf({ pos_mode: "bar" }).pos_mode).toBe("retail");
    expect(floorOf(null)).toEqual({ pos_mode: "retail", tables: [] });
    expect(seatsField("1a2 ")).toBe("12");
  });
});

describe("modifier groups", () => {
  it("starts a new group as pick one with Regular at 0", () => {
    expect(groupsBody([{ ...newGroup("UGX"), name: "Size" }])).toEqual({
      groups: [{ name: "Size", selection_type: "single", is_required: false, max_select: 1, options: [{ name: "Regular", price_delta_minor: 0, is_default: true }], product_ids: [] }],
    });
  });

  it.each([
    ["1500", "UGX", 1500, "1500"],
    ["50.5", "KES", 5050, "50.50"],
    ["-20", "UGX", 0, "0"],
    ["abc", "KES", 0, "0"],
    ["1,500", "UGX", 1500, "1500"],
    ["1,50", "UGX", 0, "0"],
    ["", "UGX", 0, "0"],
  ])("a price change typed %j in %s is read as %i when the field is left", (typed, code, minor, shown) => {
    const o = { ...newGroup(code).options[0]!, priceText: typed };
    expect(leavePrice(o, code)).toMatchObject({ price_delta_minor: minor, priceText: shown });
  });

  it("sends multi when no choice was stored, drops unnamed groups and options, and keeps server ids", () => {
    const [g] = groupsOf(
      { groups: [{ id: "g1", name: "Extras", selection_type: null, options: [{ id: "o1", name: "Cheese", price_delta_minor: 2000 }, { id: "o2", name: " " }], product_ids: ["p1"] }, { id: "g2", name: "" }] },
      "UGX",
    );
    expect(groupsBody([g!, { ...newGroup("UGX"), name: " " }])).toEqual({
      groups: [{ id: "g1", name: "Extras", selection_type: "multi", is_required: false, max_select: null, options: [{ id: "o1", name: "Cheese", price_delta_minor: 2000, is_default: false }], product_ids: ["p1"] }],
    });
    expect(withSelection(g!, "single")).toMatchObject({ selection_type: "single", max_select: 1 });
    expect(withSelection(g!, "multi")).toMatchObject({ selection_type: "multi", max_select: null });
  });
});

describe("slip stations", () => {
  it("lists each product category once in order, and sends named stations", () => {
    expect(categoriesOf([{ id: "1", name: "a", category_label: "Food" }, { id: "2", name: "b", category_name: "Drinks" }, { id: "3", name: "c", category_label: "Food" }, { id: "4", name: "d" }])).toEqual(["Drinks", "Food"]);
    expect(stationsBody([{ key: "a", id: "s1", name: " Bar ", categories: ["Drinks"] }, { key: "b", name: "", categories: ["Food"] }, { key: "c", name: "Grill", categories: [] }])).toEqual({
      stations: [{ id: "s1", name: "Bar", categories: ["Drinks"] }, { name: "Grill", categories: [] }],
    });
  });
});

describe("merchant codes", () => {
  const places = [
    { id: "cash", label: "Cash drawer", type: "cash" },
    { id: "momo", label: "MTN Mobile Money", type: "mobile_money" },
  ];

  it("takes the server's networks, else the four known ones", () => {
    expect(networksOf(undefined).map((n) => n.code)).toEqual(["mtn_momo", "airtel_money", "mpesa", "bank"]);
    expect(networksOf([{ code: "mpesa", label: "M-Pesa" }, "airtel_money", "tigo_pesa"])).toEqual([
      { code: "mpesa", label: "M-Pesa" },
      { code: "airtel_money", label: "Airtel Money" },
      { code: "tigo_pesa", label: "Tigo Pesa" },
    ]);
  });

  it("starts a new code on the first network, as a merchant, named for the business, landing in the first account that is not cash", () => {
    expect(newCode(networksOf(undefined), places, "Nakato General Store")).toMatchObject({ network_code: "mtn_momo", account_type: "merchant", account_name: "Nakato General Store", money_location_id: "momo" });
    expect(newCode(networksOf(undefined), [places[0]!], "X").money_location_id).toBe("cash");
  });

  it("sends only codes with an identifier and an account; existing ones keep their ids", () => {
    const [kept] = codesOf({ methods: [{ id: "pm1", network_code: "mtn_momo", identifier: "706543", money_location_id: "momo", qr_image_data: "javascript:alert(1)" }] });
    expect(kept!.qr_image_data).toBeNull();
    const fresh = { ...newCode(networksOf(undefined), places, "Shop"), identifier: " 12345 " };
    const noId = newCode(networksOf(undefined), places, "Shop");
    const nowhere = { ...fresh, money_location_id: "" };
    expect(codesBody([kept!, fresh, noId, nowhere]).methods).toEqual([
      { id: "pm1", network_code: "mtn_momo", account_type: "merchant", identifier: "706543", account_name: null, label: null, instructions: null, money_location_id: "momo", qr_image_data: null, is_active: true },
      { network_code: "mtn_momo", account_type: "merchant", identifier: "12345", account_name: "Shop", label: null, instructions: null, money_location_id: "momo", qr_image_data: null, is_active: true },
    ]);
  });

  it.each([
    [399_999, "image/png", null],
    [400_000, "image/png", "Please choose a QR image under 400KB."],
    [400_001, "image/jpeg", "Please choose a QR image under 400KB."],
    [1_000, "image/svg+xml", "Please choose a QR image under 400KB."],
  ])("a %i-byte %s QR", (size, type, problem) => {
    expect(qrProblem({ size, type })).toBe(problem);
  });
});
