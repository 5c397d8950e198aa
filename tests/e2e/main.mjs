// End-to-end tests: the real build/bin/vek_desktop under Xvfb, driven through
// WebKitWebDriver. Each test starts the application in a fresh home. Cases live
// in the *.e2e.mjs files beside this one; an argument runs only the cases whose
// name contains it.
//
// The cases run in several workers side by side (VEK_E2E_WORKERS, by default
// sized to the cores this process may use). Each worker is a process of its own
// under scripts/isolated: its own display, session bus and keyring, so windows,
// global shortcuts and single-instance names of two cases never meet. A worker
// runs one case at a time and takes the next from this process when done.
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { availableParallelism, tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

import { allTests, apps, homes, root } from "./support.mjs";

const here = dirname(fileURLToPath(import.meta.url));
for (const file of readdirSync(here).filter((f) => f.endsWith(".e2e.mjs")).sort()) {
  await import(`./${file}`);
}
const tests = allTests();

// A case that drives whole screens through a display server can lose a race
// with the machine's load; it gets one more run from a fresh home, and the
// first failure stays in the output as "RETRY". The closing line counts the
// cases that passed only on that second run, each named on a line of its own.
const attempts = Number(process.env.VEK_E2E_ATTEMPTS ?? 2);
// A line a worker writes for its parent: the result of one case, after its output.
const MARK = "\u001evek-e2e ";

/**
 * Runs one case with its attempts and prints its lines.
 * @param {{name: string, fn: () => Promise<void>}} t
 * @returns {Promise<{passed: boolean, retried: boolean}>}
 */
async function runCase(t) {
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
      console.log(`ok   ${t.name} (${Date.now() - started} ms${attempt > 1 ? `, attempt ${attempt}` : ""})`);
      return { passed: true, retried: attempt > 1 };
    }
  }
  return { passed: false, retried: false };
}

// A case's home goes when the case ends. A web process can still be writing its
// shader cache into it for a moment; such a home is tried again when the run
// ends, and one still busy then is left to the temp folder.
/** @type {string[]} */
const busyHomes = [];
function cleanHomes(final = false) {
  for (const h of [...homes.splice(0), ...(final ? busyHomes.splice(0) : [])]) {
    try {
      rmSync(h, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      if (!final) busyHomes.push(h);
    }
  }
}

// A worker: reads the index of a case per line, answers with its result.
async function worker() {
  console.log(`${MARK}ready`);
  for await (const line of createInterface({ input: process.stdin })) {
    const t = tests[Number(line)];
    if (!t) break;
    const result = await runCase(t);
    cleanHomes();
    console.log(`${MARK}${JSON.stringify(result)}`);
  }
  cleanHomes(true);
  process.exit(0);
}

/** @param {number[]} chosen @param {number} count */
async function parent(chosen, count) {
  let passed = 0;
  let failed = 0;
  /** @type {string[]} */
  const retried = [];
  /** @param {number} index @param {{passed: boolean, retried: boolean}} result */
  const note = (index, result) => {
    const name = tests[index]?.name ?? String(index);
    if (result.passed) passed++;
    else failed++;
    if (result.retried) retried.push(name);
  };

  if (count <= 1) {
    for (const index of chosen) {
      const t = tests[index];
      if (t) note(index, await runCase(t));
    }
    cleanHomes(true);
  } else {
    const queue = [...chosen];
    const scratch = mkdtempSync(join(tmpdir(), "vek-e2e-workers-"));
    let open = 0;
    /** @type {(v: undefined) => void} */
    let allDone = () => {};
    const done = new Promise((r) => (allDone = r));
    // Each worker's output is held until its case ends, then printed whole, so
    // the lines of two cases never mix. Resolves once the worker is ready.
    /** @param {number} n @returns {Promise<void>} */
    const startWorker = (n) => {
      open++;
      return new Promise((ready) => {
        const child = spawn(join(root, "scripts/isolated"), [join(here, "run"), "--worker"], {
          env: { ...process.env, VEK_TEST_HOME: join(scratch, `${n}-${Date.now()}`) },
          stdio: ["pipe", "pipe", "pipe"],
        });
        let held = "";
        /** @type {number | undefined} */
        let current;
        const next = () => {
          current = queue.shift();
          if (current === undefined) child.stdin.end();
          else child.stdin.write(`${current}\n`);
        };
        child.stdin.on("error", () => {});
        child.stderr.on("data", (d) => (held += d));
        createInterface({ input: child.stdout }).on("line", (line) => {
          if (!line.startsWith(MARK)) {
            held += `${line}\n`;
            return;
          }
          const said = line.slice(MARK.length);
          if (said === "ready") {
            ready(undefined);
            next();
            return;
          }
          process.stdout.write(held);
          held = "";
          if (current !== undefined) note(current, JSON.parse(said));
          next();
        });
        child.on("close", (code, signal) => {
          ready(undefined);
          if (current !== undefined) {
            // The worker ended inside a case: the case failed, and the rest goes on in a new worker.
            console.log(`FAIL ${tests[current]?.name}: its worker ended (${signal ?? `exit ${code}`})`);
            note(current, { passed: false, retried: false });
            current = undefined;
            if (queue.length > 0) void startWorker(n);
          }
          process.stdout.write(held);
          open--;
          if (open === 0) allDone(undefined);
        });
      });
    };
    // Workers start one after another: two displays asked for at the same moment may get the same number.
    for (let n = 0; n < count && queue.length > 0; n++) await startWorker(n);
    await done;
    // Cases no worker could take (every worker failed to start) count as failed.
    for (const index of queue.splice(0)) {
      console.log(`FAIL ${tests[index]?.name}: no worker could run it`);
      note(index, { passed: false, retried: false });
    }
    try {
      rmSync(scratch, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      // Left to the temp folder's own cleaning.
    }
  }
  for (const name of retried) console.log(`PASSED ON RETRY ${name}`);
  console.log(`${passed} passed, ${failed} failed, ${retried.length} passed on retry`);
  process.exit(failed === 0 ? 0 : 1);
}

if (process.argv[2] === "--worker") {
  await worker();
} else {
  const only = process.argv[2];
  const chosen = tests.flatMap((t, i) => (!only || t.name.includes(only) ? [i] : []));
  // Each case keeps an application, its web processes and a driver busy: about
  // one worker for every two cores, and never fewer than two.
  const wanted = Number(process.env.VEK_E2E_WORKERS ?? Math.max(2, Math.ceil(availableParallelism() / 2)));
  await parent(chosen, Math.min(wanted, chosen.length));
}
