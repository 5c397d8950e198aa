import { describe, expect, it } from "vitest";
import { ApiRequestError } from "@ui/api";
import { isNoConnection, NEEDS_CONNECTION, runWrite } from "./write";

describe("a write with no connection", () => {
  it.each([
    [new TypeError("Failed to fetch"), true],
    [new TypeError("http request failed: Failed to connect to 127.0.0.1 port 40041 after 0 ms: Couldn't connect to server"), true],
    [new ApiRequestError("offline", 0), true],
    [new ApiRequestError("Not found", 404), false],
    [new TypeError("Cannot read properties of undefined"), false],
  ])("%s → %s", (e, want) => {
    expect(isNoConnection(e)).toBe(want);
  });

  it("reads as the offline text, never the transport's own words", async () => {
    const out = await runWrite(() => Promise.reject(new TypeError("http request failed: Couldn't connect to server")), { failed: "That did not work." });
    expect(out).toEqual({ kind: "failed", error: NEEDS_CONNECTION });
  });
});
