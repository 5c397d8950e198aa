// `node tools/demo-server --port N` runs the demo on 127.0.0.1 and prints its
// base URL on the first line of standard output.
import { randomBytes } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";

import { onJoinAddress } from "./state/scanners.js";
import { startDemoServer } from "./server.js";

const USAGE = `usage: node tools/demo-server [--port N] [--secret-file PATH] [--state-file PATH]
  --port N            port on 127.0.0.1 (0, the default, picks a free one)
  --state-file PATH   keep the demo's data in this file between runs
  --secret-file PATH  key that signs bearer tokens, so they outlive a restart
                      (read from the file; made there with 32 random bytes when missing)`;

interface CliOptions {
  port: number;
  secretFile: string | null;
  stateFile: string | null;
}

function parseArgs(argv: string[]): CliOptions {
  const out: CliOptions = { port: 0, secretFile: null, stateFile: null };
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
    else if (arg === "--state-file") out.stateFile = value();
    else throw new Error(`unknown argument ${arg}`);
  }
  return out;
}

function readSecret(path: string): Buffer {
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
  const secret = opts.secretFile ? readSecret(opts.secretFile) : undefined;
  const server = await startDemoServer({ port: opts.port, secret, stateFile: opts.stateFile ?? undefined, seed: { showcase: true } });
  process.stdout.write(`${server.url}\n`);
  onJoinAddress((url) => process.stderr.write(`Scan & Sell join address: ${url}\n`));
  const stop = () => {
    void server.close().then(() => process.exit(0));
  };
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}

void main(process.argv.slice(2));
