// The product list kept between reloads with the native version it came with.
// A reload asks with that version and takes back "unchanged", the rows that
// changed (a sale's stock) or the whole list, so a sale or a sync run that
// changed nothing does not move the catalog across the bridge again.

export interface HeldCatalog {
  version: string;
  rows: unknown[];
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
const idOf = (row: unknown): string | null => (isRecord(row) && typeof row.id === "string" ? row.id : null);

// The list after `answer`, or null when the whole list must be asked for.
// Unchanged rows keep their identity; an unchanged list is `held` itself.
export function takeCatalogAnswer(held: HeldCatalog | null, answer: unknown): HeldCatalog | null {
  // A plain list carries no version: the next reload asks for the whole list.
  if (Array.isArray(answer)) return { version: "", rows: answer };
  if (!isRecord(answer) || typeof answer.version !== "string") return null;
  const { version } = answer;
  if (Array.isArray(answer.products)) return { version, rows: answer.products };
  if (!held || held.version === "") return null;
  if (answer.unchanged === true) return held.version === version ? held : { version, rows: held.rows };
  if (!Array.isArray(answer.changed)) return null;
  const byId = new Map<string, unknown>();
  for (const row of answer.changed) {
    const id = idOf(row);
    if (id === null) return null;
    byId.set(id, row);
  }
  let found = 0;
  const rows = held.rows.map((row) => {
    const next = byId.get(idOf(row) ?? "");
    if (next === undefined) return row;
    found++;
    return next;
  });
  // A changed row the page does not hold: its list is not the native one.
  if (found !== byId.size) return null;
  return { version, rows };
}

// One held list per page. Loads run one after another, so a slower answer
// never lays an older version over a newer one; callers that ask before a
// queued load has started share it.
export function catalogLoader(ask: (version: string) => Promise<unknown>): () => Promise<unknown[]> {
  let held: HeldCatalog | null = null;
  let queued: Promise<unknown[]> | null = null;
  let last: Promise<unknown> = Promise.resolve();
  const load = async (): Promise<unknown[]> => {
    let next = takeCatalogAnswer(held, await ask(held?.version ?? ""));
    if (!next) next = takeCatalogAnswer(null, await ask(""));
    if (!next) throw new Error("The product list could not be read.");
    held = next;
    return next.rows;
  };
  return () => {
    if (queued) return queued;
    const run: Promise<unknown[]> = last
      .catch(() => undefined)
      .then(() => {
        if (queued === run) queued = null;
        return load();
      });
    queued = run;
    last = run;
    return run;
  };
}
