// The initials badge of a person or company in the pages' lists: the first two
// letters of a one-word name, else the first letters of the first two words.
export function nameInitials(name: string | null | undefined): string {
  const words = (name ?? "").trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "?";
  const [first, second] = words as [string, string | undefined];
  const letters = second === undefined ? [...first].slice(0, 2).join("") : [...first][0]! + [...second][0]!;
  return letters.toUpperCase();
}
