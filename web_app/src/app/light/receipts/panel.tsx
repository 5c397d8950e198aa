// One receipt: its facts and history, its look, and what can be done with it.
import { useEffect, useState } from "react";
import { getWebToken } from "@ui/api";
import { buildReceiptHtml } from "@ui/printable/receipt";
import { printReceiptHtml, type Opener } from "@ui/printable/print-window";
import { PageLink } from "@ui/shared/page-link";
import { siteOrigin } from "@ui/start/web-session";
import { usePageData } from "@web/lib/page-frame/page-data";
import { currencyDecimals, formatMoneyMinor, localDay, readTime, whatsappShareLink } from "@web/lib/page-helpers";
import { qrEncoder } from "@web/lib/qr";
import * as api from "./api";
import { LineEditor } from "./line-editor";
import type { Preview, Receipt } from "./receipt-types";
import {
  blankRow,
  canConfirm,
  correctionBody,
  detailsBody,
  forText,
  paidByText,
  panelNotes,
  pdfFileName,
  whatsappReceiptText,
  whenText,
  type CustomerFields,
  type LineRow,
} from "./receipts-logic";

export type ReceiptFirst = "pdf" | "print" | "edit" | "money" | "void" | null;

const PRINT_BLOCKED = "Your browser blocked the print window. Allow pop-ups for this site.";
const failText = (e: unknown, fallback = "That did not work.") => (e instanceof Error && e.message ? e.message : fallback);
const opener: Opener = (url, target, features) => window.open(url, target, features) as unknown as ReturnType<Opener>;

