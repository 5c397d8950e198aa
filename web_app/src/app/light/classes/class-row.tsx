// One class in the list: its usage, and edit or (de)activate in place.
import { useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import { canSave, classMoney, descriptionText, KEEP_TOOLTIP, type ClassUsage } from "./classes-logic";
import { ROW } from "./classes-texts";

export interface ClassRowProps {
  c: ClassUsage;
  base: string;
  busy: boolean;
  onSave: (body: { name: string; description: string }) => Promise<boolean>;
  onActive: (active: boolean) => void;
}

export function ClassRow({ c, base, busy, onSave, onActive }: ClassRowProps) {
  const [editing, setEditing] = useState<{ name: string; description: string } | null>(null);
  const save = async () => {
    if (!editing || !canSave(editing.name) || busy) return;
    if (await onSave(editing)) setEditing(null);
  };
  const keys = (e: React.KeyboardEvent) => {
    if (e.key === "Enter") {
      e.preventDefault();
      void save();
    } else if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      setEditing(null);
    }
  };
  return (
    <li className={`vek-cl-row${c.is_active ? "" : " vek-cl-inactive"}`}>
      {editing ? (
        <div className="vek-cl-edit">
          <input aria-label={ROW.name} value={editing.name} autoFocus onKeyDown={keys} onChange={(e) => setEditing({ ...editing, name: e.target.value })} />
          <input
            aria-label={ROW.covers}
            placeholder={ROW.covers}
            value={editing.description}
            onKeyDown={keys}
            onChange={(e) => setEditing({ ...editing, description: e.target.value })}
          />
          <button type="button" className="vek-primary" disabled={!canSave(editing.name) || busy} onClick={() => void save()}>
            {ROW.save}
          </button>
          <button type="button" onClick={() => setEditing(null)}>
            {ROW.cancel}
          </button>
        </div>
      ) : (
        <div className="vek-cl-who">
          <strong>{c.name}</strong>
          <span className="vek-muted">{descriptionText(c)}</span>
        </div>
      )}
      <dl className="vek-cl-figures">
        <div>
          <dt>{ROW.entries}</dt>
          <dd>{c.entries}</dd>
        </div>
        <div>
          <dt>{ROW.moneyIn}</dt>
          <dd>{classMoney(c.money_in_minor, base)}</dd>
        </div>
        <div>
          <dt>{ROW.moneyOut}</dt>
          <dd>{classMoney(c.money_out_minor, base)}</dd>
        </div>
      </dl>
      <div className="vek-cl-actions">
        {c.entries > 0 ? <PageLink href="/light/reports">{ROW.viewPnl}</PageLink> : null}
        {editing ? null : (
          <button type="button" disabled={busy} onClick={() => setEditing({ name: c.name, description: c.description ?? "" })}>
            {ROW.edit}
          </button>
        )}
        <button type="button" disabled={busy} title={c.entries > 0 ? KEEP_TOOLTIP : undefined} onClick={() => onActive(!c.is_active)}>
          {c.is_active ? ROW.deactivate : ROW.activate}
        </button>
      </div>
    </li>
  );
}
