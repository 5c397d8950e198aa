// The editor under a location's row: name and provider, the kind while
// nothing is posted, switching it off, the opening balance while nothing is
// posted, and removal.
import { useState } from "react";
import { amountInputText, amountText, readTypedAmount } from "@web/lib/page-helpers";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { runWrite } from "@web/lib/page-kit/write";
import { patchLocation } from "./api";
import { balanceUpdated, editorFooter, editTitle, EDIT_TEXTS as T, fixedKindText, kindOf, KINDS, saveBody, type MoneyRail } from "./locations-logic";
import { RemovalDialog } from "./removal-dialog";

interface Props {
  location: MoneyRail;
  onDone: () => void;
  onReload: () => void;
  onNotice: (text: string) => void;
}

export function LocationEditor({ location: l, onDone, onReload, onNotice }: Props) {
  const [label, setLabel] = useState(l.label);
  const [provider, setProvider] = useState(l.provider_name ?? "");
  const [type, setType] = useState(l.type);
  const [start, setStart] = useState(amountInputText(l.balance_minor, l.currency));
  const [busy, setBusy] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [removing, setRemoving] = useState(false);
  const posted = l.health.transaction_count;
  const kind = kindOf(type);

  const run = async (key: string, body: Record<string, unknown>, failed: string, after: () => void) => {
    if (busy) return;
    setBusy(key);
    setError(null);
    const done = await runWrite(() => patchLocation(l.id, body), { failed });
    setBusy(null);
    if (done.kind === "failed") setError(done.error);
    else after();
  };

  const adjust = () => {
    if (amountUnread(start, l.currency)) return setError(AMOUNT_NOT_READ);
    const minor = readTypedAmount(start, l.currency) ?? 0;
    void run("adjust", { balance_minor: minor }, T.adjustFailed, () => {
      onNotice(balanceUpdated(l.currency, amountText(minor, l.currency)));
      onReload();
    });
  };

  return (
    <section className="vek-loc-editor" aria-label={editTitle(l.label)}>
      <h3>{editTitle(l.label)}</h3>
      <div className="vek-loc-fields">
        <label className="vek-loc-field">
          Name
          <input value={label} placeholder={l.label} onChange={(e) => setLabel(e.target.value)} />
        </label>
        <label className="vek-loc-field">
          Provider
          <input value={provider} placeholder={kind?.hint ?? T.providerPlaceholder} onChange={(e) => setProvider(e.target.value)} />
        </label>
      </div>
      <p className="vek-loc-label">{T.kind}</p>
      {posted === 0 ? (
        <div className="vek-loc-kinds" role="group" aria-label={T.kind}>
          {KINDS.map((k) => (
            <button key={k.type} type="button" aria-pressed={type === k.type} onClick={() => setType(k.type)}>
              {k.label}
            </button>
          ))}
        </div>
      ) : (
        <p className="vek-muted">{fixedKindText(kindOf(l.type)?.label ?? l.type, posted)}</p>
      )}
      {error ? (
        <p role="alert" className="vek-loc-error">
          {error}
        </p>
      ) : null}
      <div className="vek-loc-actions">
        <button type="button" className="vek-primary" disabled={busy !== null} onClick={() => void run("save", saveBody(l, label, provider, type), T.saveFailed, onDone)}>
          {busy === "save" ? T.saving : T.save}
        </button>
        <button type="button" disabled={busy !== null} onClick={() => void run("status", { is_active: !l.is_active }, T.statusFailed, onDone)}>
          {l.is_active ? T.deactivate : T.reactivate}
        </button>
      </div>
      {posted === 0 ? (
        <div className="vek-loc-adjust">
          <strong>{T.adjust}</strong>
          <p className="vek-muted">{T.adjustText}</p>
          <label className="vek-loc-field">
            {T.adjust}
            <input inputMode="decimal" value={start} onChange={(e) => setStart(e.target.value)} />
          </label>
          <button type="button" disabled={busy !== null} onClick={adjust}>
            {busy === "adjust" ? T.updating : T.update}
          </button>
        </div>
      ) : null}
      <button type="button" className="vek-loc-danger" onClick={() => setRemoving(true)}>
        {T.remove}
      </button>
      <p className="vek-muted">{editorFooter(l.currency)}</p>
      {removing ? (
        <RemovalDialog
          location={l}
          onClose={() => setRemoving(false)}
          onRemoved={() => {
            setRemoving(false);
            onDone();
          }}
        />
      ) : null}
    </section>
  );
}
