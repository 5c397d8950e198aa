// Contract: the one in force, renewing or replacing it, the letters that go
// with it, and the earlier ones.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { Facts } from "./facts";
import { contractBody, contractFacts, earlierLine, endBadge, FIXED_TERM, NO_CONTRACT, startingForm, type Contract, type ContractForm } from "./contract-logic";
import { employeePath, LOADING, todayUtc } from "./file-logic";
import type { FileWriter } from "./file-writes";

interface ContractsAnswer {
  contracts: Contract[];
  contract_types: Array<{ value: string; label: string }>;
}

export function ContractTab({ account, employeeId, writer, onLetter }: { account: PageAccount; employeeId: string; writer: FileWriter; onLetter: (ref: string, contractId: string | null) => void }) {
  const path = `${employeePath(employeeId)}/contracts`;
  const answer = useBusinessData<ContractsAnswer>(account, path);
  const [form, setForm] = useState<{ renewing: Contract | null } | null>(null);
  if (!answer.data) return <p className="vek-muted">{answer.error ?? LOADING}</p>;
  const all = answer.data.contracts ?? [];
  const active = all.find((c) => c.status === "active") ?? null;
  const earlier = all.filter((c) => c !== active);
  const badge = active ? endBadge(active) : null;
  const send = async (body: ReturnType<typeof contractBody>) => {
    const a = await writer.send({ path, body, done: "" });
    if (a !== null) answer.reload();
    return a !== null;
  };
  const end = async (c: Contract) => {
    if ((await writer.send({ path: `/hr/contracts/${encodeURIComponent(c.id)}/end`, body: { status: "ended" }, done: "" })) !== null) answer.reload();
  };
  return (
    <div className="vek-ef-stack">
      {active ? (
        <Facts title="The contract" facts={contractFacts(active)}>
          {badge ? <span className={`vek-ef-badge vek-ef-${badge.tone === "danger" ? "danger-badge" : badge.tone}`}>{badge.text}</span> : null}
        </Facts>
      ) : (
        <section className="vek-ef-card">
          <h2>The contract</h2>
          <p className="vek-muted">{NO_CONTRACT}</p>
        </section>
      )}
      <div className="vek-row vek-wrap">
        {active ? (
          <button type="button" disabled={writer.busy} onClick={() => setForm({ renewing: active })}>
            Renew
          </button>
        ) : null}
        <button type="button" disabled={writer.busy} onClick={() => setForm({ renewing: null })}>
          {active ? "Replace" : "Add a contract"}
        </button>
        <button type="button" onClick={() => onLetter("builtin:contract", active?.id ?? null)}>
          Write the contract
        </button>
        {active?.end_on ? (
          <button type="button" onClick={() => onLetter("builtin:contract_renewal", active.id)}>
            Renewal letter
          </button>
        ) : null}
        {active ? (
          <button type="button" disabled={writer.busy} onClick={() => void end(active)}>
            Mark ended
          </button>
        ) : null}
      </div>
      <section className="vek-ef-card">
        <h2>Earlier contracts</h2>
        {earlier.length === 0 ? (
          <p className="vek-muted">None.</p>
        ) : (
          <ul className="vek-plain">
            {earlier.map((c) => (
              <li key={c.id} className="vek-row vek-between">
                <span>{earlierLine(c)}</span>
                <span className="vek-ef-badge">{c.status}</span>
              </li>
            ))}
          </ul>
        )}
      </section>
      {form ? (
        <ContractDialog types={answer.data.contract_types ?? []} renewing={form.renewing} onClose={() => setForm(null)} onSave={(f) => send(contractBody(f, form.renewing?.id ?? null))} />
      ) : null}
    </div>
  );
}

function ContractDialog({ types, renewing, onClose, onSave }: { types: ContractsAnswer["contract_types"]; renewing: Contract | null; onClose: () => void; onSave: (f: ContractForm) => Promise<boolean> }) {
  const [f, setF] = useState<ContractForm>(() => startingForm(todayUtc(), renewing));
  const [busy, setBusy] = useState(false);
  const set = (patch: Partial<ContractForm>) => setF((old) => ({ ...old, ...patch }));
  const fixed = f.kind === FIXED_TERM;
  const save = async () => {
    setBusy(true);
    const went = await onSave(f);
    setBusy(false);
    if (went) onClose();
  };
  return (
    <ModalDialog title={renewing ? "Renew the contract" : "New contract"} onClose={onClose}>
      <div className="vek-ef-form vek-ef-stack">
        <label>
          Kind
          <select value={f.kind} onChange={(e) => set({ kind: e.target.value })}>
            {types.map((t) => (
              <option key={t.value} value={t.value}>
                {t.label}
              </option>
            ))}
          </select>
        </label>
        <label>
          Starts
          <input type="date" value={f.starts} onChange={(e) => set({ starts: e.target.value })} />
        </label>
        <label>
          {fixed ? "Ends" : "Ends (optional)"}
          <input type="date" value={f.ends} onChange={(e) => set({ ends: e.target.value })} />
        </label>
        <label>
          Notice (days)
          <input inputMode="numeric" value={f.notice} onChange={(e) => set({ notice: e.target.value })} />
        </label>
        <label>
          Hours a week
          <input inputMode="numeric" value={f.hours} onChange={(e) => set({ hours: e.target.value })} />
        </label>
        <label>
          Note
          <input value={f.note} onChange={(e) => set({ note: e.target.value })} />
        </label>
        <div className="vek-row vek-end">
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="vek-primary" disabled={busy || !f.starts || (fixed && !f.ends)} onClick={() => void save()}>
            {renewing ? "Renew" : "Save contract"}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
