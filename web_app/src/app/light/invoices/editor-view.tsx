// The invoice editor: a new invoice, an edit, or a copy of one.
import { useEffect, useMemo, useState, type KeyboardEvent } from "react";
import { usePageKeys } from "@ui/shared/page-keys";
import { isProvisionalId } from "@ui/api";
import { addDays, amountText, localDay } from "@web/lib/page-helpers";
import { errorText } from "@web/lib/page-kit/write";
import { createInvoice, customers as loadCustomers, patchInvoice, products as loadProducts } from "./api";
import {
  blankLine,
  checkEditor,
  createBody,
  editBody,
  editorLinesOf,
  editorTotals,
  lineSums,
  MAX_LINES,
  paymentRecorded,
  TAX_CHOICES,
  taxRateOf,
  amountFieldText,
  type EditorLine,
  type EditorState,
} from "./editor";
import { EDITOR } from "./invoices-texts";
import type { CustomerRecord, Invoice, ProductRecord } from "./invoice-types";
import { calendarDay } from "@web/lib/page-kit/days";

export interface EditorOpen {
  mode: "new" | "edit" | "duplicate";
  invoice?: Invoice;
  customerId?: string | null;
}

function initialState(open: EditorOpen, baseCurrency: string): EditorState {
  const today = localDay(new Date());
  const inv = open.invoice;
  if (inv && open.mode === "edit") {
    return {
      mode: "edit",
      customerId: inv.customer_id,
      customerText: inv.customer_name,
      issued: calendarDay(inv.issued_at),
      due: calendarDay(inv.due_at),
      currency: inv.currency,
      note: inv.note ?? "",
      tax: taxRateOf(inv.lines),
      lines: editorLinesOf(inv),
    };
  }
  return {
    mode: open.mode,
    customerId: inv?.customer_id ?? open.customerId ?? null,
    customerText: inv?.customer_name ?? "",
    issued: today,
    due: addDays(today, 14),
    currency: inv?.currency ?? baseCurrency,
    note: inv?.note ?? "",
    tax: inv ? taxRateOf(inv.lines) : "0",
    lines: inv ? editorLinesOf(inv) : [blankLine()],
  };
}

export interface Saved {
  invoice: Invoice;
  created: boolean;
  queued: boolean;
}

