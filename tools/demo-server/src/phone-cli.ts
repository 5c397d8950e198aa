// `node tools/demo-server/dist/src/phone-cli.js JOIN_URL [options] CODE[xQTY]...`
// plays a phone for a demo: it asks to connect with the code's address, waits
// until the till allows it, then scans the codes one by one and prints the
// till's answer to each.
import { joinPhone, type ScanOptions } from "./scripted-phone.js";

const USAGE = `usage: node tools/demo-server/dist/src/phone-cli.js JOIN_URL [--name NAME] [--stock] [--ticket ORDER] [--undo] CODE[xQTY]...
  JOIN_URL        the address in the till's QR code
  --name NAME     the phone's name at the till ("Demo phone")
  --stock         scan to stock in instead of selling
  --ticket ORDER  add to the named order (a held ticket) instead of the open ticket
  --undo          take the codes back instead
  CODE[xQTY]      a barcode or SKU, optionally with a quantity: 6001234567892x3`;

interface Plan {
  joinUrl: string;
  name: string;
  scan: ScanOptions;
  undo: boolean;
  codes: Array<{ code: string; qty: number }>;
}

function parse(argv: string[]): Plan {
  const plan: Plan = { joinUrl: "", name: "Demo phone", scan: { mode: "sell" }, undo: false, codes: [] };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i]!;
    const value = () => {
      const v = argv[++i];
      if (v === undefined) throw new Error(`${arg} needs a value`);
      return v;
    };
    if (arg === "--name") plan.name = value();
    else if (arg === "--stock") plan.scan.mode = "stock";
    else if (arg === "--ticket") plan.scan.ticket = value();
    else if (arg === "--undo") plan.undo = true;
    else if (arg.startsWith("--")) throw new Error(`unknown argument ${arg}`);
    else if (!plan.joinUrl) plan.joinUrl = arg;
    else {
      const m = /^(.+?)(?:x(\d+))?$/.exec(arg)!;
      plan.codes.push({ code: m[1]!, qty: m[2] ? Number(m[2]) : 1 });
    }
  }
  if (!plan.joinUrl || plan.codes.length === 0) throw new Error("a join address and at least one code are needed");
  return plan;
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function main(): Promise<number> {
  let plan: Plan;
  try {
    plan = parse(process.argv.slice(2));
  } catch (e) {
    console.error(`${(e as Error).message}\n${USAGE}`);
    return 2;
  }
  const phone = await joinPhone(plan.joinUrl, { name: plan.name });
  console.log(`Asked to connect as “${plan.name}”; allow it at the till.`);
  for (;;) {
    const view = await phone.view();
    if (view.status === "approved") break;
    if (view.status !== "pending") {
      console.error(`The till said no (${view.status}).`);
      return 1;
    }
    await sleep(500);
  }
  let failed = 0;
  for (const { code, qty } of plan.codes) {
    const seq = plan.undo ? await phone.undo(code, { ...plan.scan, qty }) : await phone.scan(code, { ...plan.scan, qty });
    const ack = await phone.ackOf(seq, 60_000);
    console.log(`${ack.ok ? "✓" : "✕"} ${code}: ${ack.message}`);
    if (!ack.ok) failed++;
  }
  return failed > 0 ? 1 : 0;
}

main().then(
  (code) => process.exit(code),
  (e: unknown) => {
    console.error(e instanceof Error ? e.message : String(e));
    process.exit(1);
  },
);
