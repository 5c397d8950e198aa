// The demo server: `node tools/demo-server --port N` runs it on 127.0.0.1 and
// prints its base URL; tests import `startDemoServer` and run it in-process.
import { readFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { startDemoServer } from "./server.js";

export { startDemoServer, BASE_PATH } from "./server.js";
export type { DemoServer, DemoServerOptions, LogEntry } from "./server.js";
export type { Fault } from "./faults.js";
export { Faults } from "./faults.js";
export { DEMO_EMAIL, DEMO_PASSWORD, SHOP_ID, CAFE_ID } from "./seed.js";
export type { DemoState } from "./state.js";

const USAGE = `usage: node tools/demo-server [--port N] [--secret-file PATH]
  --port N            port on 127.0.0.1 (0, the default, picks a free one)
  --secret-file PATH  key that signs bearer tokens, so they outlive a restart
                      (read from the file; made there with 32 random bytes when missing)`;

export interface CliOptions {
  port: number;
  secretFile: string | null;
}

export function parseArgs(argv: string[]): CliOptions {
  const out: CliOptions = { port: 0, secretFile: null };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i]!;
    const value = () => {
      const v = argv[++i];
      if (v === undefined) throw new Error(`${arg} needs a value`);
      return v;
    };
    if (arg === "--port") {
      const v = value();
      if (!/^\d+$/.test(v) || Number(v) > 65535) throw new Error(`--port: not a port: ${v}`);
      out.port = Number(v);
    } else if (arg === "--secret-file") out.secretFile = value();
    else throw new Error(`unknown argument ${arg}`);
  }
  return out;
}

async function readSecret(path: string): Promise<Buffer> {
  const { randomBytes } = await import("node:crypto");
  const { writeFileSync } = await import("node:fs");
  try {
    const text = readFileSync(path, "utf8").trim();
    if (/^[0-9a-f]{64}$/.test(text)) return Buffer.from(text, "hex");
  } catch {
    // Made below.
  }
  const secret = randomBytes(32);
  writeFileSync(path, secret.toString("hex"), { mode: 0o600 });
  return secret;
}

async function main(argv: string[]): Promise<void> {
  let opts: CliOptions;
  try {
    opts = parseArgs(argv);
  } catch (e) {
    process.stderr.write(`${e instanceof Error ? e.message : String(e)}\n${USAGE}\n`);
    process.exit(2);
  }
  const secret = opts.secretFile ? await readSecret(opts.secretFile) : undefined;
  const server = await startDemoServer({ port: opts.port, secret });
  process.stdout.write(`${server.url}\n`);
  const stop = () => {
    void server.close().then(() => process.exit(0));
  };
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}

// Run as a program when started as `node tools/demo-server` or on this file.
const here = fileURLToPath(import.meta.url);
const started = process.argv[1] ? resolve(process.argv[1]) : "";
if (started === here || started === resolve(dirname(here), "../..")) {
  void main(process.argv.slice(2));
}
