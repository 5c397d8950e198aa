// @vitest-environment jsdom
import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { fetchAllPages, pageCountOf } from "./list";
import { ListTabs, Pager, SEARCH_DELAY_MS, useDebouncedSearch } from "./list-toolbar";
import { printableTable, sandboxedPrintHtml } from "./print";

afterEach(() => vi.useRealTimers());

describe("fetchAllPages", () => {
  const server = (rows: number, withTotal: boolean) => {
    const asked: number[] = [];
    const fetchPage = async (page: number) => {
      asked.push(page);
      const items = Array.from({ length: Math.max(0, Math.min(50, rows - (page - 1) * 50)) }, (_, i) => (page - 1) * 50 + i);
      return withTotal ? { items, total: rows } : { items };
    };
    return { asked, fetchPage };
  };
  it.each([
    [0, false, [1]],
    [120, false, [1, 2, 3]],
    [100, false, [1, 2, 3]],
    [100, true, [1, 2]],
  ])("%i rows (total given: %s) are asked for in pages %j", async (rows, withTotal, pages) => {
    const s = server(rows, withTotal);
    const all = await fetchAllPages(s.fetchPage, 50);
    expect(all).toHaveLength(rows);
    expect(s.asked).toEqual(pages);
  });
  it("stops at the page limit when a server never ends", async () => {
    const all = await fetchAllPages(async () => ({ items: [1, 2] }), 2, 3);
    expect(all).toHaveLength(6);
  });
});

it.each([
  [0, 50, 1],
  [50, 50, 1],
  [51, 50, 2],
])("%i rows of %i a page make %i pages", (total, size, pages) => expect(pageCountOf(total, size)).toBe(pages));

it("applies the search once, 300 ms after the last key, trimmed", () => {
  vi.useFakeTimers();
  let applied = 0;
  const { result } = renderHook(() => useDebouncedSearch(() => (applied += 1)));
  for (const text of ["r", "ri", "ric", " rice "]) {
    act(() => result.current.setTyped(text));
    act(() => void vi.advanceTimersByTime(SEARCH_DELAY_MS - 1));
  }
  expect(result.current.applied).toBe("");
  act(() => void vi.advanceTimersByTime(1));
  expect(result.current.applied).toBe("rice");
  act(() => result.current.setTyped("rice"));
  act(() => void vi.advanceTimersByTime(SEARCH_DELAY_MS));
  expect(applied).toBe(1);
});

it("draws tabs with counts and a pager only for several pages", () => {
  const chosen: string[] = [];
  const pages: number[] = [];
  const { rerender } = render(
    <>
      <ListTabs tabs={[{ key: "all", label: "All" }, { key: "void", label: "Voided" }]} value="all" counts={{ all: 12 }} onChange={(k) => chosen.push(k)} />
      <Pager page={1} pages={1} onPage={(p) => pages.push(p)} />
    </>,
  );
  expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual(["All 12", "Voided"]);
  expect(screen.getByRole("tab", { name: /All/ }).getAttribute("aria-selected")).toBe("true");
  fireEvent.click(screen.getByRole("tab", { name: /Voided/ }));
  expect(chosen).toEqual(["void"]);
  expect(screen.queryByRole("navigation")).toBeNull();
  rerender(<Pager page={2} pages={3} onPage={(p) => pages.push(p)} />);
  expect(screen.getByText("Page 2 of 3")).toBeTruthy();
  fireEvent.click(screen.getByRole("button", { name: "Newer" }));
  fireEvent.click(screen.getByRole("button", { name: "Older" }));
  expect(pages).toEqual([1, 3]);
});

describe("printables", () => {
  it("escapes every text of a printed list", () => {
    const html = printableTable("Receipts <all>", "2 receipts", [
      { label: "Customer", value: (r: { who: string; minor: number }) => r.who },
      { label: "Total", value: (r) => String(r.minor), numeric: true },
    ], [{ who: "<img src=x onerror=alert(1)>", minor: 5 }]);
    expect(html).not.toContain("<img");
    expect(html).toContain("&lt;img src=x onerror=alert(1)&gt;");
    expect(html).toContain("<title>Receipts &lt;all&gt;</title>");
    expect(html).toContain('<td class="n">5</td>');
  });
  it("puts server HTML in a frame without scripts, quotes and all", () => {
    const html = sandboxedPrintHtml(`<p title="x">hi</p><script>alert(1)</script>`, "Receipt R1");
    expect(html).toContain('<iframe sandbox=""');
    expect(html).not.toMatch(/<script|<p /);
    const frame = new DOMParser().parseFromString(html, "text/html").querySelector("iframe")!;
    expect(frame.getAttribute("srcdoc")).toBe(`<p title="x">hi</p><script>alert(1)</script>`);
  });
});
