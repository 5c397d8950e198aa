// The words of the purchase orders page.

export const P = {
  title: "Purchases",
  menuTitle: "Purchase orders",
  headingBefore: "What you have ordered in.",
  heading: (awaiting: number, value: string) => `${awaiting} awaiting goods · ${value} on order`,
  newOrder: "New order",
  orderLow: "Order what's low",
  exportCsv: "Export CSV",
  printList: "Print list",
  search: "Search number, supplier or item",
  loadWhat: "your purchase orders",
  loading: "Loading your orders…",
  noMatch: "Nothing matches",
  noneAwaiting: "Nothing on order",
  noneAtAll: "No orders yet",
  tryAnother: "Try another number, supplier or item.",
  emptyDetail: "An order tells a supplier what you want. It moves no money until the goods and the bill arrive.",
  writeAnOrder: "Write an order",
  tileOnOrder: "On order",
  tileAwaiting: "Awaiting goods",
  tilePartReceived: "Part received",
  tileDrafts: "Drafts",
  noSupplier: "No supplier",
  dismiss: "Dismiss",
  failed: "That did not save.",
  productsFailed: "The products could not be read.",
  nothingLow: "Nothing is running low. Give products a reorder level (on Products) and they appear here when they reach it.",
  restockNote: "Restock: running low",
} as const;

export const ROW = {
  approve: "Approve",
  markSent: "Mark sent",
  receive: "Receive",
  send: "Send",
  orderAgain: "Order again",
  billIt: "Bill this order",
  linkBill: "Link a bill already entered",
  openBill: "Open its bill",
  close: "Close",
  delete: "Delete",
  cancel: "Cancel order",
  hintBefore: "Receiving here records the quantities. To put them on the shelf and in your books, use",
  hintLink: "Products → Receive stock → From a purchase order",
  deliverBy: (date: string) => `Deliver by ${date}`,
  line: (description: string, quantity: string, price: string) => `${description} · ${quantity} at ${price}`,
  arrived: (quantity: string) => `${quantity} in · `,
} as const;

export const MENU = {
  receive: "Receive goods",
  markSent: "Mark sent",
  makeBill: "Make the bill",
  close: "Close order",
  share: "Share / print",
  orderAgain: "Order again",
  show: "Show details",
  hide: "Hide details",
  copy: "Copy order number",
  delete: "Delete…",
  cancel: "Cancel order…",
} as const;

export const CONFIRM = {
  deleteTitle: (po: string) => `Delete ${po}?`,
  cancelTitle: (po: string) => `Cancel ${po}?`,
  deleteMessage: "A draft nobody has seen. Gone for good.",
  deleteLabel: "Delete order",
  cancelMessage: "The supplier should be told separately. Nothing in your books changes.",
  cancelLabel: "Cancel order",
} as const;

export const FORM = {
  title: "Write a purchase order",
  intro: "What you want from a supplier. Nothing moves in your books until the goods and the bill arrive.",
  supplier: "Supplier",
  loadingSuppliers: "Loading suppliers…",
  noSupplier: "No supplier chosen",
  lines: "What you are ordering",
  item: "Item",
  quantity: "Quantity",
  price: "Price each",
  addLine: "Add another line",
  removeLine: "Remove line",
  deliverBy: "Deliver by (optional)",
  note: "Note (optional)",
  total: "Order total",
  write: "Write order",
  saving: "Saving…",
  cancel: "Cancel",
} as const;

export const RECEIVE = {
  title: (po: string) => `Receive ${po}`,
  ordered: (quantity: string, received: string | null) => `${quantity} ordered${received ? ` · ${received} already in` : ""}`,
  intro: "How many of each arrived. It starts at everything ordered — change what came short.",
  all: "Receive everything",
  some: "Receive what came",
  cancel: "Cancel",
} as const;

export const LINK = {
  title: (po: string) => `Link the bill for ${po}`,
  choice: (number: string, supplier: string, total: string) => `${number} · ${supplier} · ${total}`,
  intro: "Which supplier bill covers this order. Linking it closes the order.",
  bill: "Bill",
  loading: "Loading bills…",
  loadFailed: "The bills could not be read.",
  choose: "Choose a bill",
  none: "No bill yet? Record it in Bills first, then come back.",
  link: "Link bill",
  cancel: "Cancel",
} as const;

export const SEND = {
  title: (po: string) => `Send ${po}`,
  to: (supplier: string) => `To ${supplier}`,
  subject: (po: string) => `Purchase order ${po}`,
  noSupplier: "This order has no supplier on it yet.",
  whatsapp: "WhatsApp",
  email: "Email",
  print: "Print",
  copy: "Copy",
  copied: "Copied",
  close: "Close",
  preview: "WhatsApp text",
} as const;

export const NOTICES = {
  written: "Order written.",
  approved: (po: string) => `${po} approved.`,
  sent: (po: string) => `${po} marked sent.`,
  received: (po: string) => `${po} received.`,
  closed: (po: string) => `${po} closed.`,
  cancelled: "Order cancelled.",
  deleted: "Order deleted.",
  billed: (po: string) => `${po} billed: what was received, at the order's prices.`,
  linked: "Bill linked.",
} as const;
