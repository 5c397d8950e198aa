import { describe, expect, it } from "vitest";
import { dockAppMenuEntries, dockMenuEntries, frameMenuEntries } from "./frame-menu";
import type { MenuEntry } from "./menu-items";

const rows = (entries: readonly MenuEntry[]) =>
  entries.map((e) => (e.kind === "item" ? [e.label, e.hint ?? "", e.disabled ? "disabled" : ""].join("|").replace(/\|+$/, "") : e.kind));

describe("frame menu", () => {
  it("lists the frame's entries with their hints, the pin entry for the current app", () => {
    const chosen: string[] = [];
    const entries = frameMenuEntries({ hasSelection: true, app: { href: "/light/invoices" }, pinned: false, nav: "dock" }, (id) => chosen.push(id));
    expect(rows(entries)).toEqual([
      "Copy|Ctrl C",
      "Home|G H",
      "All apps|\\",
      "Search or jump to…|Ctrl K",
      "Back|Alt ←",
      "Refresh this page",
      "Sync now",
      "Logs",
      "Take screenshot|Shift J",
      "Pin to the dock",
      "Use the sidebar instead of the dock|Ctrl B",
      "Keyboard shortcuts|?",
      "Lock the screen|Ctrl L",
    ]);
    for (const e of entries) if (e.kind === "item") e.onSelect();
    expect(chosen).toEqual(["copy", "home", "launcher", "palette", "back", "refresh", "sync", "logs", "screenshot", "pin", "switch-nav", "shortcuts", "lock"]);
  });

  it("leaves out Copy without a selection and the pin entry on Home or off any app", () => {
    const labels = (app: { href: string } | null, pinned = true) =>
      rows(frameMenuEntries({ hasSelection: false, app, pinned, nav: "sidebar" }, () => {}));
    expect(labels({ href: "/light/money" })).toContain("Unpin from the dock");
    expect(labels({ href: "/light/money" })).not.toContain("Copy|Ctrl C");
    expect(labels({ href: "/light/money" })).toContain("Use the dock instead of the sidebar|Ctrl B");
    expect(labels({ href: "/light" }).some((l) => l.includes("the dock") && l.includes("pin"))).toBe(false);
    expect(labels({ href: "/light" })).toHaveLength(11);
    expect(labels(null)).toHaveLength(11);
  });
});

describe("dock menus", () => {
  it("disables moving past either end", () => {
    expect(rows(dockAppMenuEntries({ pinned: true, first: true, last: false }, () => {}))).toEqual([
      "Open",
      "Unpin from the dock",
      "Move left||disabled",
      "Move right",
      "Use the sidebar instead",
    ]);
    expect(rows(dockAppMenuEntries({ pinned: true, first: false, last: true }, () => {})).slice(2, 4)).toEqual([
      "Move left",
      "Move right||disabled",
    ]);
  });

  it("offers to hide or keep the dock", () => {
    expect(rows(dockMenuEntries(false, () => {}))).toEqual(["Hide the dock until I point at it|Ctrl Shift B", "Use the sidebar instead|Ctrl B"]);
    expect(rows(dockMenuEntries(true, () => {}))[0]).toBe("Keep the dock showing|Ctrl Shift B");
  });
});
