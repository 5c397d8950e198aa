// Runs axe-core's WCAG 2.1 A and AA rules over what a page shows now and
// answers one line per violation and element, for a test to expect empty.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

import type { Page } from "playwright-core";
import type { ExpectStatic } from "vitest";

const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

interface AxeNode {
  target: unknown[];
  failureSummary?: string;
}
interface AxeViolation {
  id: string;
  help: string;
  tags: string[];
  nodes: AxeNode[];
}

export async function axeViolations(page: Page): Promise<string[]> {
  // evaluate, not a script tag: the interface's content policy refuses inline scripts
  await page.evaluate(AXE_SOURCE);
  const found = await page.evaluate(
    (tags) =>
      (window as unknown as { axe: { run: (c: Document, o: unknown) => Promise<{ violations: unknown[] }> } }).axe
        .run(document, { runOnly: { type: "tag", values: tags }, resultTypes: ["violations"] })
        .then((r) => r.violations),
    TAGS,
  );
  // Rules axe itself marks experimental stay out, as in its own default run.
  return (found as AxeViolation[]).filter((v) => !v.tags.includes("experimental")).flatMap((v) =>
    v.nodes.map((n) => `${v.id}: ${v.help} — ${JSON.stringify(n.target)}${n.failureSummary ? ` (${n.failureSummary.replace(/\s+/g, " ")})` : ""}`),
  );
}

// Fails with every violation written out, one a line.
export function expectNoViolations(found: string[], expect: ExpectStatic): void {
  expect(found.length, `axe-core found:\n${found.join("\n")}`).toBe(0);
}
