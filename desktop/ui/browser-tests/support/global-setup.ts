// Once per run: one Chromium (Debian's, driven by playwright-core) shared by
// every test file, and the built interface on a static server.
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";
import type { TestProject } from "vitest/node";

import { startStaticServer } from "./static-server";

export const CHROMIUM = process.env.VEK_CHROMIUM ?? "/usr/bin/chromium";

declare module "vitest" {
  export interface ProvidedContext {
    browserEndpoint: string;
    interfaceUrl: string;
  }
}

export default async function setup(project: TestProject) {
  const browser = await chromium.launchServer({ executablePath: CHROMIUM, headless: true });
  const site = await startStaticServer(fileURLToPath(new URL("../../../dist", import.meta.url)));
  project.provide("browserEndpoint", browser.wsEndpoint());
  project.provide("interfaceUrl", site.url);
  return async () => {
    await site.close();
    await browser.close();
  };
}
