// The pages build on the kit: a piece two page families need lives in the kit,
// never in one family's folder, and the helpers the kit replaced stay gone.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { describe, expect, it } from "vitest";

const LIGHT = join(__dirname, "..", "..", "app", "light");

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) return sources(p);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [p] : [];
  });
}

// A page family: the first folder below /light ("" for the home page's own files).
const familyOf = (file: string) => {
  const parts = relative(LIGHT, file).split(sep);
  return parts.length > 1 ? parts[0]! : "";
};

// Where a module of the pages reaches into another family's folder.
function crossings(file: string, text: string): string[] {
  const out: string[] = [];
  for (const m of text.matchAll(/(?:from|import)\s*\(?\s*"((?:\.\.?\/)[^"]*|@web\/app\/light\/[^"]*)"/g)) {
    const spec = m[1]!;
    const target = spec.startsWith("@web/") ? join(LIGHT, spec.slice("@web/app/light/".length)) : resolve(dirname(file), spec);
    if (familyOf(target) !== familyOf(file)) out.push(`${relative(LIGHT, file)} → ${spec}`);
  }
  return out;
}

// Helpers the kit replaced, by what they look like in a page.
const OLD: ReadonlyArray<[string, RegExp]> = [
  ["the amount reader that gave 0 for unreadable text", /\breadAmountMinor\b/],
  ["a page's own count text", /\b(?:const|function)\s+plural\b/],
  ["a CSV cell quoted by hand", /replace\(\/"\/g, '""'\)/],
  ["a day sliced from ISO text", /toISOString\(\)\.slice\(0,\s*10\)|\.split\("T"\)\[0\]/],
];

function oldHelpers(text: string): string[] {
  return OLD.filter(([, re]) => re.test(text)).map(([what]) => what);
}

// Families that still share a folder; a piece moved into the kit leaves this list.
const STILL_SHARED = new Set<string>([]);

describe("the pages build on the kit", () => {
  const files = sources(LIGHT);

  it("no page family imports from another family's folder", () => {
    const found = files.flatMap((f) => crossings(f, readFileSync(f, "utf8")));
    expect(found.filter((c) => !STILL_SHARED.has(c))).toEqual([]);
    // the list only shrinks: a crossing that went away leaves it
    expect([...STILL_SHARED].filter((c) => !found.includes(c))).toEqual([]);
  });

  it("no page uses a helper the kit replaced", () => {
    const found = files.flatMap((f) => oldHelpers(readFileSync(f, "utf8")).map((what) => `${relative(LIGHT, f)}: ${what}`));
    expect(found).toEqual([]);
  });

  it.each([
    ["installments/row.tsx", 'import { initials } from "../credit/credit-logic";', ["installments/row.tsx → ../credit/credit-logic"]],
    ["money/entry-form.tsx", 'import { noonIso } from "../installments/installments-logic";', ["money/entry-form.tsx → ../installments/installments-logic"]],
    ["bills/[id]/page.tsx", 'import { BillForm } from "../bill-form/bill-form";', []],
    ["money/entry-form.tsx", 'import { x } from "@web/app/light/credit/credit-logic";', ["money/entry-form.tsx → @web/app/light/credit/credit-logic"]],
    ["money/entry-form.tsx", 'import { localNoonIso } from "@web/lib/page-kit/days";', []],
  ])("crossings of %s importing %s", (file, text, want) => {
    expect(crossings(join(LIGHT, file), text)).toEqual(want);
  });

  it.each([
    ["const total = readAmountMinor(t, c);", ["the amount reader that gave 0 for unreadable text"]],
    ["const plural = (n: number, one: string) => `${n} ${one}`;", ["a page's own count text"]],
    ["import { plural } from \"@web/lib/page-kit/count-text\";", []],
    ["const cell = (t: string) => `\"${t.replace(/\"/g, '\"\"')}\"`;", ["a CSV cell quoted by hand"]],
    ["const day = new Date(at).toISOString().slice(0, 10);", ["a day sliced from ISO text"]],
    ["const day = at.split(\"T\")[0];", ["a day sliced from ISO text"]],
    ["const day = dayOf(at);", []],
  ])("old helpers in %s", (text, want) => expect(oldHelpers(text)).toEqual(want));
});
