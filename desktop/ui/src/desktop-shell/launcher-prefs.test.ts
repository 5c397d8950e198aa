import { describe, expect, it } from "vitest";
import { createLauncherPrefs, DEFAULT_PINS, dropPin, prefsKey, readPrefs, type PrefsStorage } from "./launcher-prefs";

function memoryStorage(initial: Record<string, string> = {}): PrefsStorage & { data: Map<string, string> } {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: (k) => data.get(k) ?? null,
    setItem: (k, v) => void data.set(k, v),
  };
}

const defaults = {
  pins: [...DEFAULT_PINS],
  nav: "dock",
  hideSidebar: false,
  hideDock: false,
  seen: ["/light/brief"],
};

describe("readPrefs", () => {
  it.each([
    ["nothing stored", null, defaults],
    ["unreadable text", "{nope", defaults],
    ["not an object", "[1,2]", defaults],
    ["the old dock:false", '{"dock":false}', { ...defaults, nav: "sidebar" }],
    ["the old dock:true", '{"dock":true}', defaults],
    ["nav wins over dock", '{"nav":"dock","dock":false}', defaults],
    ["an unknown nav", '{"nav":"top"}', defaults],
    ["hidden flags", '{"hideDock":true,"hideSidebar":"yes"}', { ...defaults, hideDock: true }],
    ["pins of the wrong shape", '{"pins":"/till","seen":["/light/brief"]}', defaults],
    [
      "brief not yet seen is pinned second",
      '{"pins":["/till","/light/money"],"seen":[]}',
      { ...defaults, pins: ["/till", "/light/brief", "/light/money"] },
    ],
    [
      "brief already seen stays unpinned",
      '{"pins":["/till","/light/money"],"seen":["/light/brief"]}',
      { ...defaults, pins: ["/till", "/light/money"] },
    ],
    [
      "the insertion is cut to fourteen",
      JSON.stringify({ pins: Array.from({ length: 14 }, (_, i) => `/p${i}`) }),
      { ...defaults, pins: ["/p0", "/light/brief", ...Array.from({ length: 12 }, (_, i) => `/p${i + 1}`)] },
    ],
    ["an empty pin list", '{"pins":[]}', { ...defaults, pins: ["/light/brief"] }],
    ["seen keeps what it had", '{"seen":["/x"]}', { ...defaults, seen: ["/x", "/light/brief"] }],
  ])("%s", (_, raw, prefs) => {
    expect(readPrefs(raw)).toEqual(prefs);
  });
});

describe("launcher preferences", () => {
  it("keys by user, 'anon' when nobody", () => {
    expect(prefsKey("u1")).toBe("vek.os.prefs:u1");
    expect(prefsKey(null)).toBe("vek.os.prefs:anon");
    expect(prefsKey("")).toBe("vek.os.prefs:anon");
  });

  it("remembers that an announced app was unpinned", () => {
    const storage = memoryStorage({ "vek.os.prefs:u1": '{"pins":["/till","/light/money"]}' });
    const prefs = createLauncherPrefs(storage, "u1");
    expect(prefs.get().pins).toEqual(["/till", "/light/brief", "/light/money"]);
    prefs.unpin("/light/brief");
    expect(createLauncherPrefs(storage, "u1").get().pins).toEqual(["/till", "/light/money"]);
  });

  it("pins up to fourteen apps and ignores a fifteenth", () => {
    const storage = memoryStorage();
    const prefs = createLauncherPrefs(storage, "u1");
    for (let i = DEFAULT_PINS.length; i < 15; i++) prefs.pin(`/extra/${i}`);
    expect(prefs.get().pins).toHaveLength(14);
    expect(prefs.isPinned("/extra/13")).toBe(true);
    expect(prefs.isPinned("/extra/14")).toBe(false);
    prefs.pin("/till");
    expect(prefs.get().pins.filter((h) => h === "/till")).toHaveLength(1);
    expect(JSON.parse(storage.data.get("vek.os.prefs:u1") ?? "null").pins).toEqual(prefs.get().pins);
  });

  it.each([
    ["/light/brief", -1, ["/light/brief", "/till", "/light/invoices"]],
    ["/light/brief", 1, ["/till", "/light/invoices", "/light/brief"]],
    ["/till", -1, ["/till", "/light/brief", "/light/invoices"]],
    ["/light/invoices", 1, ["/till", "/light/brief", "/light/invoices"]],
    ["/logs", 1, ["/till", "/light/brief", "/light/invoices"]],
  ] as const)("moves %s by %d", (href, step, pins) => {
    const prefs = createLauncherPrefs(memoryStorage({ "vek.os.prefs:anon": '{"pins":["/till","/light/brief","/light/invoices"]}' }));
    prefs.move(href, step);
    expect(prefs.get().pins).toEqual(pins);
  });

  it("hides the panel in use and switches between dock and sidebar", () => {
    const prefs = createLauncherPrefs(memoryStorage());
    prefs.toggleHidden();
    expect(prefs.get()).toMatchObject({ nav: "dock", hideDock: true, hideSidebar: false });
    prefs.toggleNav();
    prefs.toggleHidden();
    expect(prefs.get()).toMatchObject({ nav: "sidebar", hideDock: true, hideSidebar: true });
    prefs.setHideDock(false);
    prefs.setHideSidebar(false);
    prefs.setNav("dock");
    expect(prefs.get()).toMatchObject({ nav: "dock", hideDock: false, hideSidebar: false });
  });

  it("tells listeners, and keeps working when storage refuses", () => {
    const refusing: PrefsStorage = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("full");
      },
    };
    const prefs = createLauncherPrefs(refusing, "u1");
    const seen: string[] = [];
    const stop = prefs.subscribe((p) => seen.push(p.nav));
    prefs.toggleNav();
    stop();
    prefs.toggleNav();
    expect(seen).toEqual(["sidebar"]);
    expect(prefs.get().nav).toBe("dock");
  });

  it("switches to another user's preferences", () => {
    const storage = memoryStorage({ "vek.os.prefs:u2": '{"nav":"sidebar"}' });
    const prefs = createLauncherPrefs(storage, "u1");
    prefs.reorder(["/logs", "/till"]);
    const navs: string[] = [];
    prefs.subscribe((p) => navs.push(p.nav));
    prefs.selectUser("u2");
    expect(prefs.get().nav).toBe("sidebar");
    expect(navs).toEqual(["sidebar"]);
    prefs.selectUser("u1");
    expect(prefs.get().pins).toEqual(["/logs", "/till"]);
  });
});

describe("dropPin", () => {
  const pins = ["/a", "/b", "/c", "/d"];
  it.each([
    ["/d", "/b", ["/a", "/d", "/b", "/c"]],
    ["/a", "/c", ["/b", "/a", "/c", "/d"]],
    ["/b", null, ["/a", "/c", "/d", "/b"]],
    ["/b", "/b", pins],
    ["/x", "/a", pins],
  ])("%s dropped on %s", (dragged, target, result) => {
    expect(dropPin(pins, dragged, target)).toEqual(result);
  });
});
