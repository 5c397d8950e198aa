// Builds a test-only page (a folder with its own index.html) with the
// interface's own Vite settings, so it resolves modules, aliases and packages
// as the shipped build does; the page never enters desktop/dist.
import { fileURLToPath } from "node:url";
import { build } from "vite";

export async function buildTestPage(root: string, outDir: string): Promise<void> {
  await build({
    configFile: fileURLToPath(new URL("../../vite.config.ts", import.meta.url)),
    root,
    logLevel: "warn",
    build: { outDir, emptyOutDir: true },
  });
}
