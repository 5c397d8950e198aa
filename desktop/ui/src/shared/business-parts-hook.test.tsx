// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { resetOfflineCacheMemory, writeCachedApiData } from "../api/cache";
import { setWebToken } from "../api/web-token";
import { useBusinessModules } from "./business-parts";

afterEach(() => {
  setWebToken(null);
  resetOfflineCacheMemory();
});

describe("the active business's modules", () => {
  it("follow the newest account answer of the same business, else the native session's", () => {
    setWebToken("tok");
    const business = { id: "b1", modules: ["business"] };
    const { result, rerender } = renderHook(({ b }) => useBusinessModules(b), { initialProps: { b: business as { id: string; modules?: unknown } } });
    expect(result.current).toEqual(["business"]);
    act(() => writeCachedApiData("tok", "/auth/me", { active_business: { id: "b1", modules: ["accounts", "inventory"] } }));
    expect(result.current).toEqual(["accounts", "inventory"]);
    rerender({ b: { id: "b2", modules: ["hr"] } });
    expect(result.current).toEqual(["hr"]);
  });
});
