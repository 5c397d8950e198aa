// The payment sheet's fixed texts; the ones built from amounts live with
// their rules in payment-sheet.ts and mobile-money.ts.

export const PAYMENT = {
  title: "Payment",
  back: "Back",
  toPay: "To pay",
  toPayRounded: "To pay in cash, rounded ",
  cashHandedOver: "Cash handed over",
  exact: "Exact",
  changeToGive: "Change to give",
  cancelRequest: "Cancel request",
  tryAgain: "Try again",
  phone: "Phone",
  network: "Network",
  partAccount: (n: number) => `Part ${n} account`,
  partAmount: (n: number) => `Part ${n} amount`,
  removePart: "Remove part",
  addPart: "+ Part",
  fillRest: "Fill the rest",
  cashForCashPart: "Cash handed over for the cash part",
  change: (currency: string, amount: string) => `Change: ${currency} ${amount}`,
} as const;
