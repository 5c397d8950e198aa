// Component tests: each test starts with an empty document. Files that run in
// node (no DOM) skip loading Testing Library altogether.
import { afterEach } from "vitest";

if (typeof document !== "undefined") {
  const { cleanup } = await import("@testing-library/react");
  afterEach(cleanup);
}
