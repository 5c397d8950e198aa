// The site form (details, supervisor and location) and the post form (its
// licence rule, orders and the shifts with the people each needs).
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { PersonPicker } from "@web/lib/page-kit/person-picker";
import type { PickerPerson } from "@web/lib/page-kit/person-picker-logic";
import { LocationPicker } from "./location-picker";
import {
  newShiftRow,
  postReady,
  shiftReady,
  siteFormTitle,
  siteReady,
  TEXT,
  toggleDay,
  typeLabel,
  type PostForm,
  type ShiftRow,
  type SiteForm,
  type SitesAnswer,
} from "./sites-logic";

const DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"];

function Buttons({ busy, ready, save, extra, onClose }: { busy: boolean; ready: boolean; save: string; extra?: React.ReactNode; onClose: () => void }) {
  return (
    <div className="vek-row vek-site-buttons">
      {extra}
      <span className="vek-site-gap" />
      <button type="button" onClick={onClose}>
        {TEXT.cancel}
      </button>
      <button type="submit" className="vek-primary" disabled={!ready || busy}>
        {save}
      </button>
    </div>
  );
}

export function SiteDialog({ start, original, customers, people, busy, error, onClose, onSave, onToggleOpen }: {
  start: SiteForm;
  original: string;
  customers: SitesAnswer["customers"];
  people: readonly PickerPerson[];
  busy: boolean;
  error: string | null;
  onClose: () => void;
  onSave: (f: SiteForm) => void;
  onToggleOpen: (f: SiteForm) => void;
}) {
  const [f, setF] = useState(start);
  const set = (patch: Partial<SiteForm>) => setF((x) => ({ ...x, ...patch }));
  const ready = siteReady(f);
  const field = (label: string, key: "name" | "address" | "contactName" | "contactPhone", placeholder?: string) => (
    <label className="vek-kit-field">
      {label}
      <input value={f[key]} placeholder={placeholder} onChange={(e) => set({ [key]: e.target.value })} />
    </label>
  );
  return (
    <ModalDialog title={siteFormTitle(f, original)} onClose={onClose} wide>
      <form
        className="vek-site-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (ready && !busy) onSave(f);
        }}
      >
        {field(TEXT.name, "name", TEXT.namePlaceholder)}
        <label className="vek-kit-field">
          {TEXT.client}
          <select className="vek-kit-select" value={f.customerId} onChange={(e) => set({ customerId: e.target.value })}>
            <option value="">{TEXT.noClient}</option>
            {customers.map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
              </option>
            ))}
          </select>
        </label>
        {field(TEXT.address, "address")}
        <div className="vek-site-pair">
          {field(TEXT.contact, "contactName")}
          {field(TEXT.phone, "contactPhone")}
        </div>
        <div className="vek-kit-field">
          <span>{TEXT.supervisor}</span>
          <PersonPicker people={people} chosen={f.supervisorId ? [f.supervisorId] : []} onChoose={(ids) => set({ supervisorId: ids[0] ?? "" })} limit={8} label={TEXT.supervisor} />
        </div>
        <div className="vek-kit-field">
          <span>{TEXT.location}</span>
          <LocationPicker form={f} onChange={set} />
        </div>
        <label className="vek-kit-field">
          {TEXT.notes}
          <textarea rows={2} value={f.notes} placeholder={TEXT.notesPlaceholder} onChange={(e) => set({ notes: e.target.value })} />
        </label>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <Buttons
          busy={busy}
          ready={ready}
          save={TEXT.saveSite}
          onClose={onClose}
          extra={
            f.id ? (
              <button type="button" disabled={busy} onClick={() => onToggleOpen(f)}>
                {f.isActive ? TEXT.closeSite : TEXT.reopenSite}
              </button>
            ) : null
          }
        />
      </form>
    </ModalDialog>
  );
}

