// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Customer } from "../records";
import { EMPTY_TICKET } from "../ticket";
import { TicketView, type TicketViewProps } from "./ticket-view";

const none = () => {};

function view(customers: Customer[]) {
  const props: TicketViewProps = {
    ticket: EMPTY_TICKET,
    currency: "UGX",
    customers,
    customer: null,
    onCustomer: none,
    accounts: [],
    flash: null,
    onQty: none,
    onLine: none,
    onRemove: none,
    onDiscount: none,
    onHold: none,
    onClear: none,
    onPay: none,
  };
  render(<TicketView {...props} />);
  fireEvent.click(screen.getByText("Walk-in customer"));
}

const EMPTY = "No customers yet. Type a name to add one.";
const okello: Customer = { id: "c1", name: "Okello Peter", phone: null, credit_balance_minor: 0 };

describe("customer picker", () => {
  it.each([
    ["no customers, nothing typed", [], "", true],
    ["no customers, a name typed", [], "Ann", true],
    ["a typed name matching nobody", [okello], "Ann", true],
    ["customers listed", [okello], "", false],
    ["a typed name matching one", [okello], "oke", false],
  ])("with %s", (_, customers, typed, shown) => {
    view(customers as Customer[]);
    fireEvent.change(screen.getByLabelText("Name or phone…"), { target: { value: typed } });
    expect(screen.queryByText(EMPTY) !== null).toBe(shown);
  });
});
