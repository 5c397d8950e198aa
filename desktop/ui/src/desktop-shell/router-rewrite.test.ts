import { describe, expect, it } from "vitest";
import { rewriteRoute, splitTarget } from "./router-rewrite";

describe("rewriteRoute", () => {
  it.each([
    ["/light/sell", "/till"],
    ["/light/sell/?add=p1#x", "/till?add=p1"],
    ["/", "/light"],
    ["", "/light"],
    ["/login?next=/light/money", "/light"],
    ["/signup", "/light"],
    ["/register", "/light"],
    ["/index.html", "/light"],
    ["/light", "/light"],
    ["/light/money?record=income#form", "/light/money?record=income#form"],
    ["/light/sell/display", "/light/sell/display"],
    ["/light/nowhere", "/light/nowhere"],
    ["/till", "/till"],
    ["/till/receipts?q=P-0012", "/till/receipts?q=P-0012"],
    ["/device#printer", "/device#printer"],
    ["/logs", "/logs"],
  ])("%s stays in the window at %s", (target, to) => {
    expect(rewriteRoute(target)).toEqual({ kind: "navigate", to });
  });

  it.each([
    ["/home", "/home"],
    ["/people/3f2a9c10?tab=2#top", "/people/3f2a9c10?tab=2"],
    ["/lightbox", "/lightbox"],
    ["/tills", "/tills"],
    ["/device/x", "/device/x"],
    ["/logs/", "/logs/"],
  ])("%s opens the web site at %s", (target, path) => {
    expect(rewriteRoute(target)).toEqual({ kind: "browser", path });
  });

  it("splits a fragment that holds a question mark", () => {
    expect(splitTarget("/a?b=1#c?d")).toEqual({ path: "/a", query: "?b=1", hash: "#c?d" });
    expect(splitTarget("/a#c?d")).toEqual({ path: "/a", query: "", hash: "#c?d" });
  });
});
