import { plural } from "@web/lib/page-kit/count-text";
// The stock transfers page's rules: the records it reads, its texts, the draft
// and receive forms' checks and the bodies they send.

export type TransferStatus = "draft" | "sent" | "received" | "cancelled";

export interface TransferLine {
  product_id: string;
  product_name: string;
  qty_sent: number;
  qty_received: number | null;
  variance_note: string | null;
}

export interface Transfer {
  id: string;
  reference: string;
  status: TransferStatus;
  is_overdue: boolean;
  from_branch_name: string;
  to_branch_name: string;
  cancelled_reason: string | null;
  lines: TransferLine[];
}

export interface InTransit {
  product_id: string;
  product_name: string;
  qty: number;
}

export interface BranchOption {
  id: string;
  name: string;
  is_active?: boolean;
}

export interface ProductOption {
  id: string;
  name: string;
  track_stock?: boolean;
  is_active?: boolean;
}

export const BRANCHES_PATH = "/branches";
export const TRANSFERS_PATH = "/stock-transfers";
export const IN_TRANSIT_PATH = "/stock-transfers/in-transit";
export const PRODUCTS_PATH = "/products";
export const BRANCHES_HREF = "/light/branches";
export const transferPath = (id: string, action: "send" | "receive" | "cancel") => `${TRANSFERS_PATH}/${encodeURIComponent(id)}/${action}`;

export const STATUS_TEXT: Record<TransferStatus, string> = { draft: "Draft", sent: "On the way", received: "Received", cancelled: "Cancelled" };

export const TEXT = {
  title: "Stock transfers",
  subtitle: "Moving goods between your branches.",
  eyebrow: "Inventory",
  singleTitle: "Transfers need somewhere to transfer to",
  singleBody:
    "Once you are running a second place, you can move stock between them and each branch’s count stays right. Nothing is bought or sold when goods move — the crates change shelf, not owner.",
  openBranch: "Open a branch",
  onRoad: "On the road",
  onRoadBody: "This stock has left one branch and not arrived anywhere. It still belongs to the business, so it is counted here rather than written off.",
  newTransfer: "New transfer",
  overdue: "Not received yet",
  allArrived: "all arrived",
  send: "Send",
  receive: "Receive",
  cancel: "Cancel",
  failed: "Something went wrong.",
} as const;

export const DRAFT = {
  title: "New transfer",
  intro: "Nothing leaves stock until you send it, so it is safe to build this now and send it when the boda actually goes.",
  from: "From",
  to: "To",
  chooseBranch: "Choose a branch",
  chooseProduct: "Choose a product",
  qty: "Qty",
  remove: "×",
  addLine: "+ Add another product",
  note: "Note (optional)",
  save: "Save as draft",
  saving: "Saving…",
  cancel: "Cancel",
  saved: "Transfer drafted. Send it when the goods actually leave.",
} as const;

export const RECEIVE = {
  title: (ref: string) => `Receiving ${ref}`,
  intro: "Count what actually arrived. If it is short, say what happened — that note is the only record of the difference anyone will ever have.",
  sent: (n: number) => `${n} sent`,
  count: "Count",
  why: "What happened to the difference?",
  receive: "Receive",
  receiving: "Receiving…",
  cancel: "Cancel",
  done: (ref: string) => `${ref} received.`,
} as const;

export const CANCEL = {
  title: (ref: string) => `Cancel transfer ${ref}?`,
  detail: (from: string) => `The stock will be returned to ${from}.`,
  label: "Why is this transfer being cancelled?",
  placeholder: "e.g. Loaded wrong vehicle / order changed",
  confirm: "Cancel transfer",
  done: (ref: string, from: string) => `${ref} cancelled. The stock is back at ${from}.`,
} as const;

export const sentNotice = (t: Transfer) => `${t.reference} sent. The stock has left ${t.from_branch_name}.`;

export function countText(n: number): string {
  return plural(n, "transfer");
}

export const routeText = (t: Transfer) => `${t.from_branch_name} → ${t.to_branch_name}`;
export const cancelledText = (reason: string) => `Cancelled: ${reason}`;
export const roadText = (r: InTransit) => `${r.product_name} · ${r.qty}`;
export const lineSentText = (l: TransferLine) => `${l.product_name} · ${l.qty_sent} sent`;

// Null until the line is received.
export function lineArrivedText(l: TransferLine): string | null {
  if (l.qty_received === null) return null;
  if (l.qty_received === l.qty_sent) return TEXT.allArrived;
  return `${l.qty_received} arrived — ${l.variance_note ?? ""}`;
}

// A typed quantity: a plain decimal number, else null.
export function readQty(text: string): number | null {
  const t = text.trim();
  if (!/^\d+(\.\d+)?$/.test(t) && !/^\.\d+$/.test(t)) return null;
  return Number(t);
}

export interface DraftLine {
  productId: string;
  qty: string;
}

export interface DraftForm {
  from: string;
  to: string;
  lines: DraftLine[];
  note: string;
}

export function emptyDraft(from: string): DraftForm {
  return { from, to: "", lines: [{ productId: "", qty: "" }], note: "" };
}

// The source a new transfer starts from: the default branch, else the first.
export function startBranch(branches: readonly BranchOption[], defaultId: string | null | undefined): string {
  return branches.find((b) => b.id === defaultId)?.id ?? branches[0]?.id ?? "";
}

export interface DraftBody {
  from_branch_id: string;
  to_branch_id: string;
  lines: Array<{ product_id: string; qty: number }>;
  note: string | null;
}

// Only lines with a product and a quantity above 0 go; null when nothing would.
export function draftBody(f: DraftForm): DraftBody | null {
  if (!f.from || !f.to) return null;
  const lines = f.lines.flatMap((l) => {
    const qty = readQty(l.qty);
    return l.productId && qty !== null && qty > 0 ? [{ product_id: l.productId, qty }] : [];
  });
  if (lines.length === 0) return null;
  return { from_branch_id: f.from, to_branch_id: f.to, lines, note: f.note.trim() || null };
}

export interface CountLine {
  count: string;
  note: string;
}

export const differs = (l: TransferLine, c: CountLine) => {
  const n = readQty(c.count);
  return n !== null && n !== l.qty_sent;
};

export function canReceive(lines: readonly TransferLine[], counts: readonly CountLine[]): boolean {
  return lines.every((l, i) => {
    const c = counts[i];
    if (!c || readQty(c.count) === null) return false;
    return !differs(l, c) || c.note.trim() !== "";
  });
}

export function receiveBody(lines: readonly TransferLine[], counts: readonly CountLine[]) {
  return {
    lines: lines.map((l, i) => {
      const c = counts[i]!;
      return { product_id: l.product_id, qty_received: readQty(c.count) ?? 0, variance_note: differs(l, c) ? c.note.trim() || null : null };
    }),
  };
}

export function trackedProducts(list: readonly ProductOption[]): ProductOption[] {
  return list.filter((p) => p.track_stock === true && p.is_active !== false);
}
