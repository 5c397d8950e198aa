// Equipment: the kit they hold or held, each returned with an optional note,
// and new kit issued (the kind kept for the next item).
import { useState } from "react";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { kitBody, kitDates, kitLine } from "./file-logic";
import type { Asset, EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";

export const KIT_TYPES = [
  "uniform", "radio", "baton", "torch", "boots", "raincoat", "id_badge", "vest", "firearm", "handcuffs", "whistle", "helmet", "key", "phone", "sim_card",
  "access_card", "laptop", "tablet", "vehicle", "other",
];

export function KitTab({ file, writer }: { file: EmployeeFile; writer: FileWriter }) {
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const [label, setLabel] = useState("");
  const [type, setType] = useState(KIT_TYPES[0] as string);
  const [serial, setSerial] = useState("");
  const [due, setDue] = useState("");
  const list = file.assets ?? [];
  const returned = (a: Asset) =>
    setAsk({
      title: `${a.asset_label} returned?`,
      reason: { label: "Condition / note", placeholder: "e.g. good, torn sleeve", optional: true },
      confirmLabel: "Returned",
      onConfirm: (note) =>
        writer.send({ path: `/hr/asset-assignments/${encodeURIComponent(a.id)}/return`, body: { return_note: note }, done: `${a.asset_label} back in.` }),
    });
  const issue = async () => {
    const a = await writer.send({ path: "/hr/asset-assignments", body: kitBody(file.employee.employee_id, label, type, serial, due), done: "Issued." });
    if (a === null) return;
    setLabel("");
    setSerial("");
    setDue("");
  };
  return (
    <div className="vek-ef-stack">
      <section className="vek-ef-card">
        <h2>Holding now</h2>
        {list.length === 0 ? (
          <p className="vek-muted">No kit issued.</p>
        ) : (
          <ul className="vek-plain vek-ef-rows">
            {list.map((a) => (
              <li key={a.id} className="vek-ef-row">
                <div>
                  <div>{kitLine(a)}</div>
                  <div className="vek-muted">{kitDates(a)}</div>
                </div>
                {a.returned_on || a.status === "returned" ? null : (
                  <button type="button" disabled={writer.busy} onClick={() => returned(a)}>
                    Returned
                  </button>
                )}
              </li>
            ))}
          </ul>
        )}
      </section>
      <section className="vek-ef-card vek-ef-form">
        <h2>Issue kit</h2>
        <div className="vek-row vek-wrap">
          <input aria-label="What" placeholder="What, e.g. Motorola radio" value={label} onChange={(e) => setLabel(e.target.value)} />
          <select aria-label="Type" value={type} onChange={(e) => setType(e.target.value)}>
            {KIT_TYPES.map((t) => (
              <option key={t} value={t}>
                {t}
              </option>
            ))}
          </select>
          <input aria-label="Serial / number" placeholder="Serial / number" value={serial} onChange={(e) => setSerial(e.target.value)} />
          <label className="vek-row">
            Due back (optional)
            <input type="date" value={due} onChange={(e) => setDue(e.target.value)} />
          </label>
          <button type="button" disabled={writer.busy || label.trim().length < 2} onClick={() => void issue()}>
            Issue
          </button>
        </div>
      </section>
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </div>
  );
}
