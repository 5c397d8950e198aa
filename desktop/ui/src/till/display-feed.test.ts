import { describe, expect, it } from "vitest";
import { DisplayFeed, type DisplayHost } from "./display-feed";
import type { Monitor } from "./display-state";

const primary: Monitor = { name: "eDP-1", position: { x: 0, y: 0 }, scaleFactor: 1 };
const second: Monitor = { name: "HDMI-1", position: { x: 1920, y: 0 }, scaleFactor: 1 };

function host(monitors: Monitor[], change: Partial<DisplayHost> = {}) {
  const log: string[] = [];
  let open = false;
  const h: DisplayHost = {
    exists: async () => open,
    focus: async () => log.push("focus"),
    monitors: async () => ({ all: monitors, primary }),
    create: async (label, options) => {
      log.push(`create ${label} ${JSON.stringify(options)}`);
      open = true;
    },
    setFullscreen: async () => log.push("fullscreen"),
    close: async () => {
      log.push("close");
      open = false;
    },
    emitTo: async (label, event, payload) => {
      if (!open) throw new Error("no such window");
      log.push(`${label} ${event} ${JSON.stringify(payload)}`);
    },
    ...change,
  };
  const timers: (() => void)[] = [];
  const feed = new DisplayFeed(h, { setTimeout: (fn, ms) => (log.push(`wait ${ms}`), timers.push(fn)) });
  return { feed, log, runTimers: () => timers.splice(0).forEach((t) => t()) };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

describe("DisplayFeed", () => {
  it("opens on the second monitor, full screen, and sends the last state 900 ms later", async () => {
    const { feed, log, runTimers } = host([primary, second]);
    feed.send({ kind: "idle", business: "Shop" });
    expect(await feed.open()).toBe(true);
    expect(log).toEqual([
      'create display {"url":"/display","title":"VEK Desktop · customer display","width":1024,"height":640,"backgroundColor":"#0b2622","x":1960,"y":40,"decorations":false}',
      "fullscreen",
      "wait 900",
    ]);
    runTimers();
    await flush();
    expect(log.at(-1)).toBe('display display:state {"kind":"idle","business":"Shop"}');
  });

  it("focuses an open display, and a second toggle closes it", async () => {
    const { feed, log } = host([primary]);
    await feed.open();
    expect(log[0]).toContain('"decorations":true');
    expect(log).not.toContain("fullscreen");
    expect(await feed.open()).toBe(true);
    expect(log.at(-1)).toBe("focus");
    await feed.close();
    expect(await feed.exists()).toBe(false);
  });

  it("ignores sends without a display and reports a failed start", async () => {
    const { feed } = host([primary], { monitors: () => Promise.reject(new Error("no monitors")) });
    feed.send({ kind: "idle", business: "" });
    await flush();
    expect(feed.lastState).toEqual({ kind: "idle", business: "" });
    expect(await feed.open()).toBe(false);
  });
});