function ShiftFields({ r, n, onChange, onRemove }: { r: ShiftRow; n: number; onChange: (patch: Partial<ShiftRow>) => void; onRemove: () => void }) {
  return (
    <li className={shiftReady(r) ? "vek-site-shift" : "vek-site-shift vek-site-shift-bad"}>
      <input aria-label={`${TEXT.shift} ${n}`} placeholder={TEXT.shift} value={r.label} onChange={(e) => onChange({ label: e.target.value })} />
      <input aria-label={`${TEXT.from} ${n}`} className="vek-site-time" value={r.start} onChange={(e) => onChange({ start: e.target.value })} />
      <input aria-label={`${TEXT.to} ${n}`} className="vek-site-time" value={r.end} onChange={(e) => onChange({ end: e.target.value })} />
      <input
        aria-label={`${TEXT.people} ${n}`}
        className="vek-site-people"
        inputMode="numeric"
        maxLength={3}
        value={r.peopleText}
        onChange={(e) => onChange({ peopleText: e.target.value.replace(/\D/g, "").slice(0, 3) })}
      />
      <span className="vek-site-days">
        {DAYS.map((d, i) => {
          const digit = String(i + 1);
          return (
            <button key={d} type="button" aria-label={`${d} ${n}`} aria-pressed={r.weekdays.includes(digit)} onClick={() => onChange({ weekdays: toggleDay(r.weekdays, digit) })}>
              {d.slice(0, 2)}
            </button>
          );
        })}
      </span>
      <button type="button" onClick={onRemove}>
        {TEXT.remove}
      </button>
    </li>
  );
}

export function PostDialog({ start, title, types, busy, error, onClose, onSave, onClosePost }: {
  start: PostForm;
  title: string;
  types: SitesAnswer["credentialTypes"];
  busy: boolean;
  error: string | null;
  onClose: () => void;
  onSave: (f: PostForm) => void;
  onClosePost: (f: PostForm) => void;
}) {
  const [f, setF] = useState(start);
  const set = (patch: Partial<PostForm>) => setF((x) => ({ ...x, ...patch }));
  const setRow = (key: string, patch: Partial<ShiftRow>) => setF((x) => ({ ...x, shifts: x.shifts.map((r) => (r.key === key ? { ...r, ...patch } : r)) }));
  const ready = postReady(f);
  return (
    <ModalDialog title={title} onClose={onClose} wide>
      <form
        className="vek-site-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (ready && !busy) onSave(f);
        }}
      >
        <label className="vek-kit-field">
          {TEXT.post}
          <input value={f.name} placeholder={TEXT.postPlaceholder} onChange={(e) => set({ name: e.target.value })} />
        </label>
        <label className="vek-kit-field">
          {TEXT.onlyHolding}
          <select className="vek-kit-select" value={f.credentialType} onChange={(e) => set({ credentialType: e.target.value })}>
            <option value="">{TEXT.anybody}</option>
            {types.map((t) => (
              <option key={t.value} value={t.value}>
                A valid {typeLabel(types, t.value).toLowerCase()}
              </option>
            ))}
          </select>
        </label>
        <label className="vek-kit-field">
          {TEXT.orders}
          <textarea rows={2} value={f.instructions} placeholder={TEXT.ordersPlaceholder} onChange={(e) => set({ instructions: e.target.value })} />
          <small className="vek-muted">{TEXT.ordersHint}</small>
        </label>
        <h3 className="vek-site-subhead">{TEXT.shiftsHead}</h3>
        <div className="vek-site-shift-head" aria-hidden="true">
          <span>{TEXT.shift}</span>
          <span className="vek-site-time">{TEXT.from}</span>
          <span className="vek-site-time">{TEXT.to}</span>
          <span className="vek-site-people">{TEXT.people}</span>
        </div>
        <ol className="vek-site-shifts">
          {f.shifts.map((r, i) => (
            <ShiftFields key={r.key} r={r} n={i + 1} onChange={(p) => setRow(r.key, p)} onRemove={() => set({ shifts: f.shifts.filter((x) => x.key !== r.key) })} />
          ))}
        </ol>
        <div className="vek-row">
          <button type="button" onClick={() => set({ shifts: [...f.shifts, newShiftRow()] })}>
            {TEXT.addShift}
          </button>
        </div>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <Buttons
          busy={busy}
          ready={ready}
          save={TEXT.savePost}
          onClose={onClose}
          extra={
            f.id ? (
              <button type="button" disabled={busy} onClick={() => onClosePost(f)}>
                {TEXT.closePost}
              </button>
            ) : null
          }
        />
      </form>
    </ModalDialog>
  );
}
