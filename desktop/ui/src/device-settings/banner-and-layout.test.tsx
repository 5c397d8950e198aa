// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { LayoutSection } from "./layout-section";
import { UpdateBanner } from "./update-banner";
import { UpdateController, type FoundUpdate } from "./update-state";

describe("update banner", () => {
  it("shows a downloaded update until Later, and installs on restart", async () => {
    const log: string[] = [];
    const update: FoundUpdate = {
      version: "2.1.0",
      body: null,
      download: async () => {},
      install: async () => {
        log.push("install");
      },
    };
    const c = new UpdateController({ check: async () => update, relaunch: async () => void log.push("relaunch"), now: () => new Date() });
    render(<UpdateBanner controller={c} />);
    expect(screen.queryByRole("status")).toBeNull();
    await act(() => c.check(false));
    expect(screen.getByText("VEK Desktop 2.1.0")).toBeTruthy();
    expect(screen.getByText("Downloaded and checked. Restart when it suits you — nothing waiting to sync is lost.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Later" }));
    expect(screen.queryByRole("status", { name: "Update ready" })).toBeNull();

    const again = new UpdateController({ check: async () => update, relaunch: async () => void log.push("relaunch"), now: () => new Date() });
    render(<UpdateBanner controller={again} />);
    await act(() => again.check(true));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Restart to update" })));
    expect(log).toEqual(["install", "relaunch"]);
    expect(screen.getByText("Installing… the app will open again by itself.")).toBeTruthy();
  });
});

describe("layout section", () => {
  it("marks the mode in use and hides the panel of that mode", () => {
    const controls = { setNav: vi.fn(), setHideDock: vi.fn(), setHideSidebar: vi.fn() };
    render(<LayoutSection prefs={{ nav: "sidebar", hideDock: false, hideSidebar: false }} controls={controls} />);
    expect(screen.getByRole("button", { name: /Sidebar/ }).textContent).toContain("In use");
    expect(screen.getByRole("button", { name: /Dock/ }).textContent).not.toContain("In use");
    fireEvent.click(screen.getByRole("button", { name: /Dock/ }));
    expect(controls.setNav).toHaveBeenCalledWith("dock");
    const hide = screen.getByRole("checkbox", { name: /Hide the sidebar for full-screen work/ });
    expect(hide.parentElement?.textContent).toContain("at the left edge");
    fireEvent.click(hide);
    expect(controls.setHideSidebar).toHaveBeenCalledWith(true);
    expect(controls.setHideDock).not.toHaveBeenCalled();
  });
});

describe("kiosk at start", () => {
  it("goes full screen and onto the till from home only when kiosk is on", async () => {
    const { installFakeIpc } = await import("../platform/fake-ipc");
    const { applyKioskAtStart } = await import("./till-mode-section");
    const fake = installFakeIpc({ answers: { "window:set_fullscreen": null } });
    localStorage.removeItem("vek.kiosk");
    expect(applyKioskAtStart("/light")).toBeNull();
    expect(fake.callsOf("window:set_fullscreen")).toEqual([]);
    localStorage.setItem("vek.kiosk", "1");
    // The main window opens on the start document, so that is a home page too.
    expect(["/", "/index.html", "/light", "/light/money"].map(applyKioskAtStart)).toEqual([
      "/till",
      "/till",
      "/till",
      null,
    ]);
    expect(fake.callsOf("window:set_fullscreen")).toHaveLength(4);
    localStorage.setItem("vek.kiosk", "0");
    expect(applyKioskAtStart("/")).toBeNull();
    delete window.__VEK_FAKE__;
  });
});
