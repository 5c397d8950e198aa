// Picking one or several people from a list, filtered by what is typed.
import { useMemo, useState } from "react";
import { pickerShown, PICKER } from "./person-picker-logic";
import type { PickerPerson } from "./person-picker-logic";
import "./people.css";

export function PersonPicker({ people, chosen, onChoose, multiple = false, limit = 30, label }: {
  people: readonly PickerPerson[];
  chosen: readonly string[];
  onChoose: (ids: string[]) => void;
  multiple?: boolean;
  limit?: number;
  label?: string;
}) {
  const [typed, setTyped] = useState("");
  const shown = useMemo(() => pickerShown(people, typed, limit), [people, typed, limit]);
  const one = !multiple && chosen.length === 1 ? people.find((p) => p.id === chosen[0]) : undefined;
  if (one) {
    return (
      <div className="vek-picker vek-row">
        <span>
          {one.name}
          {one.hint ? ` · ${one.hint}` : ""}
        </span>
        <button type="button" onClick={() => onChoose([])}>
          {PICKER.change}
        </button>
      </div>
    );
  }
  const toggle = (id: string) => {
    if (!multiple) onChoose([id]);
    else onChoose(chosen.includes(id) ? chosen.filter((c) => c !== id) : [...chosen, id]);
  };
  return (
    <div className="vek-picker">
      <input aria-label={label ?? PICKER.placeholder} placeholder={PICKER.placeholder} value={typed} onChange={(e) => setTyped(e.target.value)} />
      {shown.items.length === 0 ? <p className="vek-muted">{PICKER.nobody}</p> : null}
      <ul>
        {shown.items.map((p) => (
          <li key={p.id}>
            <button type="button" disabled={p.disabled} aria-pressed={multiple ? chosen.includes(p.id) : undefined} onClick={() => toggle(p.id)}>
              {multiple && chosen.includes(p.id) ? "✓ " : ""}
              {p.name}
              {p.hint ? <span className="vek-muted"> · {p.hint}</span> : null}
              {p.flag ? <span className="vek-muted"> {p.flag}</span> : null}
            </button>
          </li>
        ))}
      </ul>
      {shown.more ? <p className="vek-muted">{shown.more}</p> : null}
    </div>
  );
}
