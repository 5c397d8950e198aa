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
// The people pages' person picker: the list filtered by the typed text over
// "{name} {hint}", at most `limit` shown; a chosen person shows with "Change".
import { useState } from "react";
import "./person-picker.css";

export interface PickerPerson {
  id: string;
  name: string;
  hint?: string | null;
  disabled?: boolean;
  flag?: string | null;
}

export const PICKER_PLACEHOLDER = "Type a name or staff number";
export const PICKER_NONE = "Nobody matches.";
export const pickerMore = (limit: number, n: number) => `Showing ${limit} of ${n}. Type to find the rest.`;

export function pickPeople(people: readonly PickerPerson[], typed: string, limit: number): { shown: PickerPerson[]; more: string | null } {
  const q = typed.trim().toLowerCase();
  const found = q === "" ? people : people.filter((p) => `${p.name} ${p.hint ?? ""}`.toLowerCase().includes(q));
  return { shown: found.slice(0, limit), more: q === "" && found.length > limit ? pickerMore(limit, found.length) : null };
}

export function PersonPicker({ people, chosen, onChoose, label, limit = 30 }: {
  people: readonly PickerPerson[];
  chosen: string | null;
  onChoose: (id: string) => void;
  label: string;
  limit?: number;
}) {
  const [typed, setTyped] = useState("");
  const [changing, setChanging] = useState(chosen === null);
  const picked = people.find((p) => p.id === chosen);
  if (picked && !changing) {
    return (
      <div className="vek-row vek-picker-chosen">
        <span>
          <strong>{picked.name}</strong>
          {picked.hint ? ` · ${picked.hint}` : ""}
        </span>
        <button type="button" onClick={() => setChanging(true)}>
          Change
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
  const { shown, more } = pickPeople(people, typed, limit);
  return (
    <div className="vek-picker">
      <input type="search" aria-label={label} placeholder={PICKER_PLACEHOLDER} value={typed} onChange={(e) => setTyped(e.target.value)} />
      {shown.length === 0 ? <p className="vek-muted">{PICKER_NONE}</p> : null}
      <ul className="vek-picker-list" aria-label={label}>
        {shown.map((p) => (
          <li key={p.id}>
            <button
              type="button"
              disabled={p.disabled}
              onClick={() => {
                onChoose(p.id);
                setChanging(false);
                setTyped("");
              }}
            >
              <span>{p.name}</span>
              {p.hint ? <span className="vek-muted"> · {p.hint}</span> : null}
              {p.flag ? <span className="vek-picker-flag">{p.flag}</span> : null}
            </button>
          </li>
        ))}
      </ul>
      {shown.more ? <p className="vek-muted">{shown.more}</p> : null}
      {more ? <p className="vek-muted">{more}</p> : null}
    </div>
  );
}
