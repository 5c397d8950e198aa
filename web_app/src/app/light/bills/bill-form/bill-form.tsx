// The bill form: record a bill, bill a supplier again, or edit a bill. Used
// by the bills list, the bill page and the suppliers page.
import { useEffect, useId, useRef, useState } from "react";
import { ApiRequestError } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { useCategories, type PageAccount } from "@web/lib/page-kit/data";
import { fileRefusal, uploadFile } from "@web/lib/page-kit/upload-file";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { errorText, isNoConnection, NEEDS_CONNECTION, pageWrite } from "@web/lib/page-kit/write";
import { addedLine, BILL_FILE, billBody, FALLBACK_CATEGORY, FORM, formTitle, formTotals, initialForm, VAT_CHOICES, type FormLine, type FormMode, type FormState } from "./bill-form-logic";
import type { Bill } from "./bill-types";
import "./bill-form.css";

export interface BillSaved {
  // the saved bill, or the client's provisional record when it waits offline
  bill: Bill | null;
  notice: string | null;
  // a failure after the bill itself was saved (the invoice file)
  error: string | null;
}

export interface BillFormProps {
  account: PageAccount;
  currency: string;
  mode: FormMode;
  // names offered as suggestions for the supplier
  suppliers: readonly string[];
  onClose: () => void;
  onSaved: (saved: BillSaved) => void;
}

// An edit shows the server's answer, so it is never kept for later; a new
// bill may wait here, standing in with the total the form worked out.
function sendBill(mode: FormMode, body: Record<string, unknown>, total: number) {
  if (mode.kind === "edit") return pageWrite<Bill>(`/bills/${encodeURIComponent(mode.bill.id)}`, { method: "PATCH", body, queue: "never" });
  return pageWrite<Bill>("/bills", { method: "POST", body, queue: "may-queue", local: { total_minor: total } });
}

