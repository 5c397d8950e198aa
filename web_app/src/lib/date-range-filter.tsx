// The shared date-range filter's buttons and its From/To pop-over.
import { useEffect, useRef, useState } from "react";
import { ALL_DATES, customRange, presetRange, rangeLabel, type DateRange } from "./date-range";

export function DateRangeFilter({ value, onChange }: { value: DateRange; onChange: (r: DateRange) => void }) {
  const [open, setOpen] = useState(false);
  const [from, setFrom] = useState(value.preset === "custom" ? (value.from ?? "") : "");
  const [to, setTo] = useState(value.preset === "custom" ? (value.to ?? "") : "");
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const away = (e: MouseEvent) => {
      if (box.current && !box.current.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", away);
    return () => document.removeEventListener("mousedown", away);
  }, [open]);
  const preset = (days: 7 | 30 | 90) => onChange(presetRange(days));
  const on = (p: DateRange["preset"]) => (value.preset === p ? " vek-seg-on" : "");
  return (
    <div className="vek-seg" ref={box}>
      <button type="button" className={`vek-seg-b${on("7")}`} onClick={() => preset(7)}>7 days</button>
      <button type="button" className={`vek-seg-b${on("30")}`} onClick={() => preset(30)}>30 days</button>
      <button type="button" className={`vek-seg-b${on("90")}`} onClick={() => preset(90)}>90 days</button>
      <button type="button" className={`vek-seg-b${on("all")}`} onClick={() => onChange(ALL_DATES)}>All</button>
      <button type="button" className={`vek-seg-b${on("custom")}`} onClick={() => setOpen((o) => !o)}>{rangeLabel(value)}</button>
      {open ? (
        <div className="vek-pop" role="dialog" aria-label="Dates">
          <label>
            From <input type="date" value={from} max={to || undefined} onChange={(e) => setFrom(e.target.value)} />
          </label>
          <label>
            To <input type="date" value={to} min={from || undefined} onChange={(e) => setTo(e.target.value)} />
          </label>
          <div className="vek-row">
            <button type="button" onClick={() => { onChange(customRange(from || null, to || null)); setOpen(false); }}>Done</button>
            <button type="button" onClick={() => { setFrom(""); setTo(""); onChange(ALL_DATES); setOpen(false); }}>Clear</button>
          </div>
        </div>
      ) : null}
    </div>
  );
}
