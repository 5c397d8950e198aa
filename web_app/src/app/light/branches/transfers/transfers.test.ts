import { describe, expect, it } from "vitest";
import { canReceive, draftBody, emptyDraft, lineArrivedText, readQty, receiveBody, startBranch, type DraftForm, type TransferLine } from "./transfers-logic";

const line = (p: Partial<TransferLine> = {}): TransferLine => ({ product_id: "soda", product_name: "Soda", qty_sent: 10, qty_received: null, variance_note: null, ...p });

describe("the draft", () => {
  const form = (p: Partial<DraftForm>): DraftForm => ({ ...emptyDraft("main"), to: "ntd", ...p });

  it.each([
    ["only line has quantity 0", form({ lines: [{ productId: "soda", qty: "0" }] }), null],
    ["no product", form({ lines: [{ productId: "", qty: "4" }] }), null],
    ["no destination", form({ to: "", lines: [{ productId: "soda", qty: "4" }] }), null],
    ["a quantity that is not a number", form({ lines: [{ productId: "soda", qty: "4 crates" }] }), null],
  ])("%s: nothing is sent", (_, f, want) => expect(draftBody(f)).toBe(want));

  it("sends the lines with a product and a quantity above 0, and the note or null", () => {
    const f = form({ lines: [{ productId: "soda", qty: "12" }, { productId: "salt", qty: "0" }, { productId: "", qty: "3" }, { productId: "rice", qty: "2.5" }], note: " " });
    expect(draftBody(f)).toEqual({ from_branch_id: "main", to_branch_id: "ntd", lines: [{ product_id: "soda", qty: 12 }, { product_id: "rice", qty: 2.5 }], note: null });
  });

  it("starts from the default branch, else the first", () => {
    const branches = [{ id: "a", name: "A" }, { id: "b", name: "B" }];
    expect(startBranch(branches, "b")).toBe("b");
    expect(startBranch(branches, null)).toBe("a");
    expect(startBranch([], "b")).toBe("");
  });

  it.each([["12", 12], [" 2.5 ", 2.5], ["0", 0], ["", null], ["1,000", null], ["-3", null], ["1e3", null]])("reads %j as %j", (text, want) => expect(readQty(text)).toBe(want));
});

describe("receiving", () => {
  it("9 of 10 needs a note; with one it sends 9 and the note", () => {
    const lines = [line()];
    expect(canReceive(lines, [{ count: "9", note: "" }])).toBe(false);
    expect(canReceive(lines, [{ count: "9", note: "One broke" }])).toBe(true);
    expect(receiveBody(lines, [{ count: "9", note: " One broke " }])).toEqual({ lines: [{ product_id: "soda", qty_received: 9, variance_note: "One broke" }] });
  });

  it("every line needs a count; a full count needs no note and sends none", () => {
    const lines = [line(), line({ product_id: "salt", qty_sent: 4 })];
    expect(canReceive(lines, [{ count: "10", note: "" }, { count: "", note: "" }])).toBe(false);
    expect(canReceive(lines, [{ count: "10", note: "" }, { count: "4", note: "left over" }])).toBe(true);
    expect(receiveBody(lines, [{ count: "10", note: "" }, { count: "4", note: "left over" }]).lines.map((l) => l.variance_note)).toEqual([null, null]);
  });

  it.each([
    [line(), null],
    [line({ qty_received: 10 }), "all arrived"],
    [line({ qty_received: 9, variance_note: "One broke" }), "9 arrived — One broke"],
  ])("arrived text %#", (l, want) => expect(lineArrivedText(l)).toBe(want));
});
