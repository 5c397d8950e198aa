import { describe, expect, it } from "vitest";
import { appBadges, asNotifications, badgeCountText, bellItems } from "./app-badges";

const none = { queue: { queued: 0, failed: 0 }, notifications: [], products: [] };

describe("appBadges", () => {
  it.each([
    ["nothing to show", none, {}],
    ["queued sales", { ...none, queue: { queued: 120, failed: 0 } }, { "/till": { count: 120, tone: "amber", tooltip: "120 waiting to sync" } }],
    ["a refused write turns the till red", { ...none, queue: { queued: 120, failed: 1 } }, { "/till": { count: 1, tone: "red", tooltip: "1 refused by the server" } }],
    [
      "unread notifications",
      { ...none, notifications: [{ read_at: null }, {}, { read_at: "2026-01-01T00:00:00Z" }] },
      { "/light": { count: 2, tone: "red", tooltip: "2 unread" } },
    ],
    [
      "stock-tracked products at or below zero",
      {
        ...none,
        products: [
          { track_stock: true, available_qty: 0 },
          { track_stock: true, available_qty: -2 },
          { track_stock: true, available_qty: 1 },
          { track_stock: false, available_qty: 0 },
        ],
      },
      { "/light/products": { count: 2, tone: "amber", tooltip: "2 out of stock" } },
    ],
  ])("%s", (_, src, badges) => {
    expect(appBadges(src)).toEqual(badges);
  });

  it.each([
    [0, null],
    [-1, null],
    [1, "1"],
    [99, "99"],
    [100, "99+"],
    [120, "99+"],
  ])("a count of %d shows %s", (count, text) => {
    expect(badgeCountText(count)).toBe(text);
  });
});

describe("notifications", () => {
  it("counts anything but a list as empty and shows the first twelve", () => {
    expect(asNotifications({ items: [] })).toEqual([]);
    expect(asNotifications(null)).toEqual([]);
    expect(asNotifications([{ title: "a" }, null, 3, ["x"]])).toEqual([{ title: "a", read_at: null }]);
    const many = Array.from({ length: 15 }, (_, i) => ({ title: `n${i}` }));
    expect(bellItems(many).map((n) => n.title)).toEqual(many.slice(0, 12).map((n) => n.title));
  });

  it.each([
    ["an object title", { id: "n1", title: { en: "Paid" }, read_at: null }, { id: "n1", title: "—", read_at: null }],
    ["a number title and id", { id: 7, title: 42 }, { id: "7", title: "42", read_at: null }],
    ["odd body, time and read mark", { title: "Paid", body: ["x"], created_at: 5, read_at: true }, { title: "Paid", read_at: null }],
    ["no title", { body: "Hi", read_at: "2026-01-01T00:00:00Z" }, { body: "Hi", read_at: "2026-01-01T00:00:00Z" }],
  ])("reads an item with %s so the bell can draw it", (_, raw, want) => {
    expect(asNotifications([raw])).toEqual([want]);
  });
});