export function InvoiceEditor({ open, baseCurrency, onClose, onSaved }: {
  open: EditorOpen;
  baseCurrency: string;
  onClose: () => void;
  onSaved: (s: Saved) => void;
}) {
  const [s, setS] = useState<EditorState>(() => initialState(open, baseCurrency));
  const [people, setPeople] = useState<CustomerRecord[] | null>(null);
  const [catalog, setCatalog] = useState<ProductRecord[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [otherTax, setOtherTax] = useState(() => !TAX_CHOICES.includes(initialState(open, baseCurrency).tax as (typeof TAX_CHOICES)[number]));
  const locked = open.mode === "edit" && !!open.invoice && paymentRecorded(open.invoice);
  const editing = open.mode === "edit";

  useEffect(() => {
    void loadCustomers(false).then((list) => {
      setPeople(list);
      if (open.customerId && !open.invoice) {
        const c = list.find((x) => x.id === open.customerId);
        if (c) setS((p) => ({ ...p, customerText: c.name }));
      }
    });
    void loadProducts().then(setCatalog);
  }, [open]);

  usePageKeys({ escape: onClose, modal: true });

  const totals = editorTotals(s.lines, s.tax, s.currency);
  const setLine = (key: string, patch: Partial<EditorLine>) =>
    setS((p) => ({ ...p, lines: p.lines.map((l) => (l.key === key ? { ...l, ...patch } : l)) }));

  const save = async (status: "sent" | "draft") => {
    const check = checkEditor(s);
    if (!check.ok) {
      setError(check.error);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      const a = editing && open.invoice ? await patchInvoice(open.invoice.id, editBody(s, open.invoice)) : await createInvoice(createBody(s, status));
      const inv = a.data ?? open.invoice;
      if (!inv) return onClose();
      onSaved({ invoice: inv, created: !editing, queued: a.queued || isProvisionalId(String(inv.id)) });
    } catch (e) {
      setError(errorText(e, EDITOR.saveFailed));
    } finally {
      setBusy(false);
    }
  };

  const title = EDITOR.title(open.mode, open.invoice?.invoice_number ?? "");
  const matches = useMemo(() => {
    const q = s.customerText.trim().toLowerCase();
    if (!people || s.customerId || q === "") return [];
    return people.filter((c) => c.name.toLowerCase().includes(q)).slice(0, 8);
  }, [people, s.customerText, s.customerId]);

  return (
    <section className="vek-inv-editor" aria-label={title}>
      <header className="vek-inv-editor-head">
        <h2>{title}</h2>
        <span className="vek-muted">{EDITOR.escToClose}</span>
      </header>
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      <div className="vek-inv-fields">
        <label className="vek-inv-customer">
          {EDITOR.customer}
          <input
            value={s.customerText}
            disabled={editing}
            placeholder={people ? EDITOR.customerPlaceholder : EDITOR.loading}
            onChange={(e) => setS((p) => ({ ...p, customerText: e.target.value, customerId: null }))}
          />
          {matches.length > 0 ? (
            <ul className="vek-suggest" role="listbox">
              {matches.map((c) => (
                <li key={c.id} role="option" aria-selected={false} onMouseDown={() => setS((p) => ({ ...p, customerId: c.id, customerText: c.name }))}>
                  {c.name}
                  {c.phone ? ` · ${c.phone}` : ""}
                </li>
              ))}
            </ul>
          ) : null}
          {!editing && !s.customerId && s.customerText.trim() !== "" ? <span className="vek-muted">{EDITOR.newCustomer}</span> : null}
        </label>
        <label>
          {EDITOR.issued}
          <input type="date" value={s.issued} disabled={editing} onChange={(e) => setS((p) => ({ ...p, issued: e.target.value }))} />
        </label>
        <label>
          {EDITOR.due}
          <input type="date" value={s.due} onChange={(e) => setS((p) => ({ ...p, due: e.target.value }))} />
        </label>
        <label>
          {EDITOR.currency}
          <input value={s.currency} maxLength={3} size={4} disabled={locked} title={locked ? EDITOR.currencyLocked : undefined} onChange={(e) => setS((p) => ({ ...p, currency: e.target.value.toUpperCase() }))} />
        </label>
      </div>

      <table className="vek-inv-lines">
        <thead>
          <tr>
            <th />
            <th>{EDITOR.item}</th>
            <th>{EDITOR.description}</th>
            <th>{EDITOR.qty}</th>
            <th>{EDITOR.unitPrice(s.currency)}</th>
            <th>{EDITOR.discount}</th>
            <th>{EDITOR.amount}</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {s.lines.map((l, i) => (
            <tr key={l.key}>
              <td className="vek-muted">{i + 1}</td>
              <td>
                <ProductField
                  value={l.name}
                  disabled={locked}
                  products={catalog}
                  onChange={(name) => setLine(l.key, { name })}
                  onPick={(p) =>
                    setLine(l.key, {
                      name: p.name,
                      ...(p.currency === s.currency && typeof p.price_minor === "number" ? { price: amountFieldText(p.price_minor, s.currency) } : {}),
                    })
                  }
                />
              </td>
              <td><input aria-label={EDITOR.descriptionOf(i + 1)} value={l.description} disabled={locked} onChange={(e) => setLine(l.key, { description: e.target.value })} /></td>
              <td><input aria-label={EDITOR.qtyOf(i + 1)} className="vek-num" value={l.qty} disabled={locked} onChange={(e) => setLine(l.key, { qty: e.target.value })} /></td>
              <td><input aria-label={EDITOR.unitPriceOf(i + 1)} className="vek-num" value={l.price} disabled={locked} onChange={(e) => setLine(l.key, { price: e.target.value })} /></td>
              <td><input aria-label={EDITOR.discountOf(i + 1)} className="vek-num" value={l.discount} disabled={locked} onChange={(e) => setLine(l.key, { discount: e.target.value })} /></td>
              <td className="vek-num">{amountText(lineSums(l, s.currency).amount, s.currency)}</td>
              <td>
                {s.lines.length > 1 && !locked ? (
                  <button type="button" aria-label={EDITOR.removeLine(i + 1)} onClick={() => setS((p) => ({ ...p, lines: p.lines.filter((x) => x.key !== l.key) }))}>
                    ×
                  </button>
                ) : null}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      {locked ? (
        <p className="vek-muted">{EDITOR.linesLocked}</p>
      ) : (
        <div className="vek-row">
          <button type="button" disabled={s.lines.length >= MAX_LINES} onClick={() => setS((p) => ({ ...p, lines: [...p.lines, blankLine()] }))}>
            {EDITOR.addLine}
          </button>
          <span className="vek-muted">{EDITOR.lineCount(s.lines.length, MAX_LINES)}</span>
        </div>
      )}

      <div className="vek-inv-bottom">
        <label className="vek-inv-note">
          {EDITOR.note}
          <textarea value={s.note} placeholder={EDITOR.notePlaceholder} onChange={(e) => setS((p) => ({ ...p, note: e.target.value }))} />
        </label>
        <div className="vek-inv-totals">
          <label>
            {EDITOR.tax}
            <select
              aria-label={EDITOR.tax}
              value={otherTax ? "other" : s.tax}
              disabled={locked}
              onChange={(e) => {
                const v = e.target.value;
                setOtherTax(v === "other");
                if (v !== "other") setS((p) => ({ ...p, tax: v }));
              }}
            >
              {TAX_CHOICES.map((t) => (
                <option key={t} value={t}>{t}%</option>
              ))}
              <option value="other">{EDITOR.otherTax}</option>
            </select>
          </label>
          {otherTax ? (
            <label>
              {EDITOR.taxPercentage}
              <input className="vek-num" value={s.tax} disabled={locked} onChange={(e) => setS((p) => ({ ...p, tax: e.target.value }))} />
            </label>
          ) : null}
          <div className="vek-inv-sum"><span>{EDITOR.subtotal}</span><span>{amountText(totals.subtotal, s.currency)}</span></div>
          <div className="vek-inv-sum"><span>{EDITOR.tax}</span><span>{amountText(totals.tax, s.currency)}</span></div>
          <div className="vek-inv-sum vek-strong"><span>{EDITOR.total}</span><span>{`${s.currency} ${amountText(totals.total, s.currency)}`}</span></div>
        </div>
      </div>

      <footer className="vek-row vek-end">
        <button type="button" onClick={onClose}>{EDITOR.cancel}</button>
        {editing ? (
          <button type="button" className="vek-primary" disabled={busy} onClick={() => void save("sent")}>
            {busy ? EDITOR.saving : EDITOR.saveChanges}
          </button>
        ) : (
          <>
            <button type="button" disabled={busy} onClick={() => void save("draft")}>{busy ? EDITOR.saving : EDITOR.saveDraft}</button>
            <button type="button" className="vek-primary" disabled={busy} onClick={() => void save("sent")}>
              {busy ? EDITOR.saving : EDITOR.saveInvoice}
            </button>
          </>
        )}
      </footer>
    </section>
  );
}

function ProductField({ value, disabled, products, onChange, onPick }: {
  value: string;
  disabled: boolean;
  products: ProductRecord[];
  onChange: (v: string) => void;
  onPick: (p: ProductRecord) => void;
}) {
  const [open, setOpen] = useState(false);
  const [at, setAt] = useState(0);
  const [up, setUp] = useState(false);
  const q = value.trim().toLowerCase();
  // Upwards when less than 240 px remain below the field and more is above.
  const place = (el: HTMLElement) => {
    const r = el.getBoundingClientRect();
    const below = window.innerHeight - r.bottom;
    setUp(below < 240 && r.top > below);
  };
  const list = q === "" ? [] : products.filter((p) => p.name.toLowerCase().includes(q)).slice(0, 8);
  const shown = open && list.length > 0;
  const onKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (!shown) return;
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      const step = e.key === "ArrowDown" ? 1 : -1;
      setAt((i) => (i + step + list.length) % list.length);
    } else if (e.key === "Enter") {
      e.preventDefault();
      const p = list[at];
      if (p) onPick(p);
      setOpen(false);
    } else if (e.key === "Escape") {
      e.preventDefault();
      setOpen(false);
    }
  };
  return (
    <div className="vek-picker">
      <input
        aria-label={EDITOR.item}
        value={value}
        disabled={disabled}
        placeholder={EDITOR.productPlaceholder}
        onChange={(e) => {
          onChange(e.target.value);
          place(e.currentTarget);
          setOpen(true);
          setAt(0);
        }}
        onBlur={() => setOpen(false)}
        onKeyDown={onKey}
      />
      {shown ? (
        <ul className={`vek-suggest${up ? " vek-suggest-up" : ""}`} role="listbox">
          {list.map((p, i) => (
            <li
              key={p.id}
              role="option"
              aria-selected={i === at}
              className={i === at ? "vek-suggest-on" : undefined}
              onMouseDown={() => {
                onPick(p);
                setOpen(false);
              }}
            >
              {p.name}
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
