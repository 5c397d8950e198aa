import { describe, expect, it } from "vitest";
import { stableActions } from "./stable-actions";

describe("stable actions", () => {
  it("keep one identity and call the latest functions with their arguments", () => {
    const seen: string[] = [];
    const latest = { current: { pay: (id: string, n: number) => seen.push(`first ${id} ${n}`), open: () => seen.push("open") } };
    const a = stableActions(latest, ["pay", "open"]);
    const pay = a.pay;
    a.pay("b1", 2);
    latest.current = { pay: (id: string, n: number) => seen.push(`second ${id} ${n}`), open: () => seen.push("open again") };
    pay("b2", 3);
    a.open();
    expect(seen).toEqual(["first b1 2", "second b2 3", "open again"]);
    expect(a.pay).toBe(pay);
  });
});
