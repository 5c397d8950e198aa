// The editor's category field: choose from the business's categories or type
// a new one, which is also added on the server.
import { useId, useMemo, useState, type KeyboardEvent } from "react";
import { categoryChoices, filterChoices, newCategoryOffer, type CategoryRecord } from "./editor-logic";

export const PICKER = {
  loading: "Loading categories…",
  none: "No categories yet — type a name to add one.",
  placeholder: "Choose or type a category",
} as const;

interface Props {
  label: string;
  value: string;
  onChange: (name: string) => void;
  categories: readonly CategoryRecord[] | null;
  inUse: readonly string[];
  onCreate: (name: string) => void;
}

export function CategoryPicker({ label, value, onChange, categories, inUse, onCreate }: Props) {
  const id = useId();
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState<string | null>(null);
  const [at, setAt] = useState(0);
  const all = useMemo(() => categoryChoices(categories ?? [], inUse), [categories, inUse]);
  const text = typed ?? value;
  const shown = typed === null ? all : filterChoices(all, typed);
  const offer = typed === null ? null : newCategoryOffer(all, typed);
  const options = offer ? [...shown, offer] : shown;

  const pick = (i: number) => {
    const choice = options[i];
    if (choice === undefined) return;
    if (offer && i === options.length - 1) {
      const name = (typed ?? "").trim();
      onChange(name);
      onCreate(name);
    } else onChange(choice);
    setTyped(null);
    setOpen(false);
  };

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      setOpen(true);
      const step = e.key === "ArrowDown" ? 1 : -1;
      setAt((i) => Math.max(0, Math.min(options.length - 1, i + step)));
    } else if (e.key === "Enter" && open) {
      e.preventDefault();
      pick(at);
    } else if (e.key === "Escape" && open) {
      // closes the list, not the editor
      e.preventDefault();
      e.stopPropagation();
      setOpen(false);
    } else if (e.key === "Tab") setOpen(false);
  };

  return (
    <label className="vek-prod-picker">
      {label}
      <input
        role="combobox"
        aria-expanded={open}
        aria-controls={`${id}-list`}
        aria-autocomplete="list"
        value={text}
        placeholder={PICKER.placeholder}
        onFocus={() => setOpen(true)}
        onChange={(e) => {
          setTyped(e.target.value);
          setAt(0);
          setOpen(true);
        }}
        onBlur={() => {
          // leaving the field keeps what was typed
          if (typed !== null) onChange(typed.trim());
          setTyped(null);
          setTimeout(() => setOpen(false), 150);
        }}
        onKeyDown={onKeyDown}
      />
      {open ? (
        <ul id={`${id}-list`} role="listbox" className="vek-prod-options">
          {categories === null ? <li className="vek-prod-muted">{PICKER.loading}</li> : null}
          {categories !== null && all.length === 0 && !offer ? <li className="vek-prod-muted">{PICKER.none}</li> : null}
          {options.map((o, i) => (
            <li key={o} role="option" aria-selected={i === at} onMouseDown={(e) => (e.preventDefault(), pick(i))}>
              {o}
            </li>
          ))}
        </ul>
      ) : null}
    </label>
  );
}
