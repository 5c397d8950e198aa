import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

const here = (p: string) => fileURLToPath(new URL(p, import.meta.url));

// Benchmarks of the web API client: run with
//   npx vitest run --config bench/vitest.config.ts
// They print their figures; nothing in them is a pass/fail time limit.
export default defineConfig({
  // the business pages' imports, as the interface's own config has them
  resolve: {
    alias: { "@ui": here("../src"), "@web": here("../../../web_app/src") },
    dedupe: ["react", "react-dom", "@testing-library/react", "vitest"],
  },
  test: {
    environment: "jsdom",
    include: ["bench/**/*.bench-run.ts"],
    testTimeout: 120_000,
  },
});
