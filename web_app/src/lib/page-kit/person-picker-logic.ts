// The person picker's filter and texts.

export interface PickerPerson {
  id: string;
  name: string;
  hint?: string | null;
  disabled?: boolean;
  flag?: string | null;
}

export const PICKER = {
  placeholder: "Type a name or staff number",
  nobody: "Nobody matches.",
  change: "Change",
} as const;

// The people matching the typed text over "{name} {hint}", at most `limit` of them;
// `more` tells how many exist while nothing is typed.
export function pickerShown<P extends PickerPerson>(people: readonly P[], typed: string, limit = 30): { items: P[]; more: string | null } {
  const q = typed.trim().toLowerCase();
  const hits = q === "" ? people : people.filter((p) => `${p.name} ${p.hint ?? ""}`.toLowerCase().includes(q));
  const more = q === "" && people.length > limit ? `Showing ${limit} of ${people.length}. Type to find the rest.` : null;
  return { items: hits.slice(0, limit), more };
}
