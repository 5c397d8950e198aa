import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { sharedWithinTurn } from "./same-turn";

describe("sharedWithinTurn", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each([
    { what: "two asks in one task share one call", gapsMs: [null], runs: 1 },
    { what: "an ask after the task ends starts a new call", gapsMs: [0], runs: 2 },
    { what: "three asks, the last in a later task", gapsMs: [null, 0], runs: 2 },
  ])("$what", async ({ gapsMs, runs }) => {
    let n = 0;
    const load = sharedWithinTurn(() => Promise.resolve(++n));
    const answers = [load()];
    for (const gap of gapsMs) {
      if (gap !== null) await vi.advanceTimersByTimeAsync(gap);
      answers.push(load());
    }
    await Promise.all(answers);
    expect(n).toBe(runs);
  });

  it("a new call starts even while the shared one is still running", async () => {
    const started: Array<(v: number) => void> = [];
    const load = sharedWithinTurn(() => new Promise<number>((r) => started.push(r)));
    const first = load();
    await vi.advanceTimersByTimeAsync(0);
    const second = load();
    expect(started).toHaveLength(2);
    started[1]!(2);
    started[0]!(1);
    await expect(first).resolves.toBe(1);
    await expect(second).resolves.toBe(2);
  });

  it("a refusal reaches every asker of that call", async () => {
    const load = sharedWithinTurn(() => Promise.reject(new Error("signed out")));
    const a = load();
    const b = load();
    await expect(a).rejects.toThrow("signed out");
    await expect(b).rejects.toThrow("signed out");
  });
});
