import { describe, expect, it } from "vitest";
import { catalogLoader, takeCatalogAnswer, type HeldCatalog } from "./catalog";

const milk = { id: "milk", available_qty: 20 };
const bread = { id: "bread", available_qty: 0 };
const held: HeldCatalog = { version: "v1", rows: [milk, bread] };

describe("taking a products answer", () => {
  const cases: [string, HeldCatalog | null, unknown, HeldCatalog | null][] = [
    ["the whole list", null, { version: "v1", products: [milk] }, { version: "v1", rows: [milk] }],
    ["a plain list has no version", held, [bread], { version: "", rows: [bread] }],
    ["unchanged at another version keeps the rows", held, { version: "v2", unchanged: true }, { version: "v2", rows: held.rows }],
    ["changed rows replace theirs in place", held, { version: "v2", changed: [{ id: "milk", available_qty: 17 }] }, { version: "v2", rows: [{ id: "milk", available_qty: 17 }, bread] }],
    ["a changed row the page lacks asks for the list", held, { version: "v2", changed: [{ id: "tea" }] }, null],
    ["a changed row without an id", held, { version: "v2", changed: [{ name: "x" }] }, null],
    ["unchanged with nothing held", null, { version: "v1", unchanged: true }, null],
    ["changed rows onto a list without a version", { version: "", rows: [milk] }, { version: "v2", changed: [milk] }, null],
    ["no version", held, { products: [milk] }, null],
    ["not an answer", held, "nope", null],
  ];
  it.each(cases)("%s", (_, before, answer, after) => {
    expect(takeCatalogAnswer(before, answer)).toEqual(after);
  });

  it("gives back the held list itself when nothing changed", () => {
    expect(takeCatalogAnswer(held, { version: "v1", unchanged: true })).toBe(held);
    const next = takeCatalogAnswer(held, { version: "v2", changed: [{ id: "bread", available_qty: 4 }] });
    expect(next?.rows[0]).toBe(milk);
  });
});

describe("the page's loader", () => {
  it("asks with the version it holds, asks for the whole list when an answer can't be laid over, and keeps an unchanged list", async () => {
    const asked: string[] = [];
    const answers: unknown[] = [
      { version: "v1", products: [milk, bread] },
      { version: "v1", unchanged: true },
      { version: "v2", changed: [{ id: "tea" }] },
      { version: "v2", products: [milk] },
    ];
    const load = catalogLoader(async (version) => {
      asked.push(version);
      return answers.shift();
    });
    const first = await load();
    expect(await load()).toBe(first);
    expect(await load()).toEqual([milk]);
    expect(asked).toEqual(["", "v1", "v1", ""]);
  });

  it("runs loads one after another and lets callers share one that has not started", async () => {
    const pending: ((v: unknown) => void)[] = [];
    const asked: string[] = [];
    const load = catalogLoader((version) => {
      asked.push(version);
      return new Promise((r) => pending.push(r));
    });
    const a = load();
    expect(load()).toBe(a);
    await new Promise((r) => setTimeout(r, 0));
    // Asked while the first is on the wire: a load of its own, after it.
    const b = load();
    const c = load();
    expect(b).toBe(c);
    expect(b).not.toBe(a);
    expect(asked).toEqual([""]);
    pending.shift()?.({ version: "v1", products: [milk] });
    await a;
    await new Promise((r) => setTimeout(r, 0));
    expect(asked).toEqual(["", "v1"]);
    pending.shift()?.({ version: "v2", changed: [{ id: "milk", available_qty: 3 }] });
    expect(await c).toEqual([{ id: "milk", available_qty: 3 }]);
  });
});
