// The "Open a branch" form: name, an optional short code (typed or asked
// for), phone and address.
import { useId, useState } from "react";
import { EMPTY_FORM, FORM, type BranchForm as Form } from "./branches-logic";
import { suggestCode } from "./api";

export interface BranchFormProps {
  token: string;
  // resolves true when the branch was opened
  onOpen: (form: Form) => Promise<boolean>;
  onCancel: () => void;
}

export function BranchForm({ token, onOpen, onCancel }: BranchFormProps) {
  const [form, setForm] = useState<Form>(EMPTY_FORM);
  const [asking, setAsking] = useState(false);
  const [opening, setOpening] = useState(false);
  const ids = { name: useId(), code: useId(), phone: useId(), address: useId() };
  const named = form.name.trim() !== "";

  const generate = async () => {
    if (!named || asking) return;
    setAsking(true);
    try {
      const answer = await suggestCode(token, form.name.trim());
      if (typeof answer?.code === "string") setForm((f) => ({ ...f, code: answer.code ?? f.code }));
    } catch {
      // a failed suggestion leaves the code as it was
    }
    setAsking(false);
  };
  const open = async () => {
    if (!named || opening) return;
    setOpening(true);
    const done = await onOpen(form);
    setOpening(false);
    if (done) setForm(EMPTY_FORM);
  };
  const field = (key: keyof Form, label: string, placeholder?: string) => (
    <div className="vek-br-field">
      <label htmlFor={ids[key]}>{label}</label>
      <input id={ids[key]} placeholder={placeholder} value={form[key]} onChange={(e) => setForm({ ...form, [key]: e.target.value })} />
    </div>
  );

  return (
    <form
      className="vek-br-form"
      aria-label={FORM.title}
      onSubmit={(e) => {
        e.preventDefault();
        void open();
      }}
    >
      <h2>{FORM.title}</h2>
      <div className="vek-br-grid">
        {field("name", FORM.name, FORM.namePlaceholder)}
        <div className="vek-br-field">
          <label htmlFor={ids.code}>{FORM.code}</label>
          <div className="vek-row">
            <input id={ids.code} placeholder={FORM.codePlaceholder} value={form.code} onChange={(e) => setForm({ ...form, code: e.target.value })} />
            <button type="button" disabled={!named || asking} onClick={() => void generate()}>
              {asking ? FORM.asking : FORM.generate}
            </button>
          </div>
        </div>
        {field("phone", FORM.phone)}
        {field("address", FORM.address)}
      </div>
      <p className="vek-muted">{FORM.note}</p>
      <div className="vek-row">
        <button type="submit" className="vek-primary" disabled={!named || opening}>
          {opening ? FORM.opening : FORM.open}
        </button>
        <button
          type="button"
          onClick={() => {
            setForm(EMPTY_FORM);
            onCancel();
          }}
        >
          {FORM.cancel}
        </button>
      </div>
    </form>
  );
}
