import { describe, expect, it } from "vitest";
import {
  bannerShown,
  checkAllowed,
  downloadPercent,
  updateFailureText,
  updateStatusLine,
  UpdateController,
  type FoundUpdate,
  type UpdatePhase,
  type UpdateProgress,
  type UpdateState,
} from "./update-state";

const ADMIN =
  "Administrator permission is needed to update a system (.deb/.rpm) install on Linux — enter your password when asked, or see the Linux update guide.";
const OFFLINE = "No connection — it will check again when you are online.";

describe("failure texts", () => {
  it.each([
    ["Network unreachable", OFFLINE],
    ["could not CONNECT to host", OFFLINE],
    ["DNS lookup failed", OFFLINE],
    ["operation timed out", OFFLINE],
    ["you are offline", OFFLINE],
    ["bad Signature on file", "The download did not pass its signature check, so it was not installed."],
    ["pkexec exited with 126", ADMIN],
    ["sudo required", ADMIN],
    ["Permission denied", ADMIN],
    ["needs privileges", ADMIN],
    ["Authentication failed", ADMIN],
    ["dpkg: error processing", ADMIN],
    ["rpm -U failed", ADMIN],
    ["disk full", "disk full"],
    ["", "Could not check for updates."],
  ])("%s", (raw, text) => expect(updateFailureText(raw)).toBe(text));
});

describe("phases", () => {
  it.each<[UpdatePhase, string, boolean]>([
    [{ kind: "idle" }, "VEK Desktop checks by itself when it opens and every few hours.", true],
    [{ kind: "checking" }, "Checking…", false],
    [{ kind: "current" }, "You have the newest version.", true],
    [{ kind: "downloading", version: "2.1.0", percent: 42 }, "Downloading 2.1.0 — 42%", false],
    [{ kind: "downloading", version: "2.1.0", percent: null }, "Downloading 2.1.0…", false],
    [{ kind: "ready", version: "2.1.0", notes: null }, "Version 2.1.0 is downloaded and ready.", false],
    [{ kind: "installing", version: "2.1.0" }, "Installing 2.1.0…", false],
    [{ kind: "failed", message: "disk full" }, "disk full", true],
  ])("%j", (phase, line, allowed) => {
    expect(updateStatusLine(phase)).toBe(line);
    expect(checkAllowed(phase)).toBe(allowed);
  });

  it.each([
    [0, 0, null],
    [50, 0, null],
    [1, 3, 33],
    [2, 3, 67],
    [995, 1000, 99],
    [1000, 1000, 99],
  ])("percent of %d / %d", (received, length, percent) => expect(downloadPercent(received, length)).toBe(percent));

  it("shows the banner while ready or installing and not dismissed", () => {
    const s = (phase: UpdatePhase, bannerDismissed = false): UpdateState => ({ phase, checkedAt: null, bannerDismissed });
    expect(bannerShown(s({ kind: "ready", version: "2", notes: null }))).toBe(true);
    expect(bannerShown(s({ kind: "installing", version: "2" }))).toBe(true);
    expect(bannerShown(s({ kind: "ready", version: "2", notes: null }, true))).toBe(false);
    expect(bannerShown(s({ kind: "current" }))).toBe(false);
  });
});

function fakeUpdate(events: UpdateProgress[], fail: { download?: string; install?: string } = {}) {
  const log: string[] = [];
  const update: FoundUpdate = {
    version: "2.1.0",
    body: "Faster till",
    async download(onEvent) {
      for (const e of events) onEvent(e);
      if (fail.download) throw new Error(fail.download);
    },
    async install() {
      log.push("install");
      if (fail.install) throw fail.install;
    },
  };
  return { update, log };
}

function controller(check: () => Promise<FoundUpdate | null>) {
  const times = ["2026-01-01T10:00:00.000Z", "2026-01-01T11:00:00.000Z", "2026-01-01T12:00:00.000Z"];
  let n = 0;
  const log: string[] = [];
  const c = new UpdateController({
    check,
    relaunch: async () => {
      log.push("relaunch");
    },
    now: () => new Date(times[n++] ?? "2026-01-02T00:00:00.000Z"),
  });
  const seen: UpdatePhase[] = [];
  c.subscribe((s) => seen.push(s.phase));
  return { c, seen, log };
}

describe("update controller", () => {
  it("downloads with capped progress, then installs and restarts", async () => {
    const { update, log: installs } = fakeUpdate([
      { event: "Started", data: { contentLength: 200 } },
      { event: "Progress", data: { chunkLength: 100 } },
      { event: "Progress", data: { chunkLength: 100 } },
      { event: "Finished" },
    ]);
    const { c, seen, log } = controller(async () => update);
    c.dismissBanner();
    await c.check(true);
    const percents = seen.flatMap((p) => (p.kind === "downloading" ? [p.percent] : []));
    expect(percents).toEqual([null, 50, 99]);
    expect(c.current).toEqual({
      phase: { kind: "ready", version: "2.1.0", notes: "Faster till" },
      checkedAt: "2026-01-01T10:00:00.000Z",
      bannerDismissed: false,
    });
    await c.check(true); // ignored while an update is held
    expect(c.current.phase.kind).toBe("ready");
    await c.install();
    expect(installs).toEqual(["install"]);
    expect(log).toEqual(["relaunch"]);
    expect(seen.at(-1)).toEqual({ kind: "installing", version: "2.1.0" });
  });

  it("shows no percentage for a download without a size", async () => {
    const { update } = fakeUpdate([{ event: "Started", data: { contentLength: null } }, { event: "Progress", data: { chunkLength: 10 } }]);
    const { c, seen } = controller(async () => update);
    await c.check(true);
    // One phase as the download starts and one for its chunk, neither with a figure.
    expect(seen.flatMap((p) => (p.kind === "downloading" ? [p.percent] : []))).toEqual([null, null]);
  });

  it("reports a manual failure and drops an automatic one quietly", async () => {
    const manual = controller(async () => Promise.reject(new Error("connection refused")));
    await manual.c.check(true);
    expect(manual.c.current.phase).toEqual({ kind: "failed", message: OFFLINE });
    expect(manual.c.current.checkedAt).toBe("2026-01-01T10:00:00.000Z");

    const auto = controller(async () => null);
    await auto.c.check(false);
    expect(auto.c.current).toMatchObject({ phase: { kind: "current" }, checkedAt: "2026-01-01T10:00:00.000Z" });
    const failing = fakeUpdate([], { download: "signature mismatch" });
    const later = new UpdateController({ check: async () => failing.update, relaunch: async () => {}, now: () => new Date("2026-01-01T11:00:00.000Z") });
    await later.check(false);
    // A failed download keeps the time of the check that found it.
    expect(later.current).toEqual({ phase: { kind: "idle" }, checkedAt: "2026-01-01T11:00:00.000Z", bannerDismissed: false });

    const refused = controller(async () => Promise.reject(new Error("dns")));
    await refused.c.check(false);
    expect(refused.c.current).toEqual({ phase: { kind: "idle" }, checkedAt: null, bannerDismissed: false });
  });

  it("maps an install failure and keeps the check time", async () => {
    const { update } = fakeUpdate([], { install: "pkexec: not authorised" });
    const { c } = controller(async () => update);
    await c.check(false);
    await c.install();
    expect(c.current).toMatchObject({ phase: { kind: "failed", message: ADMIN }, checkedAt: "2026-01-01T10:00:00.000Z" });
  });
});
