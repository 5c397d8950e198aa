// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { DEFAULT_API_BASE, PUBLIC_SITE_URL, defaultServerDomain } from "./settings";
import { applyWebSession, siteOrigin } from "./web-session";

describe("site origin", () => {
  it.each([
    ["", PUBLIC_SITE_URL],
    [DEFAULT_API_BASE, PUBLIC_SITE_URL],
    [`https://eu.${defaultServerDomain()}/v1`, PUBLIC_SITE_URL],
    ["http://127.0.0.1:8787/v1", "http://127.0.0.1:8787"],
    ["https://books.myshop.example/api/v1/", "https://books.myshop.example"],
  ])("with the API base %j pages open on %s", (base, origin) => {
    applyWebSession(base, null);
    expect(siteOrigin()).toBe(origin);
  });
});
