import { describe, expect, it } from "vitest";
import { occurredAtFor } from "./money-forms";

describe("money form fields", () => {
  it("reads the time, keeping the stored moment while the field shows its prefill", () => {
    const prefill = { text: "2026-12-16T10:05", iso: "2026-12-16T07:05:42.123Z" };
    expect(occurredAtFor("2026-12-16T10:05", prefill)).toBe("2026-12-16T07:05:42.123Z");
    expect(occurredAtFor("2026-12-15T09:00", prefill)).toBe(new Date(2026, 11, 15, 9, 0).toISOString());
    expect(occurredAtFor("", prefill)).toBeNull();
  });
});
