// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { PageLink } from "./page-link";
import {
  hrefText,
  linkNavigatesInWindow,
  navigate,
  peopleBase,
  peoplePath,
  replaceSoon,
  setRouteRewrite,
  subscribeRoute,
  type Href,
} from "./router";
import { useCurrentPath, useQueryParams } from "./router-hooks";

const origin = window.location.origin;

afterEach(() => {
  setRouteRewrite(null);
  window.history.replaceState(null, "", "/");
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("link targets", () => {
  it.each<[Href, string]>([
    ["/light/bills", "/light/bills"],
    [{ pathname: "/light/bills" }, "/light/bills"],
    [{ pathname: "/light/bills", query: { status: "open", page: 2, empty: null, gone: undefined } }, "/light/bills?status=open&page=2"],
    [{ pathname: "/light/money", query: { tag: ["a b", "c"] } }, "/light/money?tag=a+b&tag=c"],
  ])("%j is %s", (href, text) => {
    expect(hrefText(href)).toBe(text);
  });

  const base = { origin: "https://app.test", button: 0, modifier: false, defaultPrevented: false, target: null };
  it.each([
    ["/light/bills", {}, true],
    ["/light/bills", { target: "_self" }, true],
    ["/light/bills", { target: "_blank" }, false],
    ["/light/bills", { button: 1 }, false],
    ["/light/bills", { modifier: true }, false],
    ["/light/bills", { defaultPrevented: true }, false],
    ["https://app.test/light/bills", {}, true],
    ["https://other.test/x", {}, false],
    ["HTTP://other.test/x", {}, false],
    ["mailto:a@b.test", {}, false],
    ["tel:+256", {}, false],
    ["?page=2", {}, true],
  ])("%s %j moves the window: %s", (href, facts, moves) => {
    expect(linkNavigatesInWindow({ ...base, href, ...facts })).toBe(moves);
  });
});

describe("people section paths", () => {
  it.each([
    ["/light/hr/people", "/hr/people"],
    ["/light", "/hr"],
    ["/light/people", "/people"],
    ["/hr/leave", "/hr/leave"],
    ["/lightbox", "/lightbox"],
  ])("base of %s is %s", (path, base) => {
    expect(peopleBase(path)).toBe(base);
  });

  it.each([
    ["/light/hr", "/hr/leave", "/light/hr/leave"],
    ["/light/people", "/hr", "/light/hr"],
    ["/light/hr", "/leave", "/light/hr/leave"],
    ["/hr", "/hr/leave", "/hr/leave"],
    ["/light", "/hr/leave", "/hr/leave"],
  ])("from %s, %s goes to %s", (current, target, path) => {
    expect(peoplePath(current, target)).toBe(path);
  });
});

describe("navigate", () => {
  it("pushes or replaces, tells route listeners and scrolls unless asked not to", () => {
    const heard: string[] = [];
    const scrolled: string[] = [];
    const stop = subscribeRoute(() => heard.push(window.location.pathname + window.location.search));
    const onScroll = () => scrolled.push(window.location.pathname);
    window.addEventListener("vek:navigated", onScroll);
    const before = window.history.length;
    navigate("/light/bills?x=1");
    navigate("/light/money", { replace: true, scroll: false });
    navigate("/light/money");
    expect(window.history.length).toBe(before + 1);
    expect(heard).toEqual(["/light/bills?x=1", "/light/money"]);
    expect(scrolled).toEqual(["/light/bills"]);
    window.removeEventListener("vek:navigated", onScroll);
    stop();
  });

  it("goes where the rewrite says, and stays when it declines", () => {
    setRouteRewrite((t) => (t.startsWith("/light/sell") ? "/till" + t.slice("/light/sell".length) : t.startsWith("/home") ? null : t));
    navigate("/light/sell?x=1");
    expect(window.location.pathname + window.location.search).toBe("/till?x=1");
    navigate("/home");
    expect(window.location.pathname).toBe("/till");
  });

  it("opens another origin's address in a new window", () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    navigate("https://other.test/x");
    expect(open).toHaveBeenCalledWith("https://other.test/x", "_blank", "noopener");
    expect(window.location.pathname).toBe("/");
  });

  it("replaces on the next tick", () => {
    vi.useFakeTimers();
    replaceSoon("/light/brief");
    expect(window.location.pathname).toBe("/");
    vi.advanceTimersByTime(0);
    expect(window.location.pathname).toBe("/light/brief");
  });
});

function Where() {
  const path = useCurrentPath();
  const query = useQueryParams();
  return <p>{`${path} ${query.get("q") ?? "-"}`}</p>;
}

describe("page links", () => {
  it("moves the window on a plain click and leaves other clicks to the webview", () => {
    render(
      <>
        <PageLink href={{ pathname: "/light/products", query: { q: "tea" } }}>Products</PageLink>
        <PageLink href={`${origin}/light/money`} target="_blank">
          Money
        </PageLink>
        <Where />
      </>,
    );
    expect(screen.getByText("/ -")).toBeTruthy();
    act(() => {
      fireEvent.click(screen.getByRole("link", { name: "Products" }));
    });
    expect(screen.getByText("/light/products tea")).toBeTruthy();
    // What the webview would do with the click: the link left it alone.
    const leftAlone: boolean[] = [];
    document.addEventListener("click", (e) => {
      leftAlone.push(!e.defaultPrevented);
      e.preventDefault();
    });
    window.history.replaceState(null, "", "/light");
    fireEvent.click(screen.getByRole("link", { name: "Products" }), { ctrlKey: true });
    expect(leftAlone).toEqual([true]);
    fireEvent.click(screen.getByRole("link", { name: "Money" }));
    expect(leftAlone).toEqual([true, true]);
    expect(window.location.pathname).toBe("/light");
  });
});
