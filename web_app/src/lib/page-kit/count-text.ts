// Count texts: the singular noun for exactly 1, otherwise the plural ("s" added
// unless a form is given): "1 asset", "2 assets", "3 people".
export function plural(n: number, one: string, many: string = `${one}s`): string {
  return `${n} ${n === 1 ? one : many}`;
}

// The noun alone, for texts that put the number elsewhere.
export function nounFor(n: number, one: string, many: string = `${one}s`): string {
  return n === 1 ? one : many;
}
