// The type chooser and the fields of the chosen type's filters.
import type { MoneyLocation } from "@web/lib/page-kit/data";
import { DIRECTIONS, EXPORT_TYPES, exportType, MAX_ROWS, RANGES, REVIEW_STATES, TEXTS, type ExportForm } from "./export-logic";

export function ExportFormCard({ form, onChange, onReset, accounts }: {
  form: ExportForm;
  onChange: (next: Partial<ExportForm>) => void;
  onReset: () => void;
  accounts: readonly MoneyLocation[];
}) {
  const type = exportType(form.type)!;
  const has = (f: (typeof type.filters)[number]) => type.filters.includes(f);
  return (
    <section className="vek-ex-card">
      <h2>{TEXTS.chooseType}</h2>
      <p className="vek-ex-muted">{TEXTS.chooseTypeHint}</p>
      <div className="vek-ex-types" role="radiogroup" aria-label={TEXTS.chooseType}>
        {EXPORT_TYPES.map((t) => (
          <button key={t.key} type="button" role="radio" aria-checked={form.type === t.key} className="vek-ex-type" onClick={() => onChange({ type: t.key })}>
            <span className="vek-ex-mark" aria-hidden="true">{t.icon}</span> {t.label}
          </button>
        ))}
      </div>
      <div className="vek-ex-chosen">
        <div>
          <strong>{type.label}</strong>
          <p className="vek-ex-muted">{type.description}</p>
        </div>
        <button type="button" onClick={onReset}>
          {TEXTS.reset}
        </button>
      </div>
      <div className="vek-ex-fields">
        {has("range") && (
          <label>
            {TEXTS.range}
            <select value={form.range} onChange={(e) => onChange({ range: e.target.value })}>
              {RANGES.map((r) => (
                <option key={r.key} value={r.key}>{r.label}</option>
              ))}
            </select>
          </label>
        )}
        {has("status") && (
          <label>
            {TEXTS.reviewStatus}
            <select value={form.reviewStatus} onChange={(e) => onChange({ reviewStatus: e.target.value })}>
              {REVIEW_STATES.map((r) => (
                <option key={r.key} value={r.key}>{r.label}</option>
              ))}
            </select>
          </label>
        )}
        {has("direction") && (
          <label>
            {TEXTS.direction}
            <select value={form.direction} onChange={(e) => onChange({ direction: e.target.value })}>
              {DIRECTIONS.map((r) => (
                <option key={r.key} value={r.key}>{r.label}</option>
              ))}
            </select>
          </label>
        )}
        {has("account") && accounts.length > 0 && (
          <label>
            {TEXTS.account}
            <select value={form.account} onChange={(e) => onChange({ account: e.target.value })}>
              <option value="">{TEXTS.allAccounts}</option>
              {accounts.map((a) => (
                <option key={a.id} value={a.id}>{a.label}</option>
              ))}
            </select>
          </label>
        )}
        {has("supplier") && (
          <label>
            {TEXTS.supplier}
            <input value={form.supplier} placeholder={TEXTS.supplierPlaceholder} onChange={(e) => onChange({ supplier: e.target.value })} />
          </label>
        )}
        {has("dates") && (
          <>
            <label>
              {TEXTS.dateFrom}
              <input type="date" value={form.dateFrom} onChange={(e) => onChange({ dateFrom: e.target.value })} />
            </label>
            <label>
              {TEXTS.dateTo}
              <input type="date" value={form.dateTo} onChange={(e) => onChange({ dateTo: e.target.value })} />
            </label>
          </>
        )}
        <label>
          {TEXTS.maxRows} <output>{form.maxRows}</output>
          <input type="range" min={MAX_ROWS.min} max={MAX_ROWS.max} step={MAX_ROWS.step} value={form.maxRows} onChange={(e) => onChange({ maxRows: Number(e.target.value) })} />
        </label>
        {has("inactive") && (
          <label className="vek-ex-check">
            <input type="checkbox" checked={form.includeInactive} onChange={(e) => onChange({ includeInactive: e.target.checked })} />
            {TEXTS.includeInactive}
          </label>
        )}
      </div>
    </section>
  );
}
