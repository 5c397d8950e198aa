// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installFakeIpc, fakeIpcScript, removeFakeIpc, type FakeIpcControl } from "./fake-ipc";
import * as platform from "./index";

let fake: FakeIpcControl;

beforeEach(() => {
  fake = installFakeIpc({ label: "main" });
});

afterEach(() => {
  removeFakeIpc();
});

describe("commands", () => {
  it("rejects an unknown name with the native text and logs the exact arguments", async () => {
    await expect(platform.invoke("no_such", { a: 1, b: undefined })).rejects.toBe("Command no_such not found");
    expect(fake.calls).toEqual([{ cmd: "no_such", args: { a: 1 } }]);
  });

  it("answers, fails and hands handlers the arguments", async () => {
    fake.answer("session", { signed_in: false });
    fake.fail("sign_out", "You're signed out.");
    fake.handle("sale", (args) => ({ client_ref: args.clientRef }));
    expect(await platform.invoke("session")).toEqual({ signed_in: false });
    await expect(platform.invoke("sign_out")).rejects.toBe("You're signed out.");
    expect(await platform.invoke("sale", { clientRef: "dsk-1" })).toEqual({ client_ref: "dsk-1" });
  });

  it("rejects outside the shell", async () => {
    removeFakeIpc();
    expect(platform.isNative()).toBe(false);
    expect(platform.currentLabel()).toBeNull();
    await expect(platform.invoke("session")).rejects.toBe("the native bridge is not available");
  });

  it("sends each service call under its operation name and argument keys", async () => {
    const rows: [string, () => Promise<unknown>, string, Record<string, unknown>][] = [
      ["shell open", () => platform.openUrl("mailto:a@b.test"), "shell:open", { path: "mailto:a@b.test" }],
      ["version", () => platform.getVersion(), "app:version", {}],
      ["name", () => platform.getName(), "app:name", {}],
      ["identifier", () => platform.getIdentifier(), "app:identifier", {}],
      ["relaunch", () => platform.relaunch(), "process:restart", {}],
      ["autostart on", () => platform.autostart.enable(), "autostart:enable", {}],
      ["autostart off", () => platform.autostart.disable(), "autostart:disable", {}],
      ["autostart query", () => platform.autostart.isEnabled(), "autostart:is_enabled", {}],
      ["monitors", () => platform.availableMonitors(), "window:available_monitors", {}],
      ["primary monitor", () => platform.primaryMonitor(), "window:primary_monitor", {}],
      ["current monitor", () => platform.currentMonitor(), "window:current_monitor", {}],
      [
        "open dialog",
        () => platform.dialog.open({ directory: true, defaultPath: "/home/u", title: "Pick" }),
        "dialog:open",
        { directory: true, defaultPath: "/home/u", title: "Pick" },
      ],
      [
        "save dialog",
        () => platform.dialog.save({ defaultPath: "a.csv", filters: [{ name: "CSV", extensions: ["csv"] }] }),
        "dialog:save",
        { defaultPath: "a.csv", filters: [{ name: "CSV", extensions: ["csv"] }] },
      ],
      ["message", () => platform.dialog.message("Done", { kind: "info" }), "dialog:message", { message: "Done", kind: "info" }],
    ];
    for (const [what, call, cmd, args] of rows) {
      fake.clear();
      fake.answer(cmd, null);
      await call();
      expect(fake.calls, what).toEqual([{ cmd, args }]);
    }
  });
});

describe("events", () => {
  it("delivers fired events until unlistened, and once only once", async () => {
    const seen: unknown[] = [];
    const onceSeen: unknown[] = [];
    const stop = await platform.listen("session", (e) => seen.push(e.payload));
    await platform.once("session", (e) => onceSeen.push(e.payload));
    fake.fire("session", { n: 1 });
    fake.fire("session", { n: 2 });
    stop();
    fake.fire("session", { n: 3 });
    expect(seen).toEqual([{ n: 1 }, { n: 2 }]);
    expect(onceSeen).toEqual([{ n: 1 }]);
    expect(fake.listening("session")).toBe(0);
  });

  it("emits to all windows and to one window by label", async () => {
    const own: unknown[] = [];
    await platform.listen("display:state", (e) => own.push(e.payload));
    await platform.emitTo("display", "display:state", { lines: 2 });
    await platform.emit("display:state", { lines: 3 });
    expect(fake.emitted).toEqual([
      { target: "display", event: "display:state", payload: { lines: 2 } },
      { target: null, event: "display:state", payload: { lines: 3 } },
    ]);
    expect(own).toEqual([{ lines: 3 }]);
  });

  it("a subscription ended before it is confirmed never calls its handler", async () => {
    const seen: unknown[] = [];
    const stop = platform.subscribe("vek:file-saved", (p) => seen.push(p));
    stop();
    await Promise.resolve();
    await Promise.resolve();
    fake.fire("vek:file-saved", { path: "/x" });
    expect(seen).toEqual([]);
    expect(fake.listening("vek:file-saved")).toBe(0);
  });
});

