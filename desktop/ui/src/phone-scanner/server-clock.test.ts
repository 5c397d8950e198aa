import { describe, expect, it } from "vitest";

import { scannerRequest } from "./scanner-api";
import { serverClock } from "./server-clock";

const LOCAL = Date.parse("2026-12-16T10:00:00Z");

describe("serverClock", () => {
  it.each([
    ["no header", null, LOCAL],
    ["an unreadable header", "soon", LOCAL],
    ["10 minutes behind", "Wed, 16 Dec 2026 09:50:00 GMT", LOCAL - 600_000 + 500],
    ["2 hours ahead", "Wed, 16 Dec 2026 12:00:00 GMT", LOCAL + 7_200_000 + 500],
    // The header is to the second: a second off is its rounding, not a wrong clock.
    ["a second behind", "Wed, 16 Dec 2026 09:59:59 GMT", LOCAL],
  ])("%s", (_, date, now) => {
    const clock = serverClock(() => LOCAL);
    clock.heard(date);
    expect(clock.now()).toBe(now);
  });

  it("hears the Date of every scanner answer, and keeps the last skew when one has none", async () => {
    const clock = serverClock(() => LOCAL);
    const dates = ["Wed, 16 Dec 2026 09:50:00 GMT", null];
    const request = scannerRequest({
      base: () => "http://127.0.0.1:9",
      token: () => null,
      fetch: async () => {
        const date = dates.shift();
        return new Response("{}", { status: 200, headers: date ? { Date: date } : {} });
      },
      clock,
    });
    await request("POST", "/pos/scanners");
    expect(clock.now()).toBe(LOCAL - 600_000 + 500);
    await request("GET", "/pos/scanners/scn-1?after=0");
    expect(clock.now()).toBe(LOCAL - 600_000 + 500);
  });
});
