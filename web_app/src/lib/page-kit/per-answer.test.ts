import { describe, expect, it } from "vitest";
import { perAnswer } from "./per-answer";

describe("work per answer", () => {
  it("works once per answer and argument; a new answer or argument works again", () => {
    const calls: string[] = [];
    const sorted = perAnswer(
      (list: readonly number[], dir: "asc" | "desc") => {
        calls.push(`${list.length} ${dir}`);
        return [...list].sort((a, b) => (dir === "asc" ? a - b : b - a));
      },
      (dir) => dir,
    );
    const answer = [3, 1, 2];
    const first = sorted(answer, "asc");
    expect(first).toEqual([1, 2, 3]);
    expect(sorted(answer, "asc")).toBe(first);
    expect(sorted(answer, "desc")).toEqual([3, 2, 1]);
    expect(sorted([3, 1, 2], "asc")).not.toBe(first);
    expect(calls).toEqual(["3 asc", "3 desc", "3 asc"]);
  });

  it("keeps an undefined result too", () => {
    let n = 0;
    const nothing = perAnswer((_a: object, _k: string) => {
      n++;
      return undefined;
    }, (k) => k);
    const a = {};
    nothing(a, "x");
    nothing(a, "x");
    expect(n).toBe(1);
  });
});
