// One category's row: a group (with its kind and subcategory count) or a subcategory.
import { kindLabel, subCountText, TEXT, type Category } from "./categories-logic";

export interface CategoryRowProps {
  c: Category;
  // set for a group
  subCount?: number;
  busy: boolean;
  onStart: (c: Category | null) => void;
  onAddSub?: () => void;
  onEdit: () => void;
  onSwitch: () => void;
}

export function CategoryRow({ c, subCount, busy, onStart, onAddSub, onEdit, onSwitch }: CategoryRowProps) {
  const group = subCount !== undefined;
  return (
    <div className={`vek-pc-row${c.is_active ? "" : " vek-pc-off"}${group ? "" : " vek-pc-sub"}`} data-category={c.id}>
      <span className="vek-pc-icon" aria-hidden="true">
        {c.icon_emoji}
      </span>
      <div className="vek-pc-what">
        <strong>{c.name}</strong>
        {c.is_default ? <span className="vek-pc-chip vek-pc-chip-start">{TEXT.startsHere}</span> : null}
        {group ? <span className="vek-pc-chip">{kindLabel(c.kind)}</span> : null}
        {!c.is_active ? <span className="vek-pc-chip vek-pc-chip-off">{group ? TEXT.offPicker : TEXT.off}</span> : null}
        {group ? <span className="vek-muted">{subCountText(subCount)}</span> : null}
      </div>
      <div className="vek-pc-actions">
        {c.is_default ? (
          <button type="button" disabled={busy} onClick={() => onStart(null)}>
            {TEXT.dontStartHere}
          </button>
        ) : c.is_active ? (
          <button type="button" disabled={busy} onClick={() => onStart(c)}>
            {TEXT.startHere}
          </button>
        ) : null}
        {onAddSub ? (
          <button type="button" disabled={busy} onClick={onAddSub}>
            {TEXT.addSub}
          </button>
        ) : null}
        <button type="button" disabled={busy} onClick={onEdit}>
          {TEXT.edit}
        </button>
        <button type="button" disabled={busy} onClick={onSwitch}>
          {c.is_active ? TEXT.turnOff : TEXT.turnOn}
        </button>
      </div>
    </div>
  );
}
