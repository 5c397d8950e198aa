import { availableParallelism } from "node:os";
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

export default defineConfig({
  plugins: [react()],
  server: { port: 1420, strictPort: true, fs: { allow: [here("."), here("../../web_app"), here("../../tools/demo-server/src")] } },
  // The business pages live in ../../web_app and take this package's modules
  // and packages.
  resolve: {
    alias: { "@ui": here("src"), "@web": here("../../web_app/src") },
    dedupe: ["react", "react-dom", "qrcode", "leaflet", "@testing-library/react", "vitest"],
  },
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    rollupOptions: {
      output: {
        entryFileNames: "assets/[name]-[hash].js",
        chunkFileNames: "assets/[name]-[hash].js",
        assetFileNames: "assets/[name]-[hash].[ext]",
      },
    },
  },
  test: {
    // A test file that touches the DOM says so on its first line
    // ("// @vitest-environment jsdom"); scripts/tidy-web-tests adds it.
    environment: "node",
    // Unmounts what a component test rendered, once for every file.
    setupFiles: ["src/test-setup.ts"],
    // Vitest keeps one core for itself; on two cores that left one worker and
    // the other core mostly idle.
    maxWorkers: Math.max(2, availableParallelism() - 1),
    // Everything once in the machine's zone; the business pages' rules again
    // east and west of UTC, where a day taken from the wrong zone shows.
    projects: [
      { extends: true, test: { name: "main", include: ["src/**/*.test.{ts,tsx}", "../../web_app/src/**/*.test.{ts,tsx}"] } },
      ...([["kampala", "Africa/Kampala"], ["new-york", "America/New_York"]] as const).map(([name, zone]) => ({
        extends: true as const,
        test: { name: `days-${name}`, include: ["../../web_app/src/**/*.test.ts"], env: { TZ: zone } },
      })),
    ],
  },
});
