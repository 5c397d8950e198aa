// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { useActionRunner } from "./people-action";

describe("the action runner", () => {
  it("runs one write at a time, reloads after a success and shows the write's text or the given notice", async () => {
    let reloads = 0;
    const { result } = renderHook(() => useActionRunner(() => reloads++));
    let finish: (v: unknown) => void = () => {};
    let first!: Promise<boolean>;
    act(() => {
      first = result.current.run(() => new Promise((r) => (finish = r)), "Saved.");
    });
    expect(result.current.busy).toBe(true);
    // a second write while one runs is not sent
    let second!: boolean;
    await act(async () => {
      second = await result.current.run(() => Promise.resolve(), "Other.");
    });
    expect(second).toBe(false);
    await act(async () => {
      finish({ message: "Ruth's leave is approved." });
      await first;
    });
    expect([result.current.busy, result.current.notice, reloads]).toEqual([false, "Ruth's leave is approved.", 1]);
    await act(async () => {
      await result.current.run(() => Promise.resolve(null), "Saved.");
    });
    expect(result.current.notice).toBe("Saved.");
  });

  it("clears the notice and shows the failure's message, or its own words", async () => {
    let reloads = 0;
    const { result } = renderHook(() => useActionRunner(() => reloads++));
    await act(async () => {
      await result.current.run(() => Promise.resolve(), "Saved.");
      await result.current.run(() => Promise.reject(new Error("Already answered.")));
    });
    expect([result.current.notice, result.current.error, reloads]).toEqual([null, "Already answered.", 1]);
    await act(async () => {
      await result.current.run(() => Promise.reject(new Error("")));
    });
    expect(result.current.error).toBe("That did not work.");
  });
});
