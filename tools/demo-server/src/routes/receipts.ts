// Receipts the business has given: till sales and invoice payments get one by
// themselves; other money in gets one on request. Rendering, links, e-mail,
// corrections and voids.
import { randomUUID } from "node:crypto";

import { ApiFail, bodyObject, invalid, isObject, notFound, ok, noContent, type Context, type Route } from "../http.js";
import { locationOf, nowText, type Business, type DemoState, type IssuedReceipt } from "../state.js";
import { activeBusiness, formatMinor, signedIn } from "./common.js";
import { receiptNumber, syncReceipts } from "../state/receipts.js";
import { receiptPage, templateFor, templatesOf, viewOf } from "../state/receipt-templates.js";


function record(state: DemoState, r: IssuedReceipt, business: Business) {
  const loc = locationOf(state, business.id, r.money_location_id);
  const inv = r.invoice_id ? state.invoices.find((i) => i.id === r.invoice_id) : undefined;
  const balanceAfter = inv ? inv.lines.reduce((s, l) => s + l.line_total_minor, 0) - inv.payments.reduce((s, p) => s + p.amount_minor, 0) : null;
  return {
    id: r.id,
    number: r.number,
    display_number: r.number,
    status: r.status,
    is_fiscal: r.is_fiscal,
    backfilled: false,
    customer_name: r.customer_name,
    customer_phone: r.customer_phone,
    customer_email: r.customer_email,
    notes: r.notes,
    currency: r.currency,
    total_minor: r.total_minor,
    discount_minor: 0,
    issued_at: r.issued_at,
    invoice_id: r.invoice_id,
    transaction_id: r.transaction_id,
    source_label: r.source_label,
    source: { transaction_voided: r.status === "voided", transaction_voided_reason: r.void_reason },
    details: { invoice_number: r.invoice_number, withholding_tax_minor: null, balance_after_minor: balanceAfter, on_account: false, credit_balance_minor: null },
    payment_methods: [{ label: loc?.label ?? "Payment", amount_minor: r.total_minor }],
    operator_name: r.operator_name,
    lines: r.lines,
    fiscal: null,
    business: { name: business.name },
    replaced_by_id: r.replaced_by_id,
    replaces_id: r.replaces_id,
    history: r.history,
  };
}

function findReceipt(ctx: Context, business: Business): IssuedReceipt {
  syncReceipts(ctx.state, business);
  const r = ctx.state.receipts.find((x) => x.business_id === business.id && x.id === ctx.params.id);
  if (!r) throw notFound("Receipt");
  return r;
}


// The receipt drawn in its template (or the one asked for).
function html(state: DemoState, r: IssuedReceipt, business: Business, templateId: string): string {
  const t = templateFor(state, business.id, templateId, r.kind)!;
  return receiptPage(state, business, t, viewOf(state, r, business));
}

