import { describe, expect, it } from "vitest";
import { ApiRequestError } from "@ui/api";
import { NEEDS_CONNECTION } from "./write";
import { refusalText, runRefusable } from "./refusal";

describe("refusal texts", () => {
  it.each([
    [new ApiRequestError("The name can't be blank.", 422), "The name can't be blank."],
    [new ApiRequestError("Something went wrong", 400), "Could not save that"],
    [new ApiRequestError("Internal Server Error", 500), "Could not save that"],
    [new ApiRequestError("offline", 0), NEEDS_CONNECTION],
    [new TypeError("Failed to fetch"), NEEDS_CONNECTION],
    ["broken", "Could not save that"],
  ])("%s reads %j", (e, text) => {
    expect(refusalText(e, "Could not save that")).toBe(text);
  });

  it("runs the write and reports saved, queued or the refusal", async () => {
    expect(await runRefusable(async () => ({ queued: false, notice: null, data: 1 }), "x")).toEqual({ kind: "saved", data: 1 });
    expect(await runRefusable(async () => ({ queued: true, notice: "kept", data: null }), "x")).toEqual({ kind: "queued", notice: "kept", data: null });
    expect(await runRefusable(() => Promise.reject(new ApiRequestError("Internal", 503)), "Could not remove that")).toEqual({ kind: "failed", error: "Could not remove that" });
    expect(await runRefusable(() => Promise.reject(new ApiRequestError("", 0)), "x")).toEqual({ kind: "failed", error: NEEDS_CONNECTION });
  });
});
