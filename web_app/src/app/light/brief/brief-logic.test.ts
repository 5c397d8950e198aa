import { describe, expect, it } from "vitest";
import { pagePathFor } from "@ui/shared/server-paths";
import { earlierMornings } from "./brief-logic";

describe("brief page rules", () => {
  it.each([
    ["/bills/3f2a9c1e-1111-4222-8333-444455556666", "/light/bills/3f2a9c1e-1111-4222-8333-444455556666"],
    ["/budget", "/light/reports"],
    ["/light/invoices?open=1", "/light/invoices?open=1"],
    ["/somewhere-else", "/light"],
    [null, "/light"],
  ])("%j leads to %s", (path, to) => expect(pagePathFor(path)).toBe(to));

  it("never repeats today's briefing and keeps seven mornings", () => {
    const items = Array.from({ length: 9 }, (_, i) => ({ id: `b${i}`, briefing_date: `2026-03-${10 - i}`, metrics: null }));
    const kept = earlierMornings(items, "b0");
    expect(kept).toHaveLength(7);
    expect(kept[0]?.id).toBe("b1");
  });
});
