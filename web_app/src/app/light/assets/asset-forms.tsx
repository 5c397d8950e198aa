// The add form above the register and the edit form under a card. Both keep
// the typed texts; the rule module turns them into what is sent.
import { useState } from "react";
import { CUSTOM, METHODS, type AddForm } from "./assets-logic";

interface FieldsProps {
  form: AddForm;
  set: (patch: Partial<AddForm>) => void;
  choices: readonly string[];
  currency: string;
  texts: FieldTexts;
}

export interface FieldTexts {
  name: string;
  namePlaceholder?: string;
  categoryPlaceholder: string;
  cost: string;
  costHint?: string;
  notes: string;
  notesPlaceholder: string;
}

export const ADD_TEXTS = (currency: string): FieldTexts => ({
  name: "Asset name *",
  namePlaceholder: "e.g. MacBook Pro, Toyota Hilux, Toshiba Laptop",
  categoryPlaceholder: "Category name",
  cost: `Acquisition cost (${currency}) *`,
  costHint: `Enter in ${currency} whole units (e.g. 1200 = ${currency} 1,200)`,
  notes: "Notes (optional)",
  notesPlaceholder: "Serial number, purchase order, vendor name…",
});

export const EDIT_TEXTS = (currency: string): FieldTexts => ({
  name: "Asset name",
  categoryPlaceholder: "Enter category name",
  cost: `Acquisition cost (${currency})`,
  notes: "Notes",
  notesPlaceholder: "Optional notes",
});

// Amounts keep digits, "." and ","; the life keeps digits.
const amountChars = (v: string) => v.replace(/[^\d.,]/g, "");
const digits = (v: string) => v.replace(/\D/g, "");

export function AssetFields({ form, set, choices, currency, texts }: FieldsProps) {
  return (
    <div className="vek-assets-fields">
      <label className="vek-assets-field">
        {texts.name}
        <input value={form.name} placeholder={texts.namePlaceholder} onChange={(e) => set({ name: e.target.value })} />
      </label>
      <label className="vek-assets-field">
        Category
        <select value={form.category} onChange={(e) => set({ category: e.target.value })}>
          {choices.map((c) => (
            <option key={c} value={c}>
              {c}
            </option>
          ))}
        </select>
      </label>
      {form.category === CUSTOM ? (
        <label className="vek-assets-field">
          {texts.categoryPlaceholder}
          <input value={form.customCategory} placeholder={texts.categoryPlaceholder} onChange={(e) => set({ customCategory: e.target.value })} />
        </label>
      ) : null}
      <div className="vek-assets-field">
        <label className="vek-assets-field">
          {texts.cost}
          <input inputMode="decimal" value={form.cost} placeholder="e.g. 1200.00" onChange={(e) => set({ cost: amountChars(e.target.value) })} />
        </label>
        {texts.costHint ? <small className="vek-muted">{texts.costHint}</small> : null}
      </div>
      <label className="vek-assets-field">
        {`Salvage value (${currency})`}
        <input inputMode="decimal" value={form.salvage} onChange={(e) => set({ salvage: amountChars(e.target.value) })} />
      </label>
      <label className="vek-assets-field">
        Useful life (months)
        <input inputMode="numeric" value={form.life} onChange={(e) => set({ life: digits(e.target.value) })} />
      </label>
      <label className="vek-assets-field">
        Depreciation method
        <select value={form.method} onChange={(e) => set({ method: e.target.value })}>
          {METHODS.map((m) => (
            <option key={m.code} value={m.code}>
              {m.label}
            </option>
          ))}
        </select>
      </label>
      <label className="vek-assets-field">
        Placed in service
        <input type="date" value={form.inService} onChange={(e) => set({ inService: e.target.value })} />
      </label>
      <label className="vek-assets-field vek-assets-notes">
        {texts.notes}
        <input value={form.notes} placeholder={texts.notesPlaceholder} onChange={(e) => set({ notes: e.target.value })} />
      </label>
    </div>
  );
}

// A form's texts and a patch setter in one hook.
export function useAssetForm(start: () => AddForm) {
  const [form, setForm] = useState(start);
  return { form, set: (patch: Partial<AddForm>) => setForm((f) => ({ ...f, ...patch })), reset: () => setForm(start()) };
}
