import { describe, expect, it, vi } from "vitest";
import { runShellAction, shellActionAvailable, type ShellActionContext, type ShellActionId } from "./shell-actions";
import type { WorkspaceFeatures } from "./workspace-state";

function context(features: WorkspaceFeatures = {}): ShellActionContext {
  return {
    os: { setPalette: vi.fn(), setLauncher: vi.fn(), setShortcuts: vi.fn() },
    store: { toggleHidden: vi.fn(), toggleNav: vi.fn(), pin: vi.fn(), unpin: vi.fn() },
    features,
    app: null,
  };
}

describe("actions that need a screen of the workspace", () => {
  const cases: Array<[ShellActionId, keyof WorkspaceFeatures]> = [
    ["assistant", "openAssistant"],
    ["screenshot", "screenshot"],
    ["scan-and-sell", "openScanners"],
    ["sync", "openSyncSheet"],
    ["lock", "lock"],
  ];
  it.each(cases)("%s runs only with %s", (id, feature) => {
    const fn = vi.fn();
    expect(shellActionAvailable(id, {})).toBe(false);
    expect(runShellAction(id, context())).toBe(false);
    expect(runShellAction(id, context({ [feature]: fn }))).toBe(true);
    expect(fn).toHaveBeenCalledTimes(1);
  });
});

describe("runShellAction", () => {
  it("runs a waiting action after the wait, not before", () => {
    vi.useFakeTimers();
    try {
      const shot = vi.fn();
      expect(runShellAction("screenshot", context({ screenshot: shot }), 80)).toBe(true);
      expect(shot).not.toHaveBeenCalled();
      vi.advanceTimersByTime(80);
      expect(shot).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it("pins and unpins only the app on screen", () => {
    const c = context();
    runShellAction("pin", c);
    expect(c.store.pin).not.toHaveBeenCalled();
    const app = { href: "/light/stock" } as NonNullable<ShellActionContext["app"]>;
    runShellAction("pin", { ...c, app });
    runShellAction("unpin", { ...c, app });
    expect(c.store.pin).toHaveBeenCalledWith("/light/stock");
    expect(c.store.unpin).toHaveBeenCalledWith("/light/stock");
  });
});