function saveBlob(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

// The shared printable receipt, for receipts the server sent no HTML for.
function fallbackHtml(r: Receipt): string {
  const rows: Array<{ label: string; value: string }> = [];
  const d = r.details ?? {};
  const money = (m: number) => formatMoneyMinor(m, r.currency);
  if (d.invoice_number) rows.push({ label: "Invoice", value: d.invoice_number });
  if (d.withholding_tax_minor) rows.push({ label: "Tax withheld", value: money(d.withholding_tax_minor) });
  if (typeof d.balance_after_minor === "number") rows.push({ label: "Balance on invoice", value: money(d.balance_after_minor) });
  if (d.on_account) rows.push({ label: "Paid", value: "On account" });
  if (d.on_account && d.credit_balance_minor) rows.push({ label: "Now owed", value: money(d.credit_balance_minor) });
  if (r.operator_name) rows.push({ label: "Served by", value: r.operator_name });
  const second = r.payment_methods.length === 2 ? r.payment_methods[1] : undefined;
  const fiscal = r.fiscal as { fiscal_number?: string | null; antifake_code?: string | null } | null;
  return buildReceiptHtml(
    {
      receipt_number: r.display_number,
      total_minor: r.total_minor,
      currency: r.currency,
      customer_name: r.customer_name,
      occurred_at: r.issued_at,
      lines: r.lines.map((l) => ({ name: l.name, qty: l.qty, unit_price_minor: l.unit_price_minor, line_total_minor: (l.unit_price_minor ?? 0) * l.qty })),
      fiscal,
    },
    { name: r.business?.name ?? "" },
    {
      paidInto: d.on_account ? null : (r.payment_methods[0]?.label ?? null),
      secondPayment: second ? { label: second.label, minor: second.amount_minor } : null,
      rows,
      banner: r.status === "voided" ? "VOIDED" : r.status === "replaced" ? "REPLACED" : null,
    },
    { qr: qrEncoder, siteOrigin: siteOrigin() },
  );
}

function fieldsOf(r: Receipt): CustomerFields {
  return { name: r.customer_name ?? "", phone: r.customer_phone ?? "", email: r.customer_email ?? "", notes: r.notes ?? "" };
}

export function ReceiptPanel({ id, first, onClose, onSwitch, onChanged }: {
  id: string;
  first: ReceiptFirst;
  onClose: () => void;
  onSwitch: (id: string) => void;
  onChanged: () => void;
}) {
  const token = getWebToken();
  const one = usePageData<Receipt>(`/issued-receipts/${encodeURIComponent(id)}`, token);
  const r = one.data;
  const [templates, setTemplates] = useState<Array<{ id: string; name: string }>>([]);
  const [look, setLook] = useState<string | null>(null);
  const [kept, setKept] = useState<string | null>(null);
  const [html, setHtml] = useState<{ html: string; share_url: string | null; template_id: string | null } | null>(null);
  const [share, setShare] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [emailTo, setEmailTo] = useState<string | null>(null);
  const [dialog, setDialog] = useState<ReceiptFirst>(null);
  const [ran, setRan] = useState(false);

  useEffect(() => void api.getTemplates().then(setTemplates, () => setTemplates([])), []);
  useEffect(() => {
    api.getHtml(id, look).then(
      (h) => {
        setHtml(h);
        if (h.share_url) setShare(h.share_url);
        if (look === null && h.template_id) {
          setLook(h.template_id);
          setKept(h.template_id);
        }
      },
      () => setHtml(null),
    );
  }, [id, look]);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape" && !dialog) onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [dialog, onClose]);

  const run = async (what: () => Promise<string | null>) => {
    try {
      setNotice(await what());
    } catch (e) {
      setNotice(failText(e));
    }
  };
  const pdf = () =>
    run(async () => {
      if (!r) return null;
      try {
        const { blob, disposition } = await api.fetchPdf(id, look);
        saveBlob(blob, pdfFileName(disposition, r.display_number));
        return "PDF downloaded.";
      } catch {
        return "The PDF could not be made right now.";
      }
    });
  const print = () =>
    run(async () => {
      if (!r) return null;
      const doc = html?.html || fallbackHtml(r);
      return printReceiptHtml(doc, opener) ? null : PRINT_BLOCKED;
    });
  const link = async (): Promise<string> => {
    if (share) return share;
    const u = await api.shareReceipt(id);
    setShare(u);
    return u;
  };
  const copyLink = () =>
    run(async () => {
      const url = await link();
      try {
        await navigator.clipboard.writeText(url);
        return "Link copied. Anyone with it can see this one receipt.";
      } catch {
        return `Share this link: ${url}`;
      }
    });
  const whatsapp = () =>
    run(async () => {
      if (!r) return null;
      const url = await link();
      const number = (r.customer_phone ?? "").replace(/\D/g, "") || null;
      window.open(whatsappShareLink(number, whatsappReceiptText(r, url)), "_blank", "noopener,noreferrer");
      return null;
    });

  useEffect(() => {
    if (ran || !r || !first) return;
    if (first === "print" && html === null) return;
    setRan(true);
    if (first === "pdf") void pdf();
    else if (first === "print") void print();
    else setDialog(first);
  });

  if (!r) {
    return (
      <aside className="vek-rc-panel" aria-label="Receipt">
        <p>{one.error ?? "Loading…"}</p>
        <button type="button" onClick={onClose}>Close</button>
      </aside>
    );
  }
  const issued = r.status === "issued";
  return (
    <aside className="vek-rc-panel" aria-label={`Receipt ${r.display_number}`}>
      <header className="vek-row vek-between">
        <div>
          <h2>Receipt {r.display_number}</h2>
          <div className="vek-muted">{`${forText(r)} · ${whenText(r.issued_at)}`}</div>
        </div>
        <button type="button" onClick={onClose}>Close</button>
      </header>
      {panelNotes(r).map((n) => (
        <p key={n} className="vek-rc-note-box">{n}</p>
      ))}
      {notice ? <p role="status">{notice}</p> : null}
      <div className="vek-row vek-wrap">
        <button type="button" onClick={() => void pdf()}>PDF</button>
        <button type="button" onClick={() => void print()}>Print</button>
        <button type="button" onClick={() => void copyLink()}>Copy link</button>
        <button type="button" onClick={() => void whatsapp()}>WhatsApp</button>
        <button type="button" onClick={() => setEmailTo(r.customer_email ?? "")}>Email</button>
        {r.invoice_id ? <PageLink href={`/light/invoices?open=${encodeURIComponent(r.invoice_id)}`}>Invoice</PageLink> : null}
      </div>
      {emailTo !== null ? (
        <form
          className="vek-row"
          onSubmit={(e) => {
            e.preventDefault();
            void run(async () => `Sent to ${(await api.emailReceipt(id, emailTo.trim())).sent_to ?? emailTo.trim()}, with the PDF attached.`).then(() => setEmailTo(null));
          }}
        >
          <input aria-label="Email address" value={emailTo} onChange={(e) => setEmailTo(e.target.value)} />
          <button type="submit" disabled={!emailTo.includes("@")}>Send</button>
        </form>
      ) : null}
      <div className="vek-row vek-wrap">
        {issued ? <button type="button" onClick={() => setDialog("edit")}>Edit details</button> : null}
        {issued && !r.is_fiscal ? <button type="button" onClick={() => setDialog("money")}>Change the money</button> : null}
        {issued && !r.is_fiscal ? <button type="button" className="vek-danger" onClick={() => setDialog("void")}>Void</button> : null}
        {r.replaced_by_id ? <button type="button" onClick={() => onSwitch(r.replaced_by_id as string)}>Open the receipt that replaced this one</button> : null}
        {r.replaces_id ? <button type="button" onClick={() => onSwitch(r.replaces_id as string)}>This replaces an earlier receipt — open it</button> : null}
      </div>
      <section>
        <h3>Look</h3>
        <div className="vek-row">
          <select aria-label="Template" value={look ?? ""} onChange={(e) => setLook(e.target.value || null)}>
            {templates.map((t) => (
              <option key={t.id} value={t.id}>{t.name}</option>
            ))}
          </select>
          {look && look !== kept ? (
            <button
              type="button"
              onClick={() =>
                void run(async () => {
                  await api.patchReceipt(id, { template_id: look });
                  setKept(look);
                  return "This receipt now uses that look — for its PDF and its link too.";
                })
              }
            >
              Keep this look for this receipt
            </button>
          ) : null}
          <PageLink href="/light/settings/receipts">Edit templates</PageLink>
        </div>
        {/* Server HTML only in a frame without scripts or this page's origin. */}
        {html?.html ? <iframe title="Receipt preview" className="vek-rc-preview" sandbox="" srcDoc={html.html} /> : null}
      </section>
      {share ? (
        <div className="vek-row">
          <code className="vek-rc-link">{share}</code>
          <button type="button" onClick={() => void run(async () => (await api.withdrawShare(id), setShare(null), "Link withdrawn. Anyone who had it can no longer open the receipt."))}>
            Withdraw link
          </button>
        </div>
      ) : null}
      <dl className="vek-rc-facts">
        <dt>Customer</dt>
        <dd>{`${r.customer_name || "Walk-in"}${r.customer_phone ? ` · ${r.customer_phone}` : ""}`}</dd>
        <dt>Paid by</dt>
        <dd>{paidByText(r, true)}</dd>
        {r.discount_minor > 0 ? (
          <>
            <dt>Discount given</dt>
            <dd>{formatMoneyMinor(r.discount_minor, r.currency)}</dd>
          </>
        ) : null}
        {r.operator_name ? (
          <>
            <dt>Served by</dt>
            <dd>{r.operator_name}</dd>
          </>
        ) : null}
      </dl>
      {r.history.length > 0 ? (
        <section>
          <h3>What happened to it</h3>
          <ul className="vek-plain">
            {r.history.map((h, i) => (
              <li key={i}>
                {[h.what, h.by, whenText(h.at)].filter(Boolean).join(" · ")}
                {h.reason ? ` “${h.reason}”` : ""}
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      {dialog === "edit" ? (
        <EditDetails receipt={r} onClose={() => setDialog(null)} onSaved={() => (setDialog(null), one.reload(), onChanged())} />
      ) : null}
      {dialog === "money" ? (
        <ChangeMoney receipt={r} onClose={() => setDialog(null)} onDone={(newId) => (setDialog(null), onChanged(), onSwitch(newId))} />
      ) : null}
      {dialog === "void" ? <VoidDialog receipt={r} onClose={() => setDialog(null)} onDone={() => (setDialog(null), one.reload(), onChanged())} /> : null}
    </aside>
  );
}

function EditDetails({ receipt, onClose, onSaved }: { receipt: Receipt; onClose: () => void; onSaved: () => void }) {
  const [f, setF] = useState(fieldsOf(receipt));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const lock = receipt.is_fiscal;
  const save = async () => {
    setBusy(true);
    try {
      await api.patchReceipt(receipt.id, detailsBody(receipt, f));
      onSaved();
    } catch (e) {
      setError(failText(e, "Could not save."));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="vek-rc-modal" role="dialog" aria-label={`Edit receipt ${receipt.display_number}`}>
      <div className="vek-rc-card">
        <h2>Edit receipt {receipt.display_number}</h2>
        <p className="vek-muted">Who it is for and its note. This does not touch the money or your books.</p>
        {lock ? <p>Filed with URA with the customer as it stands, so the customer cannot be changed. The note can.</p> : null}
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <label>Customer <input disabled={lock} value={f.name} onChange={(e) => setF({ ...f, name: e.target.value })} /></label>
        <label>Phone <input disabled={lock} value={f.phone} onChange={(e) => setF({ ...f, phone: e.target.value })} /></label>
        <label>Email <input disabled={lock} value={f.email} onChange={(e) => setF({ ...f, email: e.target.value })} /></label>
        <label>Note on the receipt <textarea value={f.notes} onChange={(e) => setF({ ...f, notes: e.target.value })} /></label>
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>Cancel</button>
          <button type="button" className="vek-primary" disabled={busy} onClick={() => void save()}>{busy ? "Saving…" : "Save"}</button>
        </footer>
      </div>
    </div>
  );
}

function EffectsList({ preview, title }: { preview: Preview; title: string }) {
  return (
    <>
      <p>{title}</p>
      <ul>
        {preview.effects.map((e) => (
          <li key={e}>{e}</li>
        ))}
      </ul>
    </>
  );
}

function ChangeMoney({ receipt, onClose, onDone }: { receipt: Receipt; onClose: () => void; onDone: (id: string) => void }) {
  const d = currencyDecimals(receipt.currency);
  const [rows, setRows] = useState<LineRow[]>(() =>
    receipt.lines.length > 0
      ? receipt.lines.map((l) => ({
          ...blankRow(),
          name: l.name,
          qty: String(l.qty),
          price: l.unit_price_minor === null ? "" : d === 0 ? String(l.unit_price_minor) : (l.unit_price_minor / 10 ** d).toFixed(d),
          productId: l.product_id,
        }))
      : [blankRow()],
  );
  const originalDay = (() => {
    const t = readTime(receipt.issued_at);
    return t ? localDay(t) : "";
  })();
  const [day, setDay] = useState(originalDay);
  const [accounts, setAccounts] = useState<Array<{ id: string; label: string }>>([]);
  const [accountId, setAccountId] = useState("");
  const [reason, setReason] = useState("");
  const [preview, setPreview] = useState<Preview | null>(null);
  const [ticked, setTicked] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => void api.balances().then((b) => setAccounts((b.locations ?? []).filter((l) => l.currency === receipt.currency && l.type !== "receivable")), () => setAccounts([])), [receipt.currency]);
  const edit = <T,>(set: (v: T) => void) => (v: T) => {
    set(v);
    setPreview(null);
    setTicked(false);
  };
  const body = () => correctionBody({ rows, currency: receipt.currency, day, originalDay, accountId: accountId || null, reason }, currencyDecimals);
  const check = async () => {
    setBusy(true);
    try {
      setPreview(await api.correctionPreview(receipt.id, body()));
    } catch (e) {
      setError(failText(e, "Could not check that."));
    } finally {
      setBusy(false);
    }
  };
  const change = async () => {
    setBusy(true);
    try {
      const a = await api.correctReceipt(receipt.id, body());
      onDone(a.id);
    } catch (e) {
      setError(failText(e, "The change could not be made."));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="vek-rc-modal" role="dialog" aria-label={`Change the money on ${receipt.display_number}`}>
      <div className="vek-rc-card">
        <h2>Change the money on {receipt.display_number}</h2>
        <p className="vek-muted">
          Your books are a record: the original is reversed (and kept) and the corrected sale recorded, with a new receipt in its place. Owner or accountant only.
        </p>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <LineEditor rows={rows} currency={receipt.currency} products={[]} onChange={edit(setRows)} />
        <div className="vek-row vek-wrap">
          <label>Date <input type="date" value={day} onChange={(e) => edit(setDay)(e.target.value)} /></label>
          <label>
            Paid into{" "}
            <select value={accountId} onChange={(e) => edit(setAccountId)(e.target.value)}>
              <option value="">As it was</option>
              {accounts.map((a) => (
                <option key={a.id} value={a.id}>{a.label}</option>
              ))}
            </select>
          </label>
        </div>
        <label>
          <input aria-label="Why" placeholder="Why — kept with the record (e.g. customer took 8, not 10)" value={reason} onChange={(e) => edit(setReason)(e.target.value)} />
        </label>
        {preview === null ? (
          <footer className="vek-row vek-end">
            <button type="button" onClick={onClose}>Cancel</button>
            <button type="button" disabled={busy} onClick={() => void check()}>{busy ? "Checking…" : "See what changes"}</button>
          </footer>
        ) : !preview.allowed ? (
          <>
            <p>{preview.blocker}</p>
            <button type="button" onClick={onClose}>Close</button>
          </>
        ) : (
          <>
            <EffectsList preview={preview} title="This will:" />
            <label>
              <input type="checkbox" checked={ticked} onChange={(e) => setTicked(e.target.checked)} /> I understand this changes the money in my books.
            </label>
            {reason.trim().length < 3 ? <p className="vek-muted">Say why first.</p> : null}
            <footer className="vek-row vek-end">
              <button type="button" onClick={() => setPreview(null)}>Back</button>
              <button type="button" className="vek-primary" disabled={busy || !canConfirm(ticked, reason)} onClick={() => void change()}>
                {busy ? "Changing…" : "Make the change"}
              </button>
            </footer>
          </>
        )}
      </div>
    </div>
  );
}

function VoidDialog({ receipt, onClose, onDone }: { receipt: Receipt; onClose: () => void; onDone: () => void }) {
  const [preview, setPreview] = useState<Preview | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [reason, setReason] = useState("");
  const [ticked, setTicked] = useState(false);
  const [busy, setBusy] = useState(false);
  useEffect(() => void api.voidPreview(receipt.id).then(setPreview, () => setError("Could not check that.")), [receipt.id]);
  const go = async () => {
    setBusy(true);
    try {
      await api.voidReceipt(receipt.id, reason);
      onDone();
    } catch (e) {
      setError(failText(e, "It could not be voided."));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="vek-rc-modal" role="dialog" aria-label={`Void receipt ${receipt.display_number}`}>
      <div className="vek-rc-card">
        <h2>Void receipt {receipt.display_number}</h2>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        {preview === null && !error ? <p>Checking…</p> : null}
        {preview && !preview.allowed ? (
          <>
            <p>{preview.blocker}</p>
            <button type="button" onClick={onClose}>Close</button>
          </>
        ) : null}
        {preview?.allowed ? (
          <>
            <EffectsList preview={preview} title="Voiding will:" />
            <input aria-label="Why" placeholder="Why — kept with the record" value={reason} onChange={(e) => setReason(e.target.value)} />
            <label>
              <input type="checkbox" checked={ticked} onChange={(e) => setTicked(e.target.checked)} /> I understand this reverses the money in my books.
            </label>
            <footer className="vek-row vek-end">
              <button type="button" onClick={onClose}>Cancel</button>
              <button type="button" className="vek-danger" disabled={busy || !canConfirm(ticked, reason)} onClick={() => void go()}>
                {busy ? "Voiding…" : "Void it"}
              </button>
            </footer>
          </>
        ) : null}
      </div>
    </div>
  );
}
