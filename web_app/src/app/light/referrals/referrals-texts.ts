// The referral page's fixed texts: its cards, tables and forms. Texts worked out
// from the partner's figures stay with their rules in referrals-logic.ts.

export const PAGE = {
  title: "Refer & earn",
  statement: "Statement",
  loading: "Loading…",
  loadAccount: "your referral account",
  loadFigures: "your referral figures",
} as const;

export const MONEY = {
  none: "—",
  earned: "Earned",
  earnedNote: "All commission so far",
  ready: "Ready to pay",
  towardsMinimum: "Towards the minimum payout",
  clearing: "Clearing",
  clearingNote: "Held 30 days after a payment clears",
  paid: "Paid to you",
} as const;

export const ACTIVITY = {
  title: "What your sharing is doing",
  period: "Period",
  clicks: "Clicks",
  signedUp: "Signed up",
  paying: "Paying",
  perDay: "Clicks per day",
  signupDay: "A day with signups",
} as const;

export const SHARE = {
  title: "Share your link",
  link: "Link",
  referralLink: "Referral link",
  copyLink: "Copy link",
  codeBefore: "Your code ",
  codeAfter: " — people can also type it at sign-up.",
  messageStyle: "Message style",
  message: "Message",
  copyMessage: "Copy message",
  more: "More…",
  qrCode: "QR code of your link",
  downloadQr: "Download QR",
  poster: "Print a poster",
} as const;

export const LINKS = {
  title: "Your links",
  intro: "One link per place you share — a WhatsApp group, a flyer, a workshop — shows you which one brings businesses in.",
  name: "Name",
  opens: "Opens",
  code: "Code",
  clicks: "Clicks",
  signedUp: "Signed up",
  conversion: "Conversion",
  actions: "Actions",
  linkName: "Link name",
  save: "Save",
  paused: "Paused",
  copy: "Copy",
  pause: "Pause",
  turnOn: "Turn on",
  newName: "New link name",
  newNamePlaceholder: "e.g. Kikuubo traders WhatsApp",
  creating: "Creating…",
  create: "Create link",
} as const;

export const REFERRALS = {
  title: "Businesses you referred",
  intro: "A business is named here once it has paid — until then it shows as signed up.",
  loading: "Loading…",
} as const;

export const STATEMENT = {
  title: "Your statement",
  exportCsv: "Export CSV",
  intro: "Every line shows what the customer paid, the term and the rate, so you can check the sum.",
  date: "Date",
  business: "Business",
  paid: "Paid",
  term: "Term",
  rate: "Rate",
  earn: "You earn",
  status: "Status",
} as const;

export const HOW_IT_WORKS_TITLE = "How it works";

export const PAYOUT = {
  change: "Change",
  setUp: "Set up",
  doneMark: "✓",
  openMark: "○",
  method: "Payout method",
  paidIn: "Paid in",
  tin: "TIN",
  tinOnFile: (tin: string) => `(on file ${tin})`,
  tinPlaceholder: "Tax identification number",
  saving: "Saving…",
  save: "Save payout details",
  cancel: "Cancel",
} as const;

export const APPLY = {
  theyPayFor: "They pay for",
  youEarn: "You earn",
  calculatorTitle: "What could you earn?",
  businesses: (n: number) => `Businesses you refer: ${n}`,
  plan: "Their plan, per month:",
  planPrice: (usd: number) => `USD ${usd}`,
  estimate: "Estimate",
  estimateNote: "An estimate on the price before tax and discounts. Commission is on what the customer actually pays.",
  pitchTitle: "Earn from every business you bring",
  pitch:
    "Share your own link with shops, salons, traders and clients. When a business signs up through it and pays for Corvessa, you earn a share of its first subscription term.",
  formTitle: "Apply in two minutes",
  name: "Your name or business name",
  email: "Email",
  phone: "Phone",
  howIntroduce: "How will you introduce VEK?",
  acceptBefore: "I accept the",
  agreement: "referral partner agreement (COM-01)",
  acceptAfter: ", including honest promotion and no self-referrals.",
  sending: "Sending…",
  send: "Apply to become a partner",
} as const;
