import { defineConfig } from "vitest/config";

// Benchmarks of the web API client: run with
//   npx vitest run --config bench/vitest.config.ts
// They print their figures; nothing in them is a pass/fail time limit.
export default defineConfig({
  test: {
    environment: "jsdom",
    include: ["bench/**/*.bench-run.ts"],
    testTimeout: 120_000,
  },
});
