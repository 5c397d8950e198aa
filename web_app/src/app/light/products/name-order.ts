// Names in the order people read them: "Shelf 9" before "Shelf 10", "Épices"
// beside "Epices", case ignored.
import { collator } from "@ui/shared/intl-format";

export const compareNames = (a: string, b: string): number => collator(undefined, { numeric: true, sensitivity: "base" }).compare(a, b);
