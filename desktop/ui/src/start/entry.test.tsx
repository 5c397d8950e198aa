// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { screen } from "@testing-library/react";
import { installFakeIpc, removeFakeIpc } from "../platform/fake-ipc";
import { getWebToken, setWebToken } from "../api/web-token";
import { startWindow, windowKind } from "./entry";
import { shimsInstalled } from "./shims";
import { DEFAULT_API_BASE } from "./settings";

afterEach(() => {
  removeFakeIpc();
  document.body.innerHTML = "";
  setWebToken(null);
});

function addRoot(): void {
  const root = document.createElement("div");
  root.id = "root";
  document.body.append(root);
}

describe("window start", () => {
  it.each([
    [null, "main"],
    ["main", "main"],
    ["print", "print"],
    ["display", "display"],
    ["other", "main"],
  ])("label %s starts the %s window", (label, kind) => {
    expect(windowKind(label)).toBe(kind);
  });

  it("stops without a root element", async () => {
    await expect(startWindow()).rejects.toThrow("#root missing from index.html");
  });

  // One module instance: the shims are installed once, so the windows that must
  // not install them run first.
  it("gives the print and display windows neither token nor shims", async () => {
    for (const label of ["print", "display"]) {
      const fake = installFakeIpc({ label, answers: { web_session: { token: "t", server_url: "http://127.0.0.1:9/v1" } } });
      addRoot();
      await act(() => startWindow());
      expect(fake.callsOf("web_session")).toEqual([]);
      expect(getWebToken()).toBeNull();
      expect(shimsInstalled()).toBe(false);
      document.body.innerHTML = "";
    }
  });

  it("hands the main window the native web session and renders the application", async () => {
    installFakeIpc({
      answers: {
        web_session: { token: "tok", server_url: "http://127.0.0.1:9/v1/" },
        session: { signed_in: false, server_url: "http://127.0.0.1:9/v1", user: null, business: null, queue: { queued: 0, failed: 0, oldest_queued_at: null } },
      },
    });
    addRoot();
    await act(() => startWindow());
    expect(getWebToken()).toBe("tok");
    expect(window.__VEK_API_BASE__).toBe("http://127.0.0.1:9/v1");
    expect(shimsInstalled()).toBe(true);
    expect(await screen.findByRole("heading", { name: "Welcome back" })).toBeTruthy();
  });

  it("starts on the default server without a token when the session cannot be read", async () => {
    installFakeIpc({ errors: { web_session: "internal error: x" } });
    addRoot();
    await act(() => startWindow());
    expect(getWebToken()).toBeNull();
    expect(window.__VEK_API_BASE__).toBe(DEFAULT_API_BASE);
  });
});
