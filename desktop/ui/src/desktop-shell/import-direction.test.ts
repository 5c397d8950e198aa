// The two web trees depend one way: pages on the interface kit, never on the
// shell; the shell reaches pages only through the page loader's module table.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { expect, it } from "vitest";

const UI = join(__dirname, "..");
const WEB = join(UI, "..", "..", "..", "web_app", "src");

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) return sources(p);
    return /\.tsx?$/.test(name) ? [p] : [];
  });
}

const importsOf = (file: string) => [...readFileSync(file, "utf8").matchAll(/(?:from|import)\s*\(?\s*"([^"]+)"/g)].map((m) => m[1]!);

it("keeps the business pages off the shell", () => {
  const offending = sources(WEB).flatMap((f) => importsOf(f).filter((s) => s.includes("desktop-shell")).map((s) => `${relative(WEB, f)}: ${s}`));
  expect(offending).toEqual([]);
});

it("keeps the shell and the interface kit off the pages, but for the loader's table", () => {
  const offending = sources(UI)
    .filter((f) => !f.endsWith(join("components", "page-loader.tsx")))
    .flatMap((f) => importsOf(f).filter((s) => /@web\/|web_app\//.test(s)).map((s) => `${relative(UI, f)}: ${s}`));
  expect(offending).toEqual([]);
});
