// One department or role: its people, and the buttons that change it.
import { PageLink } from "@ui/shared/page-link";
import {
  assignChoices,
  assignPrompt,
  nobodyIn,
  peopleWord,
  removeLabel,
  TEXT,
  type KindConfig,
  type StructureItem,
  type StructurePerson,
} from "./structure-logic";

export function StructureRow({ kind, item, inIt, everybody, opened, busy, onToggle, onEdit, onRetire, onRemove, onAssign }: {
  kind: KindConfig;
  item: StructureItem;
  inIt: readonly StructurePerson[];
  everybody: readonly StructurePerson[];
  opened: boolean;
  busy: boolean;
  onToggle: () => void;
  onEdit: () => void;
  onRetire: () => void;
  onRemove: (p: StructurePerson) => void;
  onAssign: (id: string, name: string) => void;
}) {
  const choices = opened && item.is_active ? assignChoices(everybody, item, kind) : [];
  return (
    <li className={`vek-structure-item${item.is_active ? "" : " vek-structure-retired"}`}>
      <div className="vek-structure-line">
        <div className="vek-structure-name">
          <strong>{item.label}</strong>
          {item.is_active ? null : <span className="vek-badge">{TEXT.retired}</span>}
          {item.description ? <div className="vek-muted">{item.description}</div> : null}
        </div>
        <span className="vek-muted">{peopleWord(inIt.length)}</span>
        <button type="button" onClick={onToggle} aria-expanded={opened}>
          {opened ? TEXT.hidePeople : TEXT.people}
        </button>
        <button type="button" onClick={onEdit}>
          {TEXT.edit}
        </button>
        <button type="button" disabled={busy} onClick={onRetire}>
          {item.is_active ? TEXT.retire : TEXT.restore}
        </button>
      </div>
      {opened ? (
        <div className="vek-structure-people">
          {inIt.length === 0 ? <p className="vek-muted">{nobodyIn(item.label)}</p> : null}
          <ul>
            {inIt.map((p) => (
              <li key={p.employee_id}>
                <PageLink href={`/light/people/${encodeURIComponent(p.employee_id)}`}>{p.employee_name}</PageLink>
                <button type="button" className="vek-structure-x" disabled={busy} aria-label={removeLabel(p.employee_name, item.label)} title={removeLabel(p.employee_name, item.label)} onClick={() => onRemove(p)}>
                  {TEXT.remove}
                </button>
              </li>
            ))}
          </ul>
          {item.is_active && choices.length > 0 ? (
            <select
              aria-label={assignPrompt(item.label)}
              value=""
              disabled={busy}
              onChange={(e) => {
                const c = choices.find((x) => x.id === e.target.value);
                if (c) onAssign(c.id, c.name);
              }}
            >
              <option value="">{assignPrompt(item.label)}</option>
              {choices.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.label}
                </option>
              ))}
            </select>
          ) : null}
        </div>
      ) : null}
    </li>
  );
}
