// Tags as chips with "×"; the field adds the trimmed, lower-cased text on
// Enter, a comma or leaving it, suggesting the tags already in use.
import { useId, useState } from "react";
import { addTag } from "./candidates/[id]/candidate-logic";

export function TagEditor({ tags, known, disabled, onChange }: { tags: readonly string[]; known: readonly string[]; disabled?: boolean; onChange: (tags: string[]) => void }) {
  const [text, setText] = useState("");
  const listId = useId();
  const commit = () => {
    const next = addTag(tags, text);
    setText("");
    if (next.length !== tags.length) onChange(next);
  };
  return (
    <span className="vek-hiring-tags">
      {tags.map((t) => (
        <span key={t} className="vek-hiring-chip">
          {t}{" "}
          <button type="button" className="vek-hiring-linkish" aria-label={`Remove ${t}`} disabled={disabled} onClick={() => onChange(tags.filter((x) => x !== t))}>
            ×
          </button>
        </span>
      ))}
      <input
        aria-label="+ tag"
        placeholder="+ tag"
        list={listId}
        value={text}
        disabled={disabled}
        size={8}
        onChange={(e) => {
          if (e.target.value.endsWith(",")) {
            const next = addTag(tags, e.target.value.slice(0, -1));
            setText("");
            if (next.length !== tags.length) onChange(next);
          } else setText(e.target.value);
        }}
        onKeyDown={(e) => {
          if (e.key === "Enter") {
            e.preventDefault();
            commit();
          }
        }}
        onBlur={() => text.trim() && commit()}
      />
      <datalist id={listId}>
        {known.filter((k) => !tags.includes(k)).map((k) => (
          <option key={k} value={k} />
        ))}
      </datalist>
    </span>
  );
}
