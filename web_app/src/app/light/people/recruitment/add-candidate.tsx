// The dialog that adds a candidate by hand, with their CV read as a data URL.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { navigate } from "@ui/shared/router";
import { MoneyInput } from "@web/lib/page-kit/money-input";
import { readMoney } from "@web/lib/page-kit/money";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { ADD, ADD_SOURCES, CV_ACCEPT, CV_UNREADABLE, addCandidateBody, candidateHref, cvSizeError, nameLongEnough, sourceWord, type HiringOverview } from "./hiring-logic";

function readDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === "string" ? resolve(reader.result) : reject(new Error(CV_UNREADABLE)));
    reader.onerror = () => reject(new Error(CV_UNREADABLE));
    reader.readAsDataURL(file);
  });
}

export function AddCandidateDialog({ overview, currency, onClose }: { overview: HiringOverview; currency: string; onClose: () => void }) {
  const open = overview.roles.filter((r) => r.status === "open");
  const [f, setF] = useState({ fullName: "", phone: "", email: "", roleId: open[0]?.id ?? "", source: ADD_SOURCES[0]!, referredBy: "", note: "" });
  const [payText, setPayText] = useState("");
  const [cv, setCv] = useState<{ name: string; data_url: string } | null>(null);
  const [cvError, setCvError] = useState<string | null>(null);
  // nothing is sent while a chosen CV is still being read
  const [reading, setReading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = (k: keyof typeof f) => (e: { target: { value: string } }) => setF({ ...f, [k]: e.target.value });

  const choose = async (file: File | undefined) => {
    setCv(null);
    setCvError(null);
    if (!file) return;
    const tooBig = cvSizeError(file.size);
    if (tooBig) return setCvError(tooBig);
    setReading(true);
    try {
      setCv({ name: file.name, data_url: await readDataUrl(file) });
    } catch {
      setCvError(CV_UNREADABLE);
    } finally {
      setReading(false);
    }
  };

  const pay = readMoney(payText, currency);
  // a typed pay the reader cannot take is never sent as "none"
  const payBad = payText.trim() !== "" && !pay.valid;
  const save = async () => {
    setSaving(true);
    setError(null);
    const body = addCandidateBody({ ...f, payMinor: pay.valid ? pay.minor : null, cv });
    const out = await runWrite(() => pageWrite<{ id: string }>("/hr/hiring/candidates", { method: "POST", body, queue: "never" }), { failed: ADD.failed });
    setSaving(false);
    if (out.kind === "failed") return setError(out.error);
    onClose();
    if (out.data?.id) navigate(candidateHref(out.data.id));
  };

  return (
    <ModalDialog title={ADD.title} onClose={onClose} wide>
      <p className="vek-muted">{ADD.intro}</p>
      <form
        className="vek-hiring-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (nameLongEnough(f.fullName) && !cvError && !reading && !payBad) void save();
        }}
      >
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <label>
          {ADD.name}
          <input value={f.fullName} onChange={set("fullName")} autoFocus />
        </label>
        <label>
          {ADD.phone}
          <input type="tel" value={f.phone} onChange={set("phone")} />
        </label>
        <label>
          {ADD.email}
          <input type="email" value={f.email} onChange={set("email")} />
        </label>
        <label>
          {ADD.role}
          <select value={f.roleId} onChange={set("roleId")}>
            <option value="">{ADD.noRole}</option>
            {open.map((r) => (
              <option key={r.id} value={r.id}>
                {r.title}
              </option>
            ))}
          </select>
        </label>
        <label>
          {ADD.source}
          <select value={f.source} onChange={set("source")}>
            {ADD_SOURCES.map((s) => (
              <option key={s} value={s}>
                {sourceWord(s)}
              </option>
            ))}
          </select>
        </label>
        {f.source === "referral" ? (
          <label>
            {ADD.referredBy}
            <select value={f.referredBy} onChange={set("referredBy")}>
              <option value="">{ADD.chooseWho}</option>
              {overview.options.people.map((p) => (
                <option key={p.id} value={p.id}>
                  {p.name}
                </option>
              ))}
            </select>
          </label>
        ) : null}
        <label>
          {ADD.wants(currency)}
          <MoneyInput label={ADD.wants(currency)} text={payText} currency={currency} onChange={(r) => setPayText(r.text)} />
        </label>
        <label>
          {ADD.cv}
          <input type="file" accept={CV_ACCEPT} onChange={(e) => void choose(e.target.files?.[0])} />
        </label>
        {cvError ? <p role="alert" className="vek-danger">{cvError}</p> : null}
        <label>
          {ADD.note}
          <textarea value={f.note} rows={3} onChange={set("note")} />
        </label>
        <div className="vek-hiring-foot">
          <button type="button" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="vek-primary" disabled={saving || reading || payBad || !nameLongEnough(f.fullName) || cvError !== null}>
            {saving ? "Saving…" : ADD.save}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
