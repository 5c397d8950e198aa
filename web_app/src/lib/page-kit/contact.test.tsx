// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { contactMenuItems, openWhatsApp, type ContactWays } from "./contact";
import { NOTICE_MS, useNotice } from "./notice";

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("contactMenuItems", () => {
  it.each([
    ["phone and e-mail", { phone: " 0772 123 456", email: "amina@example.com" }, ["Call", "WhatsApp", "Email", "Copy phone number", "Copy email"]],
    ["phone only", { phone: "0772123456" }, ["Call", "WhatsApp", "Copy phone number"]],
    ["e-mail only", { email: "amina@example.com" }, ["Email", "Copy email"]],
    ["neither", { phone: "  ", email: null }, []],
  ])("%s", (_, contact, labels) => {
    expect(contactMenuItems({ name: "Amina", ...contact }, "UG").map((e) => (e.kind === "item" ? e.label : e.kind))).toEqual(labels);
  });

  it("calls, writes and copies where each entry says", () => {
    const went: string[] = [];
    const ways: ContactWays = { sameWindow: (u) => went.push(`same ${u}`), newWindow: (u) => went.push(`new ${u}`), copy: (t) => went.push(`copy ${t}`) };
    for (const e of contactMenuItems({ name: "Amina", phone: "0772 123 456", email: "amina@example.com" }, "ug", ways)) if (e.kind === "item") e.onSelect();
    expect(went).toEqual([
      "same tel:0772123456",
      "new https://wa.me/256772123456?text=Hello%20Amina%2C",
      "same mailto:amina@example.com",
      "copy 0772 123 456",
      "copy amina@example.com",
    ]);
  });
});

describe("openWhatsApp", () => {
  const fakeWindow = () => ({ opener: {}, location: { href: "" }, closed: false, close() {
    this.closed = true;
  } });

  it("opens the window before the link is known, then sends it there", async () => {
    const w = fakeWindow();
    const open = vi.spyOn(window, "open").mockReturnValue(w as unknown as Window);
    let resolve!: (u: string) => void;
    const done = openWhatsApp(() => new Promise((r) => (resolve = r)));
    expect(open).toHaveBeenCalledTimes(1);
    expect(w.opener).toBeNull();
    resolve("https://wa.me/?text=hi");
    await done;
    expect(w.location.href).toBe("https://wa.me/?text=hi");
    expect(open).toHaveBeenCalledTimes(1);
  });

  it("closes the window when the link could not be made", async () => {
    const w = fakeWindow();
    vi.spyOn(window, "open").mockReturnValue(w as unknown as Window);
    await expect(openWhatsApp(async () => Promise.reject(new Error("No link")))).rejects.toThrow("No link");
    expect(w.closed).toBe(true);
  });
});

it("a notice clears after six seconds, and a new one starts the count again", () => {
  vi.useFakeTimers();
  const { result } = renderHook(() => useNotice());
  act(() => result.current[1]("Saved."));
  act(() => void vi.advanceTimersByTime(NOTICE_MS - 1_000));
  act(() => result.current[1]("Saved."));
  act(() => void vi.advanceTimersByTime(NOTICE_MS - 1));
  expect(result.current[0]).toBe("Saved.");
  act(() => void vi.advanceTimersByTime(1));
  expect(result.current[0]).toBeNull();
  // Timed out, its text stays for the unseen line that keeps its room; a clear or the next notice ends that.
  expect(result.current[2]).toBe("Saved.");
  act(() => result.current[1]("Sent."));
  expect([result.current[0], result.current[2]]).toEqual(["Sent.", null]);
  act(() => result.current[1](null));
  expect([result.current[0], result.current[2]]).toEqual([null, null]);
});