export function BillForm({ account, currency, mode, suppliers, onClose, onSaved }: BillFormProps) {
  const categories = useCategories(account, "expense").list;
  const choices = categories.length > 0 ? categories : [FALLBACK_CATEGORY];
  const firstCategory = choices[0]!.code;
  const [form, setForm] = useState<FormState>(() => initialForm(mode, currency, firstCategory, new Date()));
  const [file, setFile] = useState<File | null>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [duplicate, setDuplicate] = useState<string | null>(null);
  const supplierRef = useRef<HTMLInputElement>(null);
  const listId = useId();
  const editing = mode.kind === "edit";

  useEffect(() => supplierRef.current?.focus(), []);
  // a new bill's first line takes the first category once the list arrives
  const firstSeen = useRef(categories.length > 0);
  useEffect(() => {
    if (firstSeen.current || categories.length === 0 || mode.kind !== "new") return;
    firstSeen.current = true;
    setForm((f) => ({ ...f, lines: f.lines.map((l) => (l.category === FALLBACK_CATEGORY.code ? { ...l, category: categories[0]!.code } : l)) }));
  }, [categories, mode.kind]);

  const totals = formTotals(form.lines, form.inclusive, form.withhold, currency);
  const money = (m: number) => formatMoneyMinor(m, currency);
  const priceUnread = form.lines.some((l) => amountUnread(l.price, currency));
  const canSave = !saving && form.supplier.trim() !== "" && totals.total > 0 && duplicate === null && !priceUnread;
  const set = (change: Partial<FormState>) => setForm((f) => ({ ...f, ...change }));
  const setLine = (key: number, change: Partial<FormLine>) => setForm((f) => ({ ...f, lines: f.lines.map((l) => (l.key === key ? { ...l, ...change } : l)) }));

  const chooseFile = (input: HTMLInputElement) => {
    const chosen = input.files?.[0] ?? null;
    const refused = chosen ? fileRefusal(chosen, BILL_FILE) : null;
    if (refused) input.value = "";
    setError(refused);
    setFile(refused ? null : chosen);
  };

  const save = async (confirmDuplicate: boolean) => {
    setSaving(true);
    setError(null);
    setDuplicate(null);
    try {
      const answer = await sendBill(mode, billBody(form, currency, mode, confirmDuplicate), totals.total);
      if (answer.queued) {
        onSaved({ bill: answer.data, notice: answer.notice, error: file ? FORM.fileNotSaved : null });
        return;
      }
      const bill = answer.data;
      let after: string | null = null;
      if (file && bill?.id) {
        const up = await uploadFile(`/bills/${encodeURIComponent(bill.id)}/document`, file);
        if (!up.ok) after = FORM.fileNotSaved;
      }
      const notice = !editing && bill ? FORM.recorded(bill.bill_number, bill.supplier_name) : null;
      onSaved({ bill, notice, error: after });
    } catch (e) {
      setSaving(false);
      if (e instanceof ApiRequestError && e.status === 409) setDuplicate(e.message);
      else if (isNoConnection(e)) setError(NEEDS_CONNECTION);
      else setError(errorText(e, FORM.notSaved));
    }
  };

  const label = saving ? FORM.saving : editing ? FORM.saveEdit(money(totals.total)) : FORM.save(money(totals.total));

  return (
    <ModalDialog title={formTitle(mode)} onClose={onClose} wide>
      <form
        className="vek-bill-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (canSave) void save(false);
        }}
      >
        <p className="vek-bill-form-intro">{editing ? FORM.introEdit : FORM.intro}</p>
        <div className="vek-bill-form-grid">
          <label>
            {FORM.supplier}
            <input ref={supplierRef} list={listId} value={form.supplier} placeholder={FORM.supplierPlaceholder} readOnly={editing} onChange={(e) => set({ supplier: e.target.value })} />
            <datalist id={listId}>
              {suppliers.map((s) => (
                <option key={s} value={s} />
              ))}
            </datalist>
          </label>
          <label>
            {FORM.reference}
            <input value={form.reference} placeholder={FORM.referencePlaceholder} onChange={(e) => set({ reference: e.target.value })} />
          </label>
          <label>
            {FORM.issued}
            <input type="date" value={form.issued} onChange={(e) => set({ issued: e.target.value })} />
          </label>
          <label>
            {FORM.due}
            <input type="date" value={form.due} onChange={(e) => set({ due: e.target.value })} />
          </label>
        </div>
        <fieldset className="vek-bill-form-prices">
          <legend>{FORM.prices}</legend>
          <label>
            <input type="radio" name="prices" checked={form.inclusive} onChange={() => set({ inclusive: true })} /> {FORM.inclusive}
          </label>
          <label>
            <input type="radio" name="prices" checked={!form.inclusive} onChange={() => set({ inclusive: false })} /> {FORM.exclusive}
          </label>
        </fieldset>
        <table className="vek-bill-form-lines">
          <thead>
            <tr>
              <th>{FORM.what}</th>
              <th>{FORM.qty}</th>
              <th>{FORM.price(currency)}</th>
              <th>{FORM.expense}</th>
              <th>{FORM.vat}</th>
              <th aria-hidden="true" />
            </tr>
          </thead>
          <tbody>
            {form.lines.map((l, i) => (
              <tr key={l.key}>
                <td>
                  <input aria-label={`${FORM.what} ${i + 1}`} value={l.description} placeholder={FORM.descriptionPlaceholder} onChange={(e) => setLine(l.key, { description: e.target.value })} />
                </td>
                <td>
                  <input aria-label={`${FORM.qty} ${i + 1}`} inputMode="decimal" value={l.qty} onChange={(e) => setLine(l.key, { qty: e.target.value })} />
                </td>
                <td>
                  <input aria-label={`${FORM.price(currency)} ${i + 1}`} inputMode="decimal" value={l.price} onChange={(e) => setLine(l.key, { price: e.target.value })} />
                </td>
                <td>
                  <select aria-label={`${FORM.expense} ${i + 1}`} value={l.category} onChange={(e) => setLine(l.key, { category: e.target.value })}>
                    {choices.some((c) => c.code === l.category) ? null : <option value={l.category}>{l.category.replace(/_/g, " ")}</option>}
                    {choices.map((c) => (
                      <option key={c.code} value={c.code}>{c.name}</option>
                    ))}
                  </select>
                </td>
                <td>
                  <select aria-label={`${FORM.vat} ${i + 1}`} value={l.vat} onChange={(e) => setLine(l.key, { vat: Number(e.target.value) })}>
                    {VAT_CHOICES.map((v) => (
                      <option key={v.rate} value={v.rate}>{v.label}</option>
                    ))}
                  </select>
                </td>
                <td>
                  <button type="button" aria-label={`Remove line ${i + 1}`} disabled={form.lines.length === 1} onClick={() => setForm((f) => ({ ...f, lines: f.lines.filter((x) => x.key !== l.key) }))}>
                    {FORM.remove}
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
        <button type="button" onClick={() => setForm((f) => ({ ...f, lines: [...f.lines, addedLine(f.lines, firstCategory)] }))}>{FORM.addLine}</button>
        <label className="vek-bill-form-check">
          <input type="checkbox" checked={form.withhold} onChange={(e) => set({ withhold: e.target.checked })} /> {FORM.withhold}
        </label>
        <div className="vek-bill-form-grid">
          <label>
            {FORM.file}
            <input type="file" accept="application/pdf,image/*" capture="environment" onChange={(e) => chooseFile(e.currentTarget)} />
          </label>
          <label>
            {FORM.note}
            <input value={form.note} onChange={(e) => set({ note: e.target.value })} />
          </label>
          {editing ? (
            <label>
              {FORM.reason}
              <input value={form.reason} onChange={(e) => set({ reason: e.target.value })} />
            </label>
          ) : null}
        </div>
        <dl className="vek-bill-form-totals" aria-label="Totals">
          <dt>{FORM.beforeVat}</dt>
          <dd>{money(totals.net)}</dd>
          <dt>{FORM.vat}</dt>
          <dd>{money(totals.vat)}</dd>
          <dt>{FORM.totalOwed}</dt>
          <dd>{money(totals.total)}</dd>
          {form.withhold ? (
            <>
              <dt>{FORM.supplierGets}</dt>
              <dd>{money(totals.supplierGets)}</dd>
              <dt>{FORM.uraGets}</dt>
              <dd>{money(totals.withheld)}</dd>
            </>
          ) : null}
        </dl>
        {duplicate !== null ? (
          <div role="alert" className="vek-bill-form-warn">
            <strong>{FORM.duplicate}</strong> <span>{duplicate}</span>
            <div className="vek-bill-form-buttons">
              <button type="button" disabled={saving} onClick={() => void save(true)}>{FORM.different}</button>
              <button type="button" onClick={() => setDuplicate(null)}>{FORM.checkAgain}</button>
            </div>
          </div>
        ) : null}
        {priceUnread ? <p role="alert" className="vek-bill-form-error">{AMOUNT_NOT_READ}</p> : null}
        {error ? <p role="alert" className="vek-bill-form-error">{error}</p> : null}
        <div className="vek-bill-form-buttons">
          <button type="button" onClick={onClose}>{FORM.cancel}</button>
          <button type="submit" className="vek-primary" disabled={!canSave}>{label}</button>
        </div>
      </form>
    </ModalDialog>
  );
}
