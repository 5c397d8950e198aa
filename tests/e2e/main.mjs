// End-to-end tests: the real build/bin/vek_desktop under Xvfb, driven through
// WebKitWebDriver. Each test starts the application in a fresh home. Cases live
// in the *.e2e.mjs files beside this one; an argument runs only the cases whose
// name contains it.
import { readdirSync, rmSync } from "node:fs";
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";

import { allTests, apps, homes } from "./support.mjs";

const here = dirname(fileURLToPath(import.meta.url));
for (const file of readdirSync(here).filter((f) => f.endsWith(".e2e.mjs")).sort()) {
  await import(`./${file}`);
}
const tests = allTests();

const only = process.argv[2];
let passed = 0;
let failed = 0;
for (const t of tests) {
  if (only && !t.name.includes(only)) continue;
  const started = Date.now();
  try {
    await t.fn();
    passed++;
    console.log(`ok   ${t.name} (${Date.now() - started} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${t.name}: ${e.message}`);
    for (const a of apps) if (a.session && a.output) console.log(a.output.split("\n").slice(-20).join("\n"));
  }
  for (const a of apps.splice(0)) await a.stop();
}
for (const h of homes) rmSync(h, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
