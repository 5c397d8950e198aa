// scripts/run as a newcomer starts it: the demo server, the application pointed
// at it through its own config.json, the sign-in on the terminal, and the
// server gone once the application exits.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { assert, bundleId, childPids, command, equal, exitOf, homes, root, test, until } from "./support.mjs";

test("scripts/run: demo server, config.json naming it, the printed sign-in works, and the server stops with the app", async () => {
  const demo = mkdtempSync(join(tmpdir(), "vek-demo-"));
  homes.push(demo);
  const run = spawn(join(root, "scripts/run"), [], {
    env: { ...process.env, VEK_DEMO_DIR: demo },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let out = "";
  run.stdout.on("data", (d) => (out += d));
  run.stderr.on("data", (d) => (out += d));
  try {
    const banner = (/** @type {any} */ word) => new RegExp(`^ +${word} +(\\S+)$`, "m").exec(out)?.[1];
    await until(() => banner("password"), 300_000, `the banner (${out.slice(-400)})`);
    const [url, email, password] = [banner("server"), banner("sign in"), banner("password")];
    const config = JSON.parse(readFileSync(join(demo, "data", bundleId, "config.json"), "utf8"));
    equal(config, { server_url: url, user_id: null }, "config.json");

    const login = await fetch(`${url}/auth/login-email`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email, password, device_name: "test" }),
    });
    equal(login.status, 200, "the printed sign-in");
    assert(existsSync(join(demo, "server-state.json")), "the demo keeps its data in its folder");

    // The application writes its log in the demo folder, not the test home.
    await until(() => demoLog(demo).includes("first page shown"), 20_000, "the application's first page");
    const app = await until(() => childPids(run.pid ?? 0).find((p) => command(p) === "vek_desktop"), 5000, "the application");
    process.kill(app, "SIGTERM");
    await until(() => run.exitCode !== null, 10_000, "scripts/run to end with the application").catch(() => {});
    assert(run.exitCode !== null, "scripts/run ended with the application");
    const gone = () => fetch(`${url}/auth/me`).then(() => false, () => true);
    await until(gone, 5000, "the demo server to stop");
  } finally {
    // Whatever failed, nothing of this run may outlive it (the application holds the global shortcut).
    if (run.exitCode === null) {
      for (const pid of childPids(run.pid ?? 0)) process.kill(pid, "SIGTERM");
      run.kill("SIGTERM");
      await exitOf(run, 5000);
    }
  }
});

// The application's log, written in the demo's data folder.
function demoLog(/** @type {any} */ demo) {
  const dir = join(demo, "data", bundleId, "logs");
  if (!existsSync(dir)) return "";
  return readdirSync(dir)
    .map((f) => readFileSync(join(dir, f), "utf8"))
    .join("");
}
