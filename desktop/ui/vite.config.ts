import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

export default defineConfig({
  plugins: [react()],
  server: { port: 1420, strictPort: true, fs: { allow: [here("."), here("../../web_app"), here("../../tools/demo-server/dist")] } },
  // The business pages live in ../../web_app and take this package's modules
  // and packages.
  resolve: {
    alias: { "@ui": here("src"), "@web": here("../../web_app/src") },
    dedupe: ["react", "react-dom", "qrcode", "@testing-library/react", "vitest"],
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
    environment: "jsdom",
    include: ["src/**/*.test.{ts,tsx}", "../../web_app/src/**/*.test.{ts,tsx}"],
    // Shared set-up of component tests (a fake of the native bridge joins here).
    setupFiles: ["src/test-setup.ts"],
  },
});
