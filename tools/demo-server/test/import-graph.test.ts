import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

// The sources sit beside the compiled tests (dist/test → src).
const SRC = fileURLToPath(new URL("../../src", import.meta.url));

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? sources(path) : name.endsWith(".ts") ? [path] : [];
  });
}

export interface Edge {
  to: string;
  typeOnly: boolean;
}

// Relative imports and re-exports of one file, as paths below src/ (".js" read as ".ts").
// `import type` and `import("…")` type positions are kept apart: they vanish from the
// compiled module, so they cannot make a circle at load time.
export function importsOf(file: string, text: string): Edge[] {
  const edges: Edge[] = [];
  const add = (spec: string, typeOnly: boolean) => {
    if (!spec.startsWith(".")) return;
    const path = resolve(dirname(file), spec).replace(/\.js$/, ".ts");
    edges.push({ to: relative(SRC, path).split("\\").join("/"), typeOnly });
  };
  const statement = /^\s*(import|export)\s+(type\s+)?([\w\s{},*$]*?)\s*from\s+"([^"]+)"/gm;
  for (const m of text.matchAll(statement)) {
    const names = m[3] ?? "";
    const allTypes = /^\{[^}]*\}$/s.test(names.trim()) && names.replace(/[{}]/g, "").split(",").map((n) => n.trim()).filter(Boolean).every((n) => n.startsWith("type "));
    add(m[4] ?? "", m[2] !== undefined || allTypes);
  }
  for (const m of text.matchAll(/^\s*import\s+"([^"]+)"/gm)) add(m[1] ?? "", false);
  for (const m of text.matchAll(/\bimport\("([^"]+)"\)/g)) add(m[1] ?? "", true);
  return edges;
}

function graph(): Map<string, Edge[]> {
  const all = new Map<string, Edge[]>();
  for (const path of sources(SRC)) all.set(relative(SRC, path).split("\\").join("/"), importsOf(path, readFileSync(path, "utf8")));
  return all;
}

// Files of routes/ that hold routes; index.ts only lists them and common.ts holds the
// helpers every family shares (the caller's business and role).
const isRoute = (f: string) => f.startsWith("routes/") && f !== "routes/index.ts" && f !== "routes/common.ts";

// Every circle of value imports, each given once as the files on it.
export function circles(all: Map<string, Edge[]>): string[][] {
  const found: string[][] = [];
  const seen = new Set<string>();
  const onPath: string[] = [];
  const visit = (f: string) => {
    const at = onPath.indexOf(f);
    if (at >= 0) {
      found.push(onPath.slice(at));
      return;
    }
    if (seen.has(f)) return;
    seen.add(f);
    onPath.push(f);
    for (const e of all.get(f) ?? []) if (!e.typeOnly) visit(e.to);
    onPath.pop();
  };
  for (const f of [...all.keys()].sort()) visit(f);
  return found;
}

test("the import reader sees value, type-only, multi-line and re-exported imports", () => {
  const file = join(SRC, "routes", "x.ts");
  const edges = importsOf(file, [
    'import { a, type B } from "./a.js";',
    'import type { C } from "../state.js";',
    "import {",
    "  d,",
    "  e,",
    '} from "../state/d.js";',
    'import { type F } from "./f.js";',
    'export { g } from "./g.js";',
    'import { readFileSync } from "node:fs";',
    'type H = import("../seed-h.js").H;',
  ].join("\n"));
  assert.deepEqual(edges, [
    { to: "routes/a.ts", typeOnly: false },
    { to: "state.ts", typeOnly: true },
    { to: "state/d.ts", typeOnly: false },
    { to: "routes/f.ts", typeOnly: true },
    { to: "routes/g.ts", typeOnly: false },
    { to: "seed-h.ts", typeOnly: true },
  ]);
  const g = new Map<string, Edge[]>([
    ["a", [{ to: "b", typeOnly: false }]],
    ["b", [{ to: "c", typeOnly: false }, { to: "a", typeOnly: false }]],
    ["c", [{ to: "a", typeOnly: true }]],
  ]);
  assert.deepEqual(circles(g), [["a", "b"]]);
});

test("routes import http.ts, routes/common.ts and the state layer, never another route, and nothing imports a route but the list of routes", () => {
  const all = graph();
  assert.ok(all.has("routes/invoices.ts") && all.has("state/money-register.ts"));
  const wrong: string[] = [];
  for (const [from, edges] of all) {
    for (const e of edges) {
      if (!isRoute(e.to)) continue;
      if (from !== "routes/index.ts") wrong.push(`${from} → ${e.to}`);
    }
  }
  assert.deepEqual(wrong, []);
});

test("no circle of imports among the demo's modules", () => {
  assert.deepEqual(circles(graph()), []);
});
