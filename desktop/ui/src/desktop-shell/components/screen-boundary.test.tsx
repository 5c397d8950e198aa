// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { installFakeIpc, removeFakeIpc } from "../../platform/fake-ipc";
import { navigate } from "../../shared/router";
import { SessionProvider } from "../../shared/session";
import { installWebSession } from "../../start/install-web-session";
import { selectPrefsUser } from "./prefs-hook";
import { ScreenBoundary } from "./screen-boundary";
import { sessionView } from "./test-support";
import { Workspace } from "./workspace";

// Two screens that fail to draw while `faulty` says so.
const faulty = { logs: false, assistant: false };
vi.mock("../../sync-log/sync-log-page", () => ({
  SyncLogPage: () => {
    if (faulty.logs) throw new Error("Cannot read the log");
    return <h1>Logs</h1>;
  },
}));
vi.mock("../../assistant/assistant-panel", () => ({
  AssistantPanel: ({ open }: { open: boolean }) => {
    if (open && faulty.assistant) throw new Error("Bad answer");
    return open ? <div role="dialog" aria-label="Wendari" /> : null;
  },
}));

let logged: MockInstance<typeof console.error>;

beforeEach(() => {
  faulty.logs = false;
  faulty.assistant = false;
  logged = vi.spyOn(console, "error").mockImplementation(() => {});
  window.localStorage.clear();
  selectPrefsUser("u1");
  installWebSession("http://127.0.0.1:9/v1", "tok-1");
  installFakeIpc({
    answers: { session: sessionView(), outbox_pending: [], outbox_history: [], legacy_inspect: null, device_setting_get: null },
  });
});

afterEach(() => {
  removeFakeIpc();
  logged.mockRestore();
});

async function workspaceAt(path: string) {
  window.history.replaceState(null, "", path);
  render(
    <SessionProvider>
      <Workspace />
    </SessionProvider>,
  );
  await screen.findByRole("button", { name: "Kofi Stores" });
}

describe("screen boundaries", () => {
  it("a screen that fails to draw keeps the frame, and another path draws again", async () => {
    faulty.logs = true;
    await workspaceAt("/logs");
    expect(await screen.findByRole("heading", { name: "This screen hit a problem" })).toBeTruthy();
    expect(screen.getByText("Cannot read the log")).toBeTruthy();
    // The frame still answers: the palette opens over the fault.
    fireEvent.keyDown(document.body, { key: "k", ctrlKey: true });
    expect(screen.getByRole("dialog", { name: "Search" })).toBeTruthy();
    fireEvent.keyDown(document.body, { key: "Escape" });

    faulty.logs = false;
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(screen.getByRole("heading", { name: "Logs" })).toBeTruthy();

    faulty.logs = true;
    act(() => navigate("/light/nowhere"));
    act(() => navigate("/logs"));
    expect(await screen.findByRole("heading", { name: "This screen hit a problem" })).toBeTruthy();
    act(() => navigate("/light/nowhere"));
    expect(await screen.findByRole("heading", { name: "Not on the desktop yet" })).toBeTruthy();
    expect(screen.queryByRole("heading", { name: "This screen hit a problem" })).toBeNull();
  });

  it("a failing assistant panel closes back to the screen under it", async () => {
    faulty.assistant = true;
    await workspaceAt("/logs");
    fireEvent.keyDown(document.body, { key: " ", ctrlKey: true, shiftKey: true, code: "Space" });
    expect(await screen.findByText("Bad answer")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Logs" })).toBeTruthy();
    const fault = within(screen.getByRole("alert", { name: "This screen hit a problem" }));
    fireEvent.click(fault.getByRole("button", { name: "Close" }));
    expect(screen.queryByText("Bad answer")).toBeNull();
    faulty.assistant = false;
    fireEvent.keyDown(document.body, { key: " ", ctrlKey: true, shiftKey: true, code: "Space" });
    expect(await screen.findByRole("dialog", { name: "Wendari" })).toBeTruthy();
  });

  it("an overlay's boundary offers Close, and a new reset key clears the fault", () => {
    let fail = true;
    function Fragile() {
      if (fail) throw new Error("broken overlay");
      return <p>fine</p>;
    }
    const closed = vi.fn();
    const { rerender } = render(
      <>
        <ScreenBoundary name="x" resetKey={1} onClose={closed}>
          <Fragile />
        </ScreenBoundary>
        <p>till</p>
      </>,
    );
    expect(screen.getByText("broken overlay")).toBeTruthy();
    expect(screen.getByText("till")).toBeTruthy();
    expect(logged.mock.calls.some((c) => c[0] === "screen crashed:" && c[1] === "x")).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(closed).toHaveBeenCalledTimes(1);
    fail = true;
    rerender(
      <ScreenBoundary name="x" resetKey={1} onClose={closed}>
        <Fragile />
      </ScreenBoundary>,
    );
    expect(screen.getByText("broken overlay")).toBeTruthy();
    fail = false;
    rerender(
      <ScreenBoundary name="x" resetKey={2} onClose={closed}>
        <Fragile />
      </ScreenBoundary>,
    );
    expect(screen.getByText("fine")).toBeTruthy();
  });
});
