import { text } from "./answer";

// The initials badge of a person or company in the pages' lists: the first two
// letters of a one-word name, else the first letters of the first two words.
export function nameInitials(name: string | null | undefined): string {
  const words = (name ?? "").trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "?";
  const [first, second] = words as [string, string | undefined];
  const letters = second === undefined ? [...first].slice(0, 2).join("") : [...first][0]! + [...second][0]!;
  return letters.toUpperCase();
}

// Letters and digits only, so "Wanjiru (office order)" reads "WO", not "W(".
export function letterInitials(name: string): string {
  const words = text(name)
    .trim()
    .split(/\s+/)
    .map((w) => w.replace(/[^\p{L}\p{N}]/gu, ""))
    .filter(Boolean);
  if (words.length === 0) return "?";
  if (words.length === 1) return words[0]!.slice(0, 2).toUpperCase();
  return (words[0]![0]! + words[1]![0]!).toUpperCase();
}
