import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { currencyDigits, majorText } from "../src/state/currency.js";

test("currency digits: 0 for the system's list, 2 for every other code", () => {
  for (const code of ["UGX", "RWF", "JPY", "KRW", "VND", "CLP", "ISK", "BIF", "XOF", "XAF", "GNF", "MGA", "KMF", "DJF", "ugx"]) assert.equal(currencyDigits(code), 0, code);
  for (const code of ["KES", "TZS", "USD", "EUR", "KWD", "NGN"]) assert.equal(currencyDigits(code), 2, code);
  assert.deepEqual([majorText(4_500_000, "KES"), majorText(5, "USD"), majorText(5_000, "UGX"), majorText(-1_050, "KES")], ["45000.00", "0.05", "5000", "-10.50"]);
});

// The sources sit beside the compiled tests (dist/test → src).
const SRC = fileURLToPath(new URL("../../src", import.meta.url));

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? sources(path) : name.endsWith(".ts") ? [path] : [];
  });
}

test("no module keeps its own rule of a currency's digits", () => {
  const own = /"[A-Z]{3}"\s*\?\s*(0|1\s*:\s*100)\b|\b[A-Z]{3}:\s*0\b|"[A-Z]{3}"\s*\|\|\s*\w+\s*===\s*"[A-Z]{3}"\s*\?\s*0/;
  const all = sources(SRC);
  assert.ok(all.some((p) => p.endsWith(join("routes", "bills.ts"))));
  const found = all
    .filter((p) => !p.endsWith(join("state", "currency.ts")))
    .filter((p) => own.test(readFileSync(p, "utf8")));
  assert.deepEqual(found, []);
});
