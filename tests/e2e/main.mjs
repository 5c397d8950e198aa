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
// A case that drives whole screens through a display server can lose a race
// with the machine's load; it gets one more run from a fresh home, and the
// first failure stays in the output as "RETRY". The closing line counts the
// cases that passed only on that second run, each named on a line of its own.
const attempts = Number(process.env.VEK_E2E_ATTEMPTS ?? 2);
let passed = 0;
let failed = 0;
const retried = [];
for (const t of tests) {
  if (only && !t.name.includes(only)) continue;
  for (let attempt = 1; attempt <= attempts; attempt++) {
    const started = Date.now();
    /** @type {Error | null} */
    let error = null;
    try {
      await t.fn();
    } catch (e) {
      error = e instanceof Error ? e : new Error(String(e));
    }
    if (error) {
      console.log(`${attempt < attempts ? "RETRY" : "FAIL"} ${t.name}: ${error.message}`);
      for (const a of apps) if (a.session && a.output) console.log(a.output.split("\n").slice(-20).join("\n"));
    }
    for (const a of apps.splice(0)) await a.stop();
    if (!error) {
      passed++;
      if (attempt > 1) retried.push(t.name);
      console.log(`ok   ${t.name} (${Date.now() - started} ms${attempt > 1 ? `, attempt ${attempt}` : ""})`);
      break;
    }
    if (attempt === attempts) failed++;
  }
}
// A web process of the last case can still be writing its shader cache: retry the removal.
for (const h of homes) rmSync(h, { recursive: true, force: true, maxRetries: 5 });
for (const name of retried) console.log(`PASSED ON RETRY ${name}`);
console.log(`${passed} passed, ${failed} failed, ${retried.length} passed on retry`);
process.exit(failed === 0 ? 0 : 1);
