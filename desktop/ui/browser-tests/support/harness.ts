// Opens the built interface in the run's shared Chromium with whatever the
// page needs injected before its own scripts: a fake of the native bridge, a
// fixture for it, anything else a test brings.
import { readFileSync } from "node:fs";

import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import { inject } from "vitest";

let shared: Promise<Browser> | null = null;

function browser(): Promise<Browser> {
  shared ??= chromium.connect(inject("browserEndpoint"));
  return shared;
}

// Lets go of the shared browser at the end of a test file (the browser itself lives on for the run).
export async function disconnect(): Promise<void> {
  if (!shared) return;
  const b = await shared;
  shared = null;
  await b.close();
}

export type InitScript = string | { path: string };

export interface OpenOptions {
  // The route to open, e.g. "/light/products"; "/" by default.
  path?: string;
  // Another site to open the route on (a test-only page a test built); the built interface by default.
  site?: string;
  // Run in order before any script of the page, e.g. a fake `window.__VEK_IPC__`.
  initScripts?: InitScript[];
  // Handed to the init scripts as `window.__VEK_FIXTURE__` (JSON).
  fixture?: unknown;
  // Functions of the test the page can call, by name on `window`; bound before
  // the page loads, so its first requests can already reach them.
  exposed?: Record<string, (...args: never[]) => unknown>;
}

export interface OpenedInterface {
  page: Page;
  context: BrowserContext;
  // Uncaught page errors and console errors, for tests to assert on.
  errors: string[];
  close: () => Promise<void>;
}

// A browser of a test file's own, for launch flags the shared one does without (a fake
// camera, say); the test closes it.
export function launchChromium(args: string[]): Promise<Browser> {
  return chromium.launch({ executablePath: process.env.VEK_CHROMIUM ?? "/usr/bin/chromium", headless: true, args });
}

export function interfaceUrl(): string {
  return inject("interfaceUrl");
}

export async function openInterface(opts: OpenOptions = {}): Promise<OpenedInterface> {
  const context = await (await browser()).newContext();
  if (opts.fixture !== undefined) {
    await context.addInitScript(`window.__VEK_FIXTURE__ = ${JSON.stringify(opts.fixture)};`);
  }
  for (const script of opts.initScripts ?? []) {
    await context.addInitScript(typeof script === "string" ? script : readFileSync(script.path, "utf8"));
  }
  for (const [name, fn] of Object.entries(opts.exposed ?? {})) {
    await context.exposeFunction(name, fn);
  }
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  await page.goto((opts.site ?? interfaceUrl()) + (opts.path ?? "/"));
  return { page, context, errors, close: () => context.close() };
}
