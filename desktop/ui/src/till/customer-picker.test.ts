import { describe, expect, it } from "vitest";
import { offersNewCustomer, pickOnEnter, pickerHead, pickerList, pickerRowDetail } from "./customer-picker";
import { formats } from "./test-fixtures";

const customers = [
  { id: "c1", name: "Aisha Nakato", phone: "0772123456", credit_balance_minor: 5000 },
  { id: "c2", name: "Okello", phone: null, credit_balance_minor: 0 },
  ...Array.from({ length: 10 }, (_, i) => ({ id: `x${i}`, name: `Customer ${i}`, phone: `0700${i}`, credit_balance_minor: 0 })),
];

describe("customer picker", () => {
  it.each([
    ["", 8],
    ["aisha", 1],
    ["0772", 1],
    ["customer", 8],
    ["zz", 0],
  ])("lists for %j", (text, n) => {
    expect(pickerList(customers, text)).toHaveLength(n);
  });

  it("offers a new customer unless a listed name equals the text", () => {
    expect(offersNewCustomer(pickerList(customers, "okello"), "okello")).toBe(false);
    expect(offersNewCustomer(pickerList(customers, "Okel"), "Okel")).toBe(true);
    expect(offersNewCustomer([], "  ")).toBe(false);
  });

  it("Enter picks the exact first name, else a new walk-in name", () => {
    expect(pickOnEnter(pickerList(customers, "OKELLO"), "OKELLO")).toEqual({ id: "c2", name: "Okello", phone: null, owes: 0 });
    expect(pickOnEnter(pickerList(customers, "Aish"), "Aish")).toEqual({ id: null, name: "Aish", phone: null, owes: 0 });
  });

  it.each([
    [null, { title: "Walk-in customer", detail: "Pick a customer to sell on account or send a receipt" }],
    [{ id: "c1", name: "Aisha", phone: "0772", owes: 5000 }, { title: "Aisha", detail: "Owes UGX 5,000" }],
    [{ id: "c1", name: "Aisha", phone: "0772", owes: 0 }, { title: "Aisha", detail: "0772" }],
    [{ id: "c2", name: "Okello", phone: null, owes: 0 }, { title: "Okello", detail: "On your books" }],
    [{ id: null, name: "Sam", phone: null, owes: 0 }, { title: "Sam", detail: "New: added when the sale syncs" }],
  ])("head %#", (customer, head) => {
    expect(pickerHead(customer, "UGX", formats.formatAmount)).toEqual(head);
  });

  it("shows the phone and a balance above zero on each row", () => {
    expect(pickerRowDetail(customers[0]!, "UGX", formats.formatAmount)).toBe("0772123456 · owes 5,000");
    expect(pickerRowDetail(customers[1]!, "UGX", formats.formatAmount)).toBe("No phone");
  });
});
