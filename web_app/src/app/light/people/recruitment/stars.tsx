// Five stars: choosing the current value clears it; read-only without onChange.
import { starsLabel } from "./hiring-logic";

export function Stars({ value, onChange, disabled }: { value: number | null; onChange?: (next: number | null) => void; disabled?: boolean }) {
  if (!onChange) {
    return (
      <span className="vek-hiring-stars" role="img" aria-label={starsLabel(value ?? 0)}>
        {[1, 2, 3, 4, 5].map((n) => (
          <span key={n} className={n <= (value ?? 0) ? "vek-hiring-star-on" : "vek-hiring-star"}>
            ★
          </span>
        ))}
      </span>
    );
  }
  return (
    <span className="vek-hiring-stars" role="group" aria-label={starsLabel(value ?? 0)}>
      {[1, 2, 3, 4, 5].map((n) => (
        <button
          key={n}
          type="button"
          disabled={disabled}
          aria-label={starsLabel(n)}
          aria-pressed={n <= (value ?? 0)}
          className={n <= (value ?? 0) ? "vek-hiring-star-on" : "vek-hiring-star"}
          onClick={() => onChange(value === n ? null : n)}
        >
          ★
        </button>
      ))}
    </span>
  );
}
