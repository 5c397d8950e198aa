// Builds a test-only page (a folder with its own index.html) with the
// interface's own Vite settings, so it resolves modules, aliases and packages
// as the shipped build does; the page never enters desktop/dist.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";

import { startStaticServer } from "./static-server";

async function buildTestPage(root: string, outDir: string): Promise<void> {
  await build({
    configFile: fileURLToPath(new URL("../../vite.config.ts", import.meta.url)),
    root,
    logLevel: "warn",
    build: { outDir, emptyOutDir: true },
  });
}

export interface ServedTestPage {
  url: string;
  close(): Promise<void>;
}

// Builds the page folder at `folder` into a temporary directory and serves it
// on loopback; `close` stops the server and removes the build.
export async function serveTestPage(folder: URL): Promise<ServedTestPage> {
  const root = fileURLToPath(folder);
  const outDir = mkdtempSync(join(tmpdir(), `vek-${basename(root)}-`));
  try {
    await buildTestPage(root, outDir);
    const site = await startStaticServer(outDir);
    return {
      url: site.url,
      close: async () => {
        await site.close();
        rmSync(outDir, { recursive: true, force: true });
      },
    };
  } catch (e) {
    rmSync(outDir, { recursive: true, force: true });
    throw e;
  }
}
