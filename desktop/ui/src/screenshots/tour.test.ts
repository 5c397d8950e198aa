import { describe, expect, it } from "vitest";
import { createTourRunner, type TourContext, type TourDeps, type TourSummary } from "./tour";
import { TOUR_SHOTS } from "./tour-plan";

// A tour over a virtual clock: sleeping moves time on, so no test waits.
function harness(opts: { failOn?: string; nullOn?: string; loadingFor?: number } = {}) {
  let t = 0;
  let path = "/light/money";
  const log: string[] = [];
  const sleeps: number[] = [];
  const captures: { name: string; quiet: boolean; copyDir: string | null }[] = [];
  const summaries: TourSummary[] = [];
  const ctx: TourContext = {
    open: (o) => log.push(`open ${o}`),
    close: (o) => log.push(`close ${o}`),
    scrollMain: (top) => log.push(`scroll ${top}`),
    navigate: (p) => {
      path = p;
      log.push(`go ${p}`);
    },
    currentPath: () => path,
  };
  let loadingUntil = opts.loadingFor ?? 0;
  const deps: TourDeps = {
    capture: async (o) => {
      captures.push({ name: o.suggestedName ?? "", quiet: o.quiet ?? false, copyDir: o.copyDir ?? null });
      log.push(`shot ${o.suggestedName}`);
      if (o.suggestedName === opts.failOn) throw new Error("canvas tainted");
      if (o.suggestedName === opts.nullOn) return null;
      return { path: `/S/${o.suggestedName}` };
    },
    finish: async (s) => {
      summaries.push(s);
      throw new Error("ignored");
    },
    sleep: async (ms) => {
      sleeps.push(ms);
      t += ms;
    },
    nextFrame: async () => {},
    clock: () => t,
    now: () => new Date("2026-03-03T14:05:09.123Z"),
    page: () => ({ hasSpinner: t < loadingUntil, text: "" }),
  };
  const runner = createTourRunner(ctx, deps);
  return { runner, log, sleeps, captures, summaries, setLoading: (ms: number) => (loadingUntil = ms) };
}

describe("screenshot tour", () => {
  it("walks every shot in order, quiet but the last, and reports the summary", async () => {
    const h = harness({ failOn: "07-Customers.png", nullOn: "08-Suppliers.png" });
    await h.runner.run({ delay_ms: 100, copy_dir: "/tmp/copies" });
    expect(h.captures.map((c) => c.name)).toEqual(TOUR_SHOTS.map((s) => s.file));
    expect(h.captures.filter((c) => !c.quiet).map((c) => c.name)).toEqual(["24-Wendari-Assistant.png"]);
    expect(h.captures.every((c) => c.copyDir === "/tmp/copies")).toBe(true);
    // Each shot settles 180 ms then waits the clamped delay.
    expect(h.sleeps.slice(0, 2)).toEqual([180, 350]);
    const summary = h.summaries[0] as TourSummary;
    expect(summary.count).toBe(22);
    expect(summary.files[0]).toBe("/S/01-Home-Today.png");
    expect(summary.files).not.toContain("/S/08-Suppliers.png");
    expect(summary.errors).toEqual(["07-Customers.png: canvas tainted"]);
    expect(summary.completed_at).toBe("2026-03-03T14:05:09.123Z");
    expect(h.log.at(-1)).toBe("go /light");
    expect(h.runner.running).toBe(false);
  });

  it("scrolls for the backup shot and opens then closes each overlay", async () => {
    const h = harness();
    await h.runner.run(null);
    const around = (name: string) => {
      const at = h.log.indexOf(`shot ${name}`);
      return [h.log[at - 1], h.log[at + 1]];
    };
    expect(around("20-Desktop-Settings-Local-SQL-Backup.png")).toEqual(["scroll 950", "scroll 0"]);
    expect(around("21-All-Apps-Launchpad.png")).toEqual(["open launcher", "close launcher"]);
    expect(around("24-Wendari-Assistant.png")).toEqual(["open assistant", "close assistant"]);
    expect(h.sleeps.slice(0, 2)).toEqual([180, 950]);
    expect(h.sleeps).toContain(320);
    // "/light" → "/light" needs no navigation between shots 21 and 24.
    expect(h.log.filter((l) => l === "go /light")).toHaveLength(3);
  });

  it("waits for a spinner up to 5.5 s", async () => {
    const h = harness({ loadingFor: 100_000 });
    h.setLoading(100_000);
    await h.runner.run({ delay_ms: 400, copy_dir: null });
    const first = h.sleeps.slice(0, h.sleeps.indexOf(400) + 1);
    expect(first[0]).toBe(180);
    expect(first.slice(1, -1).every((ms) => ms === 160)).toBe(true);
    expect(first.slice(0, -1).reduce((a, b) => a + b, 0)).toBeGreaterThanOrEqual(5500);
    expect(first.slice(0, -1).reduce((a, b) => a + b, 0)).toBeLessThan(5500 + 160);
  });

  it("ignores a second request while one runs", async () => {
    const h = harness();
    const first = h.runner.run(null);
    await h.runner.run({ delay_ms: 100, copy_dir: null });
    await first;
    expect(h.summaries).toHaveLength(1);
    expect(h.captures).toHaveLength(24);
  });
});
