// The interface in a real browser: tests under browser-tests/ drive Debian's Chromium
// through playwright-core against the built interface (desktop/dist).
import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    environment: "node",
    include: ["browser-tests/**/*.test.ts"],
    globalSetup: ["browser-tests/support/global-setup.ts"],
    setupFiles: ["browser-tests/support/setup.ts"],
    testTimeout: 30_000,
    hookTimeout: 60_000,
    // A page driven in a real browser can lose a race with the machine's load:
    // one more run, which the report still shows as retried.
    retry: 1,
    // the accessibility sweep opens this many pages side by side
    maxConcurrency: 2,
  },
});
