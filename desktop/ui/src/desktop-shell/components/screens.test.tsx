// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { accountSource } from "../../api/account-source";
import { readCachedApiData, writeCachedApiData } from "../../api/cache";
import { getWebToken, setWebToken } from "../../api/web-token";
import { installFakeIpc, removeFakeIpc, type FakeIpcControl } from "../../platform/fake-ipc";
import { provideAccountSource } from "../../shared/auth-session";
import { SessionProvider } from "../../shared/session";
import { installWebSession } from "../../start/install-web-session";
import { selectPrefsUser } from "./prefs-hook";
import { DesktopShell } from "./shell";
import { sessionView, signedOut } from "./test-support";
import { Workspace } from "./workspace";

let fake: FakeIpcControl;

beforeEach(() => {
  window.history.replaceState(null, "", "/light");
  window.localStorage.clear();
  selectPrefsUser("u1");
  installWebSession("http://127.0.0.1:9/v1", "tok-1");
  fake = installFakeIpc({
    answers: {
      session: sessionView({ queue: { queued: 2, failed: 0, oldest_queued_at: null } }),
      outbox_pending: [],
      outbox_history: [],
      legacy_inspect: null,
      device_setting_get: null,
      list_printers: [],
      "autostart:is_enabled": false,
      "app:version": "2.0.6",
      lock_has_pin: true,
    },
  });
  fake.handle("lock_unlock", (a) => a.pin === "2468");
});

afterEach(() => {
  removeFakeIpc();
  document.body.innerHTML = "";
});

async function workspace() {
  render(
    <SessionProvider>
      <Workspace />
    </SessionProvider>,
  );
  await screen.findByRole("button", { name: "Kofi Stores" });
}

function press(target: Element, key: string, mods: Partial<KeyboardEventInit> = {}): boolean {
  return !fireEvent.keyDown(target, { key, ...mods });
}

describe("workspace screens", () => {
  it.each([
    ["/device", "Desktop settings"],
    ["/logs", "Logs"],
  ])("%s shows its page", async (path, heading) => {
    window.history.replaceState(null, "", path);
    await workspace();
    expect(await screen.findByRole("heading", { level: 1, name: heading })).toBeTruthy();
    expect(screen.queryByRole("heading", { name: "Not on the desktop yet" })).toBeNull();
  });

  it("Ctrl L locks: the PIN screen takes every key until the right PIN, then the frame has them again", async () => {
    await workspace();
    expect(press(document.body, "l", { ctrlKey: true })).toBe(true);
    expect(await screen.findByRole("heading", { name: "Locked" })).toBeTruthy();
    // The palette key is swallowed by the lock, not handed to the frame.
    press(document.body, "k", { ctrlKey: true });
    expect(screen.queryByRole("dialog", { name: "Search" })).toBeNull();
    for (const d of "2468") press(document.body, d);
    press(document.body, "Enter");
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Screen locked" })).toBeNull());
    expect(fake.callsOf("lock_unlock")).toEqual([{ pin: "2468" }]);
    expect(press(document.body, "k", { ctrlKey: true })).toBe(true);
    expect(screen.getByRole("dialog", { name: "Search" })).toBeTruthy();
  });

  it("locking closes what is open and no key gets past the lock, the Start menu's included", async () => {
    await workspace();
    const reached: string[] = [];
    const late = (e: KeyboardEvent) => reached.push(e.key);
    window.addEventListener("keydown", late, true);
    document.addEventListener("keydown", late, true);
    try {
      window.dispatchEvent(new Event("vek:new-menu"));
      expect(await screen.findByRole("dialog", { name: "Start something" })).toBeTruthy();
      fireEvent.click(screen.getByRole("button", { name: "Sending 2…" }));
      expect(await screen.findByRole("dialog", { name: "Sync" })).toBeTruthy();
      expect(press(document.body, "l", { ctrlKey: true })).toBe(true);
      expect(screen.queryByRole("dialog", { name: "Start something" })).toBeNull();
      expect(screen.queryByRole("dialog", { name: "Sync" })).toBeNull();
      reached.length = 0;
      for (const k of ["v", "Escape", "k"]) expect(press(document.body, k)).toBe(true);
      expect(press(document.body, "k", { ctrlKey: true })).toBe(true);
      expect(reached).toEqual([]);
      expect(window.location.pathname).toBe("/light");
      expect(await screen.findByRole("dialog", { name: "Screen locked" })).toBeTruthy();
      expect(screen.queryByRole("dialog", { name: "Search" })).toBeNull();
    } finally {
      window.removeEventListener("keydown", late, true);
      document.removeEventListener("keydown", late, true);
    }
  });

  it("Ctrl Shift Space and the palette open the assistant", async () => {
    await workspace();
    expect(screen.queryByRole("dialog", { name: "Wendari" })).toBeNull();
    expect(press(document.body, " ", { ctrlKey: true, shiftKey: true, code: "Space" })).toBe(true);
    expect(await screen.findByRole("dialog", { name: "Wendari" })).toBeTruthy();
    fireEvent.click(screen.getAllByRole("button", { name: "Close Wendari" })[0] as Element);
    expect(screen.queryByRole("dialog", { name: "Wendari" })).toBeNull();
    press(document.body, "k", { ctrlKey: true });
    fireEvent.change(screen.getByPlaceholderText(/Jump to an app/), { target: { value: "Ask Wendari" } });
    fireEvent.click(screen.getByRole("option", { name: /^Ask Wendari/ }));
    expect(await screen.findByRole("dialog", { name: "Wendari" })).toBeTruthy();
  });

  it("the sync badge and the palette open the sync sheet; Open the logs goes to /logs", async () => {
    await workspace();
    fireEvent.click(screen.getByRole("button", { name: "Sending 2…" }));
    expect(await screen.findByRole("dialog", { name: "Sync" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Open the logs" }));
    expect(screen.queryByRole("dialog", { name: "Sync" })).toBeNull();
    expect(window.location.pathname).toBe("/logs");
    press(document.body, "k", { ctrlKey: true });
    fireEvent.change(screen.getByPlaceholderText(/Jump to an app/), { target: { value: "Sync now" } });
    fireEvent.click(screen.getByRole("option", { name: /^Sync now/ }));
    expect(await screen.findByRole("dialog", { name: "Sync" })).toBeTruthy();
  });

  it("Sign in again in the sheet of an ended session ends it and brings back the sign-in screen", async () => {
    removeFakeIpc();
    fake = installFakeIpc({
      answers: { session: sessionView({ auth_expired: true }), outbox_pending: [], legacy_inspect: null },
    });
    fake.handle("sign_out", () => {
      fake.answer("session", signedOut);
      return signedOut;
    });
    render(<DesktopShell />);
    fireEvent.click(await screen.findByRole("button", { name: "Sign in again" }));
    // the pages' kept lists of the ended session: they outlive a sign-in again
    provideAccountSource(accountSource);
    setWebToken("ended-token");
    writeCachedApiData("ended-token", "/invoices", [{ id: "i1" }]);
    const sheet = await screen.findByRole("dialog", { name: "Sync" });
    fireEvent.click(within(sheet).getByRole("button", { name: "Sign in again" }));
    expect(await screen.findByRole("heading", { name: "Welcome back" })).toBeTruthy();
    expect(fake.callsOf("sign_out")).toHaveLength(1);
    expect(getWebToken()).toBeNull();
    expect(readCachedApiData("ended-token", "/invoices")).toEqual([{ id: "i1" }]);
  });
});
