import { describe, expect, it } from "vitest";
import { base64Of, canImport, migrationMoney, slugOf, withClass, type MappingRow, type Preview } from "./migration-logic";

describe("the code of a placed account", () => {
  it.each([
    ["Accounts Receivable (A/R)", "accounts_receivable_a_r"],
    ["  Owner's   Capital!! ", "owner_s_capital"],
    ["__Cash__", "cash"],
    ["A".repeat(60), "a".repeat(40)],
    // cut at an underscore keeps it
    [`${"b".repeat(39)} tail`, `${"b".repeat(39)}_`],
    ["Épargne", "pargne"],
  ])("%j → %j", (name, slug) => expect(slugOf(name)).toBe(slug));

  it("placing a row sets its class, clears the need and makes the code", () => {
    const row: MappingRow = { source_name: "Accounts Receivable (A/R)", suggested_class: null, needs_class: true, suggested_code: "", debit_minor: 250_000, credit_minor: 0 };
    expect(withClass(row, "asset")).toEqual({ ...row, suggested_class: "asset", needs_class: false, suggested_code: "asset_accounts_receivable_a_r" });
  });
});

describe("the file as Base64", () => {
  it.each([0, 1, 32_767, 32_768, 100 * 1024 + 3])("%i bytes read in slices match the whole", (n) => {
    const bytes = new Uint8Array(n).map((_, i) => (i * 31 + 7) % 256);
    expect(base64Of(bytes)).toBe(Buffer.from(bytes).toString("base64"));
  });
});

describe("importing", () => {
  const preview = { can_proceed: true } as Preview;
  it.each([
    [preview, "2026-03-31", false, true],
    [preview, "", false, false],
    [preview, "2026-03-31", true, false],
    [{ can_proceed: false } as Preview, "2026-03-31", false, false],
    [null, "2026-03-31", false, false],
  ])("%# can import: %s", (p, asOf, busy, ok) => expect(canImport(p, asOf, busy)).toBe(ok));
});

describe("money on the page", () => {
  it.each([
    [150_000, "UGX", "UGX 150,000"],
    [150_000, "", "1,500"],
    [1_250, "", "12.50"],
    [-150_005, "", "-1,500.05"],
    [0, "", "0"],
  ])("%i in %j reads %j", (minor, code, text) => {
    expect(migrationMoney(minor, code)).toBe(text);
  });
});
