// The period, the class and the comparison the statements are for.
import { useState } from "react";
import { datesButtonText, isComplete, RANGES, type CompareKey, type RangeChoice } from "./reports-logic";
import type { ClassItem } from "./reports-types";
import { ALL_CLASSES, DATES, PRINT_ALL } from "./reports-texts";

export function PeriodControls({ range, onRange, compare, compares, onCompare, classes, classId, onClass, onPrintAll }: {
  range: RangeChoice;
  onRange: (r: RangeChoice) => void;
  compare: CompareKey;
  compares: ReadonlyArray<{ key: CompareKey; label: string }>;
  onCompare: (c: CompareKey) => void;
  classes: readonly ClassItem[];
  classId: string | null;
  onClass: (id: string | null) => void;
  onPrintAll: (() => void) | null;
}) {
  const [dates, setDates] = useState(false);
  const pick = (k: "from" | "to", value: string) => onRange({ ...range, key: "custom", [k]: value });
  return (
    <div className="vek-rp-controls">
      <div className="vek-kit-tabs" role="group" aria-label="Period">
        {RANGES.map((r) => (
          <button key={r.key} type="button" className="vek-kit-tab" aria-pressed={range.key === r.key} onClick={() => onRange({ key: r.key, from: range.from, to: range.to })}>
            {r.label}
          </button>
        ))}
        <button type="button" className="vek-kit-tab" aria-pressed={range.key === "custom"} aria-expanded={dates} onClick={() => setDates((d) => !d)}>
          {datesButtonText(range)}
        </button>
      </div>
      {classes.length > 0 ? (
        <select aria-label="Class" value={classId ?? ""} onChange={(e) => onClass(e.target.value || null)}>
          <option value="">{ALL_CLASSES}</option>
          {classes.map((c) => (
            <option key={c.id} value={c.id}>
              {c.name}
            </option>
          ))}
        </select>
      ) : null}
      <select aria-label="Comparison" value={compare} onChange={(e) => onCompare(e.target.value as CompareKey)}>
        {compares.map((c) => (
          <option key={c.key} value={c.key}>
            {c.label}
          </option>
        ))}
      </select>
      {onPrintAll ? (
        <button type="button" onClick={onPrintAll}>
          {PRINT_ALL}
        </button>
      ) : null}
      {dates ? (
        <div className="vek-rp-dates" role="group" aria-label="Dates">
          <label className="vek-kit-field">
            {DATES.from}
            <input type="date" value={range.from} max={range.to || undefined} onChange={(e) => pick("from", e.target.value)} />
          </label>
          <label className="vek-kit-field">
            {DATES.to}
            <input type="date" value={range.to} min={range.from || undefined} onChange={(e) => pick("to", e.target.value)} />
          </label>
          {range.key === "custom" && !isComplete(range) ? <span className="vek-muted">{DATES.both}</span> : null}
          <button type="button" onClick={() => setDates(false)}>
            {DATES.done}
          </button>
        </div>
      ) : null}
    </div>
  );
}
