// "Add somebody to the payroll": a person paid a wage or salary.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { BASES, CADENCES, canAddPerson, newPersonBody, PAID_BY, payFieldLabel, type NewPerson } from "./payroll-logic";

export function AddPersonDialog({ currency, onAdd, onClose }: { currency: string; onAdd: (body: ReturnType<typeof newPersonBody>) => Promise<boolean>; onClose: () => void }) {
  const [p, setP] = useState<NewPerson>({ name: "", role: "", phone: "", basis: "salary", pay: "", cadence: "monthly", day: "28", method: "mobile_money" });
  const [sending, setSending] = useState(false);
  const set = (patch: Partial<NewPerson>) => setP((x) => ({ ...x, ...patch }));
  const field = (label: string, key: "name" | "role" | "phone" | "pay", placeholder?: string) => (
    <label className="vek-kit-field">
      {label}
      <input value={p[key]} placeholder={placeholder} onChange={(e) => set({ [key]: e.target.value })} />
    </label>
  );
  const select = (label: string, key: "basis" | "cadence" | "method", options: ReadonlyArray<readonly [string, string]>) => (
    <label className="vek-kit-field">
      {label}
      <select value={p[key]} onChange={(e) => set({ [key]: e.target.value })}>
        {options.map(([v, t]) => (
          <option key={v} value={v}>
            {t}
          </option>
        ))}
      </select>
    </label>
  );
  return (
    <ModalDialog title="Add somebody to the payroll" onClose={onClose}>
      <div className="vek-pr-dialog">
        <p className="vek-muted">Somebody you pay a wage or salary. Casual labour paid once is an ordinary expense instead.</p>
        {field("Their name", "name")}
        {field("What they do", "role", "Shop assistant")}
        {field("Phone", "phone", currency === "KES" ? "0712 345 678" : "0772 123 456")}
        {select("Paid", "basis", BASES)}
        {field(payFieldLabel(p.basis, currency), "pay")}
        {select("How often", "cadence", Object.entries(CADENCES))}
        {p.cadence === "monthly" ? (
          <label className="vek-kit-field">
            Pay day
            <input value={p.day} inputMode="numeric" onChange={(e) => set({ day: e.target.value.replace(/\D/g, "").slice(0, 2) })} />
          </label>
        ) : null}
        {select("Paid by", "method", PAID_BY)}
        <div className="vek-pr-row-actions">
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button
            type="button"
            className="vek-primary"
            disabled={sending || !canAddPerson(p, currency)}
            onClick={() => {
              setSending(true);
              void onAdd(newPersonBody(p, currency)).then((ok) => (ok ? onClose() : setSending(false)));
            }}
          >
            Add them
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
