import { describe, expect, it } from "vitest";
import { changeMoneyReducer, initialChangeMoney, type ChangeMoneyEvent } from "./change-money-state";
import type { Receipt } from "./receipt-types";

const line = (unit_price_minor: number | null) => ({ name: "Sugar", qty: 2, unit_price_minor, product_id: "p1" }) as Receipt["lines"][number];

describe("initialChangeMoney", () => {
  it.each([
    ["whole units", 0, 3_500, "3500"],
    ["two decimals", 2, 350, "3.50"],
    ["no price", 2, null, ""],
  ] as const)("prices %s", (_, decimals, minor, price) => {
    const s = initialChangeMoney({ lines: [line(minor)] }, decimals, "2026-12-16");
    expect(s.rows).toMatchObject([{ name: "Sugar", qty: "2", price, productId: "p1" }]);
    expect(s.day).toBe("2026-12-16");
  });

  it("starts a receipt without lines with one blank row", () => {
    expect(initialChangeMoney({ lines: [] }, 0, "").rows).toMatchObject([{ name: "", qty: "1", price: "" }]);
  });
});

describe("changeMoneyReducer", () => {
  const checked = { ...initialChangeMoney({ lines: [] }, 0, "2026-12-16"), preview: { allowed: true, effects: ["x"], blocker: null }, ticked: true };
  const edits: Array<ChangeMoneyEvent & { type: "edit" }> = [
    { type: "edit", field: "day", value: "2026-12-15" },
    { type: "edit", field: "accountId", value: "a2" },
    { type: "edit", field: "reason", value: "took 8" },
    { type: "edit", field: "rows", value: [] },
  ];
  it.each(edits)("an edit of $field drops the checked preview and the tick", (e) => {
    expect(changeMoneyReducer(checked, e)).toMatchObject({ [e.field]: e.value, preview: null, ticked: false });
  });

  it("ticking keeps the preview", () => {
    expect(changeMoneyReducer({ ...checked, ticked: false }, { type: "tick", ticked: true })).toMatchObject({ ticked: true, preview: checked.preview });
  });
});
