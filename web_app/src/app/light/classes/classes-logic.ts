// The classes page's rules: the texts it shows and the bodies it sends.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { text } from "@web/lib/page-kit/answer";
import { plural } from "@web/lib/page-kit/count-text";

export interface ClassUsage {
  id: string;
  name: string;
  description: string | null;
  is_active: boolean;
  entries: number;
  money_in_minor: number;
  money_out_minor: number;
}

export const USAGE_PATH = "/businesses/current/classes/usage";
export const SUGGESTIONS_PATH = "/businesses/current/classes/suggestions";
export const CLASSES_PATH = "/businesses/current/classes";
export const classPath = (id: string) => `${CLASSES_PATH}/${encodeURIComponent(id)}`;

export const TITLE = "Classes";
export const SUBTITLE = "Projects, branches and grants you read your results by.";
export const INTRO = {
  eyebrow: "Segment reporting",
  heading: "What should this business be read by?",
  body: "Tag an entry with a class and every report can be narrowed to it — one project, one branch, one funder's grant. It is how you produce a statement for a single grant without keeping a second set of books.",
};
export const UNUSED_ADVICE = "A class nobody uses only makes the list harder to choose from — deactivate it and it stays in history.";
export const SUGGESTIONS_NOTE = "Suggestions only — rename or remove any of them afterwards.";
export const KEEP_TOOLTIP = "Entries already filed against it stay exactly where they are";
export const EMPTY_TITLE = "No classes yet";
export const EMPTY_BODY = "Add one above — a project, a branch, or a grant — then tag entries with it as you record them.";
export const FAILED = {
  create: "Could not create that class.",
  suggestion: "Could not add that class.",
  update: "Could not update that class.",
};

// Null when every active class has something filed against it.
export function unusedText(classes: readonly ClassUsage[]): string | null {
  const n = classes.filter((c) => c.is_active && c.entries === 0).length;
  if (n === 0) return null;
  return n === 1 ? "One active class has nothing filed against it." : `${n} active classes have nothing filed against them.`;
}

export function countText(n: number): string {
  return plural(n, "class", "classes");
}

export function inactiveToggleText(n: number, shown: boolean): string {
  return shown ? "Hide inactive" : `Show ${n} inactive`;
}

export function suggestionsHeading(hasClasses: boolean): string {
  return hasClasses ? "Also common for your trade" : "Common for your trade — tap to add";
}

export function descriptionText(c: Pick<ClassUsage, "description" | "is_active">): string {
  if (!c.is_active) return "Inactive · kept in history";
  return c.description?.trim() || "No description";
}

export function classMoney(minor: number, base: string): string {
  return minor === 0 ? "—" : formatMoneyMinor(minor, base);
}

export interface ClassBody {
  name: string;
  description: string | null;
}

export function classBody(name: string, description: string): ClassBody {
  return { name: name.trim(), description: description.trim() || null };
}

export const canSave = (name: string) => name.trim() !== "";

// The suggestions not yet among the classes (case ignored).
export function openSuggestions(names: readonly unknown[], classes: readonly ClassUsage[]): string[] {
  const taken = new Set(classes.map((c) => text(c.name).trim().toLowerCase()));
  return names.filter((n): n is string => typeof n === "string" && n.trim() !== "" && !taken.has(n.trim().toLowerCase()));
}
