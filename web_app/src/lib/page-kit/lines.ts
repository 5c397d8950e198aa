// A line editor's total is worked out from the lines that will be sent, so
// the button's figure is the figure the server gets.
export interface SentLine {
  qty: number;
  unit_price_minor: number;
}

export function lineAmount(l: SentLine): number {
  return Math.round(l.qty * l.unit_price_minor);
}

export function sentTotal(lines: readonly SentLine[]): number {
  return lines.reduce((s, l) => s + lineAmount(l), 0);
}
