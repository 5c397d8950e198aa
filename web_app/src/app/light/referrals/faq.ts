// "How it works": the programme's rules in the partner's words.
export const HOW_IT_WORKS: ReadonlyArray<readonly [question: string, answer: string]> = [
  [
    "Who counts as your referral?",
    "A business that signs up through your link or code within 90 days of clicking it, and is genuinely new to Corvessa. The first partner to refer a business keeps it.",
  ],
  [
    "When do I earn?",
    "When the business pays for a subscription. You earn on its first subscription term: 5% of monthly payments (up to five), 10% of a 6–11 month payment, 12% of a year or more paid up front.",
  ],
  [
    "When am I paid?",
    "On the 15th of each month, for commission whose 30-day clearing period has passed. Balances under USD 20 carry forward to the next month.",
  ],
  ["Why is a business not named?", "A business that signed up but has not paid is shown without its name. Once it pays, you see who it is."],
  ["What if a payment is refunded?", "The commission on it is reversed on your statement as a separate line, so the history stays complete."],
  [
    "What can’t I do?",
    "Refer yourself or a business you own, promise things the product does not do, or pay people to sign up. Read the full agreement for details.",
  ],
];

export const REFERRALS_EMPTY = "No signups yet. Share your link — a referral appears here the moment someone signs up with it.";
export const STATEMENT_EMPTY = "Nothing earned yet. Commission appears here when a business you referred makes its first payment.";
