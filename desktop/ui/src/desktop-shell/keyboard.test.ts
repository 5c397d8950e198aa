import { describe, expect, it } from "vitest";
import { frameKey, shortcutPrefix, type KeyContext, type KeyInput } from "./keyboard";

const ctx: KeyContext = {
  locked: false,
  editable: false,
  emptyTillScan: false,
  paletteOpen: false,
  now: 10_000,
  goPendingSince: null,
  appKeys: new Set(["s", "h", "t", "i", ","]),
};

function press(spec: string, code?: string): KeyInput {
  const parts = spec.split("+");
  const key = parts.pop() as string;
  return {
    key,
    ...(code ? { code } : {}),
    ctrlKey: parts.includes("Ctrl"),
    metaKey: parts.includes("Cmd"),
    altKey: parts.includes("Alt"),
    shiftKey: parts.includes("Shift"),
  };
}

const action = (spec: string, change: Partial<KeyContext> = {}, code?: string) =>
  frameKey(press(spec, code), { ...ctx, ...change }).action;

describe("frameKey", () => {
  it.each([
    ["Ctrl+Shift+ ", { kind: "assistant" }],
    ["Cmd+Shift+ ", { kind: "assistant" }],
    ["Ctrl+Shift+J", { kind: "screenshot" }],
    ["Shift+J", { kind: "screenshot" }],
    ["Ctrl+n", { kind: "new-menu" }],
    ["Cmd+n", { kind: "new-menu" }],
    ["Ctrl+Shift+N", null],
    ["Ctrl+k", { kind: "palette" }],
    ["Ctrl+Shift+B", { kind: "toggle-hidden" }],
    ["Ctrl+b", { kind: "toggle-nav" }],
    ["Ctrl+l", { kind: "lock" }],
    ["Alt+ArrowLeft", { kind: "back" }],
    ["Alt+ArrowRight", { kind: "forward" }],
    ["Alt+3", { kind: "pin", place: 3 }],
    ["Alt+0", null],
    ["?", { kind: "shortcuts" }],
    ["Shift+?", { kind: "shortcuts" }],
    ["\\", { kind: "launcher" }],
    ["/", { kind: "palette" }],
    ["g", { kind: "go-pending" }],
    ["x", null],
    ["Ctrl+Alt+k", null],
    ["Ctrl+Alt+ArrowLeft", null],
    ["ArrowLeft", null],
  ] as const)("%j → %o", (spec, expected) => {
    expect(action(spec)).toEqual(expected);
  });

  it("reads Alt digits by their key position when the layout changes the character", () => {
    expect(action("Alt+¡", {}, "Digit1")).toEqual({ kind: "pin", place: 1 });
  });

  it("ignores every key while the screen is locked", () => {
    for (const spec of ["Ctrl+k", "Ctrl+l", "Shift+J", "?", "g", "Alt+1"]) expect(action(spec, { locked: true })).toBeNull();
    expect(frameKey(press("s"), { ...ctx, locked: true, goPendingSince: 9_900 }).action).toBeNull();
  });

  it.each([
    ["editable field", { editable: true }],
    ["open palette", { paletteOpen: true }],
  ])("leaves single keys to an %s", (_, change) => {
    for (const spec of ["?", "\\", "/", "g"]) expect(action(spec, change)).toBeNull();
    expect(action("Ctrl+k", change)).toEqual({ kind: "palette" });
  });

  it("takes Shift J in the till's empty scan box but not in other fields", () => {
    expect(action("Shift+J", { editable: true })).toBeNull();
    expect(action("Shift+J", { editable: true, emptyTillScan: true })).toEqual({ kind: "screenshot" });
    expect(action("Shift+J", { paletteOpen: true })).toEqual({ kind: "screenshot" });
    expect(action("Alt+Shift+J")).toBeNull();
  });

  it("opens an app by its key within 1,200 ms of G", () => {
    const g = frameKey(press("g"), ctx);
    expect(g.goPendingSince).toBe(10_000);
    expect(frameKey(press("Shift"), { ...ctx, goPendingSince: 10_000 }).goPendingSince).toBe(10_000);
    expect(frameKey(press("S"), { ...ctx, goPendingSince: 10_000, now: 11_200 })).toEqual({
      action: { kind: "go", key: "s" },
      goPendingSince: null,
    });
    expect(action(",", { goPendingSince: 10_000, now: 10_500 })).toEqual({ kind: "go", key: "," });
    expect(action("s", { goPendingSince: 10_000, now: 11_201 })).toBeNull();
    expect(action("s", { goPendingSince: 10_000, now: 10_500, editable: true })).toBeNull();
  });

  it("ends the wait on a key that names no app and handles that key as usual", () => {
    expect(frameKey(press("?"), { ...ctx, goPendingSince: 10_000 })).toEqual({
      action: { kind: "shortcuts" },
      goPendingSince: null,
    });
    expect(frameKey(press("z"), { ...ctx, goPendingSince: 10_000 })).toEqual({ action: null, goPendingSince: null });
  });
});

describe("shortcutPrefix", () => {
  it.each([
    ["MacIntel", "⌘"],
    ["iPad", "⌘"],
    ["Linux x86_64", "Ctrl+"],
    ["Win32", "Ctrl+"],
    ["", "Ctrl+"],
  ])("%s → %s", (platform, prefix) => {
    expect(shortcutPrefix(platform)).toBe(prefix);
  });
});
