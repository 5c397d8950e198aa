// Keeps the demo's data in a file between runs, so a till that restores its
// session finds its business, its sales and the first answers of its writes
// again. A file written by a demo of another build is ignored (and replaced
// at the first write): the demo starts from its seed.
import { createHash } from "node:crypto";
import { readFileSync, renameSync, writeFileSync } from "node:fs";

import type { DemoState } from "./state.js";

// Everything but the clock, which the running process supplies.
type Saved = Omit<DemoState, "now" | "proposals"> & { proposals: Array<[string, unknown]> };

interface FileShape {
  shape: string;
  state: Saved;
  replays: Array<[string, unknown]>;
}

// A fingerprint of the records' declarations and the seed as built, so data
// saved by a demo of another build is never read into this one.
export function buildShape(): string | null {
  try {
    const hash = createHash("sha256");
    for (const name of ["./state.d.ts", "./seed.js"]) hash.update(readFileSync(new URL(name, import.meta.url)));
    return hash.digest("hex");
  } catch {
    return null;
  }
}

export function saveState(file: string, state: DemoState, replays: Map<string, unknown>, shape: string): void {
  const { now: _now, proposals, ...rest } = state;
  const out: FileShape = { shape, state: { ...rest, proposals: [...proposals] }, replays: [...replays] };
  const tmp = `${file}.tmp`;
  writeFileSync(tmp, JSON.stringify(out), { mode: 0o600 });
  renameSync(tmp, file);
}

// Fills `state` and `replays` from the file when it holds data of the same shape; false otherwise.
export function loadState(file: string, state: DemoState, replays: Map<string, unknown>, shape: string): boolean {
  let parsed: FileShape;
  try {
    parsed = JSON.parse(readFileSync(file, "utf8")) as FileShape;
  } catch {
    return false;
  }
  if (parsed.shape !== shape) return false;
  const { proposals, ...rest } = parsed.state;
  Object.assign(state, rest, { proposals: new Map(proposals) });
  for (const [k, v] of parsed.replays) replays.set(k, v);
  return true;
}