// A one-page PDF with the receipt's number and total, enough for a viewer to open.
function pdf(r: IssuedReceipt): string {
  const text = `Receipt ${r.number} ${formatMinor(r.total_minor, r.currency)}`.replace(/[()\\]/g, "");
  const stream = `BT /F1 14 Tf 40 760 Td (${text}) Tj ET`;
  const objs = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
    `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  ];
  let out = "%PDF-1.4\n";
  const offsets: number[] = [];
  objs.forEach((o, i) => {
    offsets.push(out.length);
    out += `${i + 1} 0 obj\n${o}\nendobj\n`;
  });
  const xref = out.length;
  out += `xref\n0 ${objs.length + 1}\n0000000000 65535 f \n${offsets.map((o) => `${String(o).padStart(10, "0")} 00000 n \n`).join("")}`;
  out += `trailer\n<< /Size ${objs.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return out;
}

// The money-in entry a receipt covered leaves the books with it (the balance moved already).
function closeEntry(ctx: Context, r: IssuedReceipt, reason: string): void {
  const t = ctx.state.transactions.find((x) => x.business_id === r.business_id && x.id === r.transaction_id);
  if (!t || t.is_nullified) return;
  t.is_nullified = true;
  t.nullified_at = nowText(ctx.state);
  t.nullify_reason = reason;
  t.nullified_by = signedIn(ctx).display_name;
}

function textOrNull(v: unknown): string | null {
  return typeof v === "string" && v.trim() !== "" ? v.trim() : null;
}

function readLines(raw: unknown) {
  if (!Array.isArray(raw) || raw.length === 0) throw invalid([["body", "lines"], "A receipt needs at least one line"]);
  return raw.map((l, i) => {
    if (!isObject(l) || typeof l.name !== "string" || l.name.trim() === "") throw invalid([["body", "lines", i, "name"], "Field required"]);
    const qty = typeof l.qty === "number" && l.qty > 0 ? l.qty : 1;
    const unit = typeof l.unit_price_minor === "number" && Number.isSafeInteger(l.unit_price_minor) && l.unit_price_minor >= 0 ? l.unit_price_minor : 0;
    return { name: l.name.trim(), qty, unit_price_minor: unit, product_id: typeof l.product_id === "string" ? l.product_id : null };
  });
}

const totalOf = (lines: Array<{ qty: number; unit_price_minor: number | null }>) => lines.reduce((s, l) => s + Math.round(l.qty * (l.unit_price_minor ?? 0)), 0);

function issue(ctx: Context) {
  const user = signedIn(ctx);
  const business = activeBusiness(ctx);
  const state = ctx.state;
  syncReceipts(state, business);
  const body = bodyObject(ctx);
  const who = { customer_name: textOrNull(body.customer_name), customer_phone: textOrNull(body.customer_phone), customer_email: textOrNull(body.customer_email), notes: textOrNull(body.notes) };
  let base: Pick<IssuedReceipt, "currency" | "total_minor" | "issued_at" | "transaction_id" | "money_location_id" | "lines" | "source_label">;
  if (body.mode === "existing") {
    const src = state.moneyIn.find((m) => m.business_id === business.id && m.transaction_id === body.transaction_id);
    if (!src || state.receipts.some((r) => r.transaction_id === src.transaction_id)) throw new ApiFail(409, "That payment already has a receipt, or it is not money in.");
    base = {
      currency: src.currency, total_minor: src.amount_minor, issued_at: src.occurred_at, transaction_id: src.transaction_id, money_location_id: src.money_location_id,
      lines: [{ name: src.note ?? "Payment", qty: 1, unit_price_minor: src.amount_minor, product_id: null }], source_label: src.note ?? "Money in",
    };
    if (!who.customer_name) who.customer_name = src.counterparty_name;
  } else if (body.mode === "new") {
    const loc = typeof body.money_location_id === "string" ? locationOf(state, business.id, body.money_location_id) : undefined;
    if (!loc || loc.type === "receivable") throw invalid([["body", "money_location_id"], "Choose an account the money went into"]);
    const lines = readLines(body.lines);
    const total = totalOf(lines);
    if (total <= 0) throw invalid([["body", "lines"], "The receipt total must be above 0"]);
    const when = typeof body.occurred_at === "string" && !Number.isNaN(Date.parse(body.occurred_at)) ? new Date(body.occurred_at).toISOString() : nowText(state);
    const txn = `txn-${randomUUID()}`;
    loc.balance_minor += total;
    base = { currency: loc.currency, total_minor: total, issued_at: when, transaction_id: txn, money_location_id: loc.id, lines, source_label: textOrNull(body.reference) ? `Sale · ${String(body.reference).trim()}` : "Sale" };
  } else {
    throw invalid([["body", "mode"], "new or existing"]);
  }
  const r: IssuedReceipt = {
    id: `rc-${randomUUID()}`, business_id: business.id, number: receiptNumber(state, business), kind: "other", status: "issued", is_fiscal: false, ...who,
    invoice_id: null, invoice_number: null, void_reason: null, operator_name: user.display_name, template_id: "tpl-classic", share_token: null,
    replaced_by_id: null, replaces_id: null, history: [{ what: "Issued", by: user.display_name, at: nowText(state), reason: null }], ...base,
  };
  state.receipts.push(r);
  return ok({ id: r.id }, 201);
}

function voidPreview(r: IssuedReceipt) {
  if (r.status !== "issued") return { allowed: false, effects: [], blocker: "This receipt is no longer in force." };
  if (r.is_fiscal) return { allowed: false, effects: [], blocker: "Filed with URA: a credit note corrects it, not a void." };
  return {
    allowed: true,
    blocker: null,
    effects: [`Take ${formatMinor(r.total_minor, r.currency)} back out of the books.`, "Keep this receipt, marked void, with your reason."],
  };
}

function reasonOf(body: Record<string, unknown>): string {
  const reason = typeof body.reason === "string" ? body.reason.trim() : "";
  if (reason.length < 3) throw invalid([["body", "reason"], "Say why, in at least 3 characters"]);
  return reason;
}

export const receiptRoutes: Route[] = [
  {
    method: "GET",
    pattern: "/issued-receipts",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      syncReceipts(ctx.state, business);
      const q = (ctx.query.get("q") ?? "").trim().toLowerCase();
      const from = ctx.query.get("date_from");
      const to = ctx.query.get("date_to");
      const view = ctx.query.get("view") ?? "all";
      const page = Math.max(1, Number(ctx.query.get("page") ?? 1) || 1);
      const size = Math.min(200, Math.max(1, Number(ctx.query.get("page_size") ?? 50) || 50));
      const inPeriod = ctx.state.receipts.filter((r) => {
        if (r.business_id !== business.id) return false;
        const day = r.issued_at.slice(0, 10);
        if (from && day < from) return false;
        if (to && day > to) return false;
        if (q && ![r.number, r.customer_name ?? "", r.source_label, r.invoice_number ?? "", String(r.total_minor / 1)].some((t) => t.toLowerCase().includes(q))) return false;
        return true;
      });
      const inView = (r: IssuedReceipt, v: string) => (v === "voided" ? r.status !== "issued" : v === "all" || r.kind === v);
      const rows = inPeriod.filter((r) => inView(r, view)).sort((a, b) => b.issued_at.localeCompare(a.issued_at));
      const totals = new Map<string, number>();
      for (const r of rows) if (r.status === "issued") totals.set(r.currency, (totals.get(r.currency) ?? 0) + r.total_minor);
      return ok({
        items: rows.slice((page - 1) * size, page * size).map((r) => record(ctx.state, r, business)),
        total: rows.length,
        page_size: size,
        totals: [...totals].map(([currency, total_minor]) => ({ currency, total_minor })),
        counts: Object.fromEntries(["all", "till", "invoices", "other", "voided"].map((v) => [v, inPeriod.filter((r) => inView(r, v)).length])),
      });
    },
  },
  { method: "POST", pattern: "/issued-receipts", handler: issue },
  {
    method: "GET",
    pattern: "/issued-receipts/sources",
    handler: (ctx) => {
      const business = activeBusiness(ctx);
      syncReceipts(ctx.state, business);
      const covered = new Set(ctx.state.receipts.map((r) => r.transaction_id));
      const q = (ctx.query.get("q") ?? "").trim().toLowerCase();
      const txn = ctx.query.get("transaction_id");
      const list = ctx.state.moneyIn
        .filter((m) => m.business_id === business.id && !covered.has(m.transaction_id))
        .filter((m) => (txn ? m.transaction_id === txn : !q || [m.counterparty_name ?? "", m.note ?? "", String(m.amount_minor)].some((t) => t.toLowerCase().includes(q))))
        .map((m) => ({
          transaction_id: m.transaction_id, counterparty_name: m.counterparty_name, note: m.note,
          account: locationOf(ctx.state, business.id, m.money_location_id)?.label ?? null, occurred_at: m.occurred_at, currency: m.currency, amount_minor: m.amount_minor,
        }));
      return ok({ sources: list });
    },
  },
  { method: "GET", pattern: "/issued-receipts/:id", handler: (ctx) => { const b = activeBusiness(ctx); return ok(record(ctx.state, findReceipt(ctx, b), b)); } },
  {
    method: "GET",
    pattern: "/issued-receipts/:id/html",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const r = findReceipt(ctx, b);
      const asked = ctx.query.get("template_id");
      if (asked !== null && !templatesOf(ctx.state, b.id).some((x) => x.id === asked)) throw notFound("Template");
      const t = asked ?? r.template_id;
      return ok({ html: html(ctx.state, r, b, t), share_url: r.share_token ? `https://receipts.demo.vek.test/r/${r.share_token}` : null, template_id: t });
    },
  },
  {
    method: "GET",
    pattern: "/issued-receipts/:id/pdf",
    handler: (ctx) => {
      const r = findReceipt(ctx, activeBusiness(ctx));
      return { status: 200, raw: { contentType: "application/pdf", text: pdf(r), filename: `${r.number}.pdf` } };
    },
  },
  {
    method: "POST",
    pattern: "/issued-receipts/:id/share",
    handler: (ctx) => {
      const r = findReceipt(ctx, activeBusiness(ctx));
      r.share_token ??= randomUUID().replace(/-/g, "");
      return ok({ url: `https://receipts.demo.vek.test/r/${r.share_token}` });
    },
  },
  {
    method: "DELETE",
    pattern: "/issued-receipts/:id/share",
    handler: (ctx) => {
      findReceipt(ctx, activeBusiness(ctx)).share_token = null;
      return noContent();
    },
  },
  {
    method: "POST",
    pattern: "/issued-receipts/:id/email",
    handler: (ctx) => {
      const r = findReceipt(ctx, activeBusiness(ctx));
      const to = textOrNull(bodyObject(ctx).to);
      if (!to || !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(to)) throw invalid([["body", "to"], "An e-mail address"]);
      r.history.push({ what: `E-mailed to ${to}`, by: signedIn(ctx).display_name, at: nowText(ctx.state), reason: null });
      return ok({ sent_to: to });
    },
  },
  {
    method: "PATCH",
    pattern: "/issued-receipts/:id",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const r = findReceipt(ctx, b);
      const body = bodyObject(ctx);
      if (typeof body.template_id === "string") {
        if (!templatesOf(ctx.state, b.id).some((t) => t.id === body.template_id)) throw invalid([["body", "template_id"], "Unknown template"]);
        r.template_id = body.template_id;
      }
      for (const k of ["customer_name", "customer_phone", "customer_email"] as const) {
        if (!(k in body)) continue;
        if (r.is_fiscal) throw new ApiFail(409, "Filed with URA: the customer cannot change.");
        r[k] = textOrNull(body[k]);
      }
      if ("notes" in body) r.notes = textOrNull(body.notes);
      r.history.push({ what: "Details changed", by: signedIn(ctx).display_name, at: nowText(ctx.state), reason: null });
      return ok(record(ctx.state, r, b));
    },
  },
  { method: "POST", pattern: "/issued-receipts/:id/void/preview", handler: (ctx) => ok(voidPreview(findReceipt(ctx, activeBusiness(ctx)))) },
  {
    method: "POST",
    pattern: "/issued-receipts/:id/void",
    handler: (ctx) => {
      const b = activeBusiness(ctx);
      const r = findReceipt(ctx, b);
      const check = voidPreview(r);
      if (!check.allowed) throw new ApiFail(409, check.blocker ?? "Not allowed");
      const body = bodyObject(ctx);
      if (body.confirm !== true) throw invalid([["body", "confirm"], "Confirm the void"]);
      const reason = reasonOf(body);
      r.status = "voided";
      r.void_reason = reason;
      closeEntry(ctx, r, reason);
      const loc = locationOf(ctx.state, b.id, r.money_location_id);
      if (loc) loc.balance_minor -= r.total_minor;
      r.history.push({ what: "Voided", by: signedIn(ctx).display_name, at: nowText(ctx.state), reason });
      return ok(record(ctx.state, r, b));
    },
  },
  {
    method: "POST",
    pattern: "/issued-receipts/:id/correction/preview",
    handler: (ctx) => {
      const r = findReceipt(ctx, activeBusiness(ctx));
      const check = voidPreview(r);
      if (!check.allowed) return ok(check);
      const lines = readLines(bodyObject(ctx).lines);
      return ok({
        allowed: true,
        blocker: null,
        effects: [
          `Reverse the original ${formatMinor(r.total_minor, r.currency)}, keeping it on record.`,
          `Record the corrected sale of ${formatMinor(totalOf(lines), r.currency)} with a new receipt.`,
        ],
      });
    },
  },
  {
    method: "POST",
    pattern: "/issued-receipts/:id/correction",
    handler: (ctx) => {
      const user = signedIn(ctx);
      const b = activeBusiness(ctx);
      const r = findReceipt(ctx, b);
      const check = voidPreview(r);
      if (!check.allowed) throw new ApiFail(409, check.blocker ?? "Not allowed");
      const body = bodyObject(ctx);
      if (body.confirm !== true) throw invalid([["body", "confirm"], "Confirm the change"]);
      const reason = reasonOf(body);
      const lines = readLines(body.lines);
      const total = totalOf(lines);
      const locId = typeof body.money_location_id === "string" ? body.money_location_id : r.money_location_id;
      const loc = locationOf(ctx.state, b.id, locId);
      if (!loc || loc.type === "receivable") throw invalid([["body", "money_location_id"], "Unknown account"]);
      const old = locationOf(ctx.state, b.id, r.money_location_id);
      if (old) old.balance_minor -= r.total_minor;
      loc.balance_minor += total;
      const when = typeof body.occurred_at === "string" && !Number.isNaN(Date.parse(body.occurred_at)) ? new Date(body.occurred_at).toISOString() : r.issued_at;
      const next: IssuedReceipt = {
        ...r, id: `rc-${randomUUID()}`, number: receiptNumber(ctx.state, b), status: "issued", total_minor: total, lines, issued_at: when,
        transaction_id: `txn-${randomUUID()}`, money_location_id: loc.id, share_token: null, replaced_by_id: null, replaces_id: r.id,
        history: [{ what: "Issued as a correction", by: user.display_name, at: nowText(ctx.state), reason }],
      };
      r.status = "replaced";
      r.replaced_by_id = next.id;
      closeEntry(ctx, r, reason);
      r.history.push({ what: "Replaced by a corrected receipt", by: user.display_name, at: nowText(ctx.state), reason });
      ctx.state.receipts.push(next);
      return ok({ id: next.id }, 201);
    },
  },
];