describe("windows", () => {
  it("knows the current window by its label", () => {
    fake.label = "display";
    expect(platform.AppWindow.current().label).toBe("display");
    expect(platform.currentLabel()).toBe("display");
  });

  it("finds windows by label and acts on the one named", async () => {
    fake.answer("window:get_all_windows", ["main", "display"]);
    fake.answer("window:set_fullscreen", null);
    fake.answer("window:close", null);
    expect(await platform.AppWindow.getByLabel("print")).toBeNull();
    const display = await platform.AppWindow.getByLabel("display");
    await display!.setFullscreen(true);
    await display!.close();
    expect(fake.calls.slice(2)).toEqual([
      { cmd: "window:set_fullscreen", args: { label: "display", value: true } },
      { cmd: "window:close", args: { label: "display" } },
    ]);
  });

  it("creates a window with only the options given, and reports the native refusal", async () => {
    fake.answer("window:create", null);
    const w = await platform.AppWindow.create("display", {
      url: "/display",
      x: 1920,
      y: 0,
      decorations: false,
      fullscreen: true,
      width: undefined,
    });
    expect(w.label).toBe("display");
    expect(fake.callsOf("window:create")).toEqual([
      { label: "display", url: "/display", x: 1920, y: 0, decorations: false, fullscreen: true },
    ]);
    fake.fail("window:create", "a window with the label `display` already exists");
    await expect(platform.AppWindow.create("display")).rejects.toBe("a window with the label `display` already exists");
  });
});

describe("updater", () => {
  it("answers null when current, else an update whose download reports progress in order", async () => {
    fake.answer("updater:check", null);
    expect(await platform.updater.check()).toBeNull();
    fake.answer("updater:check", { version: "2.0.7", currentVersion: "2.0.6", date: null, body: "Fixes" });
    fake.handle("updater:download_and_install", () => {
      fake.fire("updater:progress", { event: "Started", data: { contentLength: 10 } });
      fake.fire("updater:progress", { event: "Progress", data: { chunkLength: 4 } });
      fake.fire("updater:progress", { event: "Progress", data: { chunkLength: 6 } });
      fake.fire("updater:progress", { event: "Finished" });
      return null;
    });
    const update = await platform.updater.check();
    expect(update?.version).toBe("2.0.7");
    expect(update?.body).toBe("Fixes");
    const events: platform.DownloadEvent[] = [];
    await update!.downloadAndInstall((e) => events.push(e));
    expect(events.map((e) => e.event)).toEqual(["Started", "Progress", "Progress", "Finished"]);
    expect(fake.listening("updater:progress")).toBe(0);
  });

  it("stops listening when the download fails and passes the text on", async () => {
    fake.answer("updater:check", { version: "2.0.7", currentVersion: "2.0.6", date: null, body: null });
    fake.fail("updater:download", "signature check failed: the update was signed with another key");
    const update = await platform.updater.check();
    await expect(update!.download(() => {})).rejects.toMatch(/signature/);
    expect(fake.listening("updater:progress")).toBe(0);
  });
});

describe("the fake as an init script", () => {
  it("installs the same fake from its script text", async () => {
    removeFakeIpc();
    window.eval(fakeIpcScript({ label: "print", answers: { get_print_job: { id: 1 } } }));
    expect(platform.currentLabel()).toBe("print");
    expect(await platform.invoke("get_print_job")).toEqual({ id: 1 });
    await expect(platform.invoke("nope")).rejects.toBe("Command nope not found");
    expect(window.__VEK_FAKE__!.calls.map((c) => c.cmd)).toEqual(["get_print_job", "nope"]);
  });
});

describe("links to new windows", () => {
  it("opens what the user clicks with target _blank in the system, and leaves the rest", async () => {
    platform.openNewWindowLinksWithSystem();
    fake.answer("shell:open", null);
    const seen: boolean[] = [];
    const outcome = (e: Event) => {
      seen.push(e.defaultPrevented);
      e.preventDefault();
    };
    document.addEventListener("click", outcome);
    const links = [
      ["https://corvessa.com/guide", "_blank"],
      ["tel:+256700000000", "_blank"],
      ["https://corvessa.com/guide", ""],
      ["ftp://files.test/x", "_blank"],
    ].map(([href, target]) => {
      const a = document.createElement("a");
      a.href = href!;
      a.target = target!;
      document.body.append(a);
      return a;
    });
    for (const a of links) a.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
    document.removeEventListener("click", outcome);
    expect(seen).toEqual([true, true, false, false]);
    await Promise.resolve();
    expect(fake.callsOf("shell:open")).toEqual([{ path: "https://corvessa.com/guide" }, { path: "tel:+256700000000" }]);
  });
});

describe("the fake's fixture", () => {
  it("answers from the page's fixture, overridden by its own answers", async () => {
    removeFakeIpc();
    (window as unknown as { __VEK_FIXTURE__: unknown }).__VEK_FIXTURE__ = { session: { signed_in: false }, app_info: { v: 1 } };
    installFakeIpc({ answers: { app_info: { v: 2 } } });
    expect(await platform.invoke("session")).toEqual({ signed_in: false });
    expect(await platform.invoke("app_info")).toEqual({ v: 2 });
    delete (window as unknown as { __VEK_FIXTURE__?: unknown }).__VEK_FIXTURE__;
  });
});
