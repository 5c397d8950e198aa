// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { pageActions } from "../../shared/page-actions";
import { HAND_OFF_KEY } from "../../shared/hand-off";
import { installFakeIpc, removeFakeIpc, type FakeIpcControl } from "../../platform/fake-ipc";
import { SessionProvider } from "../../shared/session";
import { installWebSession } from "../../start/install-web-session";
import { DesktopFrame } from "./frame";
import { MenuProvider } from "./menus";
import { selectPrefsUser } from "./prefs-hook";
import { sessionView } from "./test-support";
import { Workspace } from "./workspace";
import { FeaturesProvider, OsProvider, type WorkspaceFeatures } from "./workspace-state";

let fake: FakeIpcControl;

beforeEach(() => {
  window.history.replaceState(null, "", "/light");
  window.localStorage.clear();
  selectPrefsUser("u1");
  installWebSession("http://127.0.0.1:9/v1", "tok-1");
  fake = installFakeIpc({ answers: { session: sessionView(), "shell:open": null } });
});

afterEach(() => {
  removeFakeIpc();
  document.body.innerHTML = "";
});

async function workspace(features: WorkspaceFeatures = {}) {
  render(
    <SessionProvider>
      <Workspace features={features} />
    </SessionProvider>,
  );
  await screen.findByRole("button", { name: "Kofi Stores" });
}

// The frame alone, in a host without the workspace's screens.
async function bareFrame() {
  render(
    <SessionProvider>
      <FeaturesProvider features={{}}>
        <OsProvider>
          <MenuProvider>
            <DesktopFrame path="/light" />
          </MenuProvider>
        </OsProvider>
      </FeaturesProvider>
    </SessionProvider>,
  );
  await screen.findByRole("button", { name: "Kofi Stores" });
}

// A key press on `target`; true when the frame marked it as its own.
function press(target: Element, key: string, mods: Partial<KeyboardEventInit> = {}): boolean {
  return !fireEvent.keyDown(target, { key, ...mods });
}

describe("frame keys", () => {
  it("G then S opens the till; the two keys are marked", async () => {
    await workspace();
    expect(press(document.body, "g")).toBe(true);
    expect(press(document.body, "s")).toBe(true);
    expect(window.location.pathname).toBe("/till");
    expect(screen.queryByRole("heading", { name: "Not on the desktop yet" })).toBeNull();
  });

  it("Shift J takes a screenshot in the empty scan box but types in a filled one or another field", async () => {
    const screenshot = vi.fn();
    await workspace({ screenshot });
    const scan = document.createElement("input");
    scan.setAttribute("data-till-scan", "");
    const other = document.createElement("input");
    document.body.append(scan, other);
    expect(press(scan, "J", { shiftKey: true })).toBe(true);
    scan.value = "12";
    expect(press(scan, "J", { shiftKey: true })).toBe(false);
    expect(press(other, "J", { shiftKey: true })).toBe(false);
    expect(screenshot).toHaveBeenCalledTimes(1);
  });

  it("a key for a screen the host lacks is left alone, and its menu entries are not offered", async () => {
    await bareFrame();
    expect(press(document.body, "J", { shiftKey: true })).toBe(false);
    expect(press(document.body, "l", { ctrlKey: true })).toBe(false);
    fireEvent.contextMenu(screen.getByRole("main"));
    const labels = within(screen.getByRole("menu", { name: "Home" }))
      .getAllByRole("menuitem")
      .map((b) => b.textContent ?? "");
    expect(labels.filter((l) => /^(Sync now|Take screenshot|Lock the screen)/.test(l))).toEqual([]);
  });

  it.each([
    ["k", { ctrlKey: true }, "Search"],
    ["/", {}, "Search"],
    ["?", { shiftKey: true }, "Shortcuts"],
    ["\\", {}, "All apps"],
    ["n", { ctrlKey: true }, "Start something"],
  ])("%s opens %s", async (key, mods, dialog) => {
    await workspace();
    expect(press(document.body, key, mods)).toBe(true);
    expect(screen.getByRole("dialog", { name: dialog })).toBeTruthy();
  });

  it("Ctrl B switches to the sidebar and the choice is kept for the user", async () => {
    await workspace();
    press(document.body, "b", { ctrlKey: true });
    expect(screen.getByRole("navigation", { name: "Apps" })).toBeTruthy();
    expect(JSON.parse(window.localStorage.getItem("vek.os.prefs:u1") ?? "{}").nav).toBe("sidebar");
  });
});

describe("palette", () => {
  it("offers Wendari only for three words, first, and runs an entry after closing", async () => {
    await workspace();
    press(document.body, "k", { ctrlKey: true });
    const input = screen.getByPlaceholderText(/Jump to an app/);
    fireEvent.change(input, { target: { value: "who owes" } });
    expect(screen.queryByText(/Tell Wendari/)).toBeNull();
    fireEvent.change(input, { target: { value: "  who owes me " } });
    const options = screen.getAllByRole("option");
    expect(options[0]?.textContent).toContain("Tell Wendari: “who owes me”");
    const asked = vi.fn();
    let stillOpen: boolean | null = null;
    const onAsk = (e: Event) => {
      stillOpen = screen.queryByRole("dialog", { name: "Search" }) !== null;
      asked(e);
    };
    window.addEventListener("vek:wendari-ask", onAsk);
    fireEvent.keyDown(input, { key: "Enter" });
    window.removeEventListener("vek:wendari-ask", onAsk);
    expect(asked).toHaveBeenCalledTimes(1);
    expect((asked.mock.calls[0]?.[0] as CustomEvent).detail).toEqual({ message: "who owes me" });
    expect(stillOpen).toBe(false);
  });

  it("arrows move the highlight without wrapping; Enter goes to the app", async () => {
    await workspace();
    press(document.body, "k", { ctrlKey: true });
    const input = screen.getByPlaceholderText(/Jump to an app/);
    fireEvent.change(input, { target: { value: "ledger" } });
    fireEvent.keyDown(input, { key: "ArrowUp" });
    expect(screen.getAllByRole("option")[0]?.getAttribute("aria-selected")).toBe("true");
    fireEvent.keyDown(input, { key: "Enter" });
    expect(window.location.pathname).toBe("/light/ledger");
    expect(screen.queryByRole("dialog", { name: "Search" })).toBeNull();
  });

  it("says so when nothing matches", async () => {
    await workspace();
    press(document.body, "/");
    fireEvent.change(screen.getByPlaceholderText(/Jump to an app/), { target: { value: "zzqx" } });
    expect(screen.getByText("Nothing matches “zzqx”.")).toBeTruthy();
  });
});

describe("start something", () => {
  it("V hands off and goes to a new invoice; Ctrl V does nothing", async () => {
    const raiseHandoff = vi.fn();
    await workspace({ raiseHandoff });
    press(document.body, "n", { ctrlKey: true });
    expect(press(document.body, "v", { ctrlKey: true })).toBe(false);
    expect(screen.getByRole("dialog", { name: "Start something" })).toBeTruthy();
    expect(press(document.body, "v")).toBe(true);
    expect(raiseHandoff).toHaveBeenCalledWith("/light/invoices?new=1");
    expect(window.location.pathname + window.location.search).toBe("/light/invoices?new=1");
    expect(screen.queryByRole("dialog", { name: "Start something" })).toBeNull();
  });

  it("without a workspace hand-off of its own, the page's hand-off is stored for the invoices page", async () => {
    window.sessionStorage.clear();
    await workspace();
    press(document.body, "n", { ctrlKey: true });
    press(document.body, "v");
    expect(JSON.parse(window.sessionStorage.getItem(HAND_OFF_KEY) ?? "{}").href).toBe("/light/invoices?new=1");
  });

  it("Ctrl N closes it again; other frame keys still work while it is open", async () => {
    await workspace();
    press(document.body, "n", { ctrlKey: true });
    expect(press(document.body, "k", { ctrlKey: true })).toBe(true);
    expect(screen.getByRole("dialog", { name: "Search" })).toBeTruthy();
    expect(press(document.body, "n", { ctrlKey: true })).toBe(true);
    expect(screen.queryByRole("dialog", { name: "Start something" })).toBeNull();
  });

  it("the New button toggles it and Escape closes it", async () => {
    await workspace();
    fireEvent.click(screen.getByRole("button", { name: "New" }));
    expect(screen.getByRole("dialog", { name: "Start something" })).toBeTruthy();
    press(document.body, "Escape");
    expect(screen.queryByRole("dialog", { name: "Start something" })).toBeNull();
  });
});

describe("link clicks", () => {
  it.each([
    ["/bills/3f2a9c10-77aa", "/light/bills/3f2a9c10-77aa", null],
    ["/bills/abc", "/light/bills", null],
    ["/light/nowhere", "/light/nowhere", null],
    ["/logs", "/logs", null],
    ["/people/3f2a9c10", "/light", "http://127.0.0.1:9/people/3f2a9c10"],
    ["/home?x=1", "/light", null],
    ["https://elsewhere.test/a", "/light", "https://elsewhere.test/a"],
  ])("%s", async (href, path, opened) => {
    await workspace();
    const a = document.createElement("a");
    a.href = href;
    a.textContent = "link";
    document.body.append(a);
    fireEvent.click(a);
    expect(window.location.pathname).toBe(path);
    expect(fake.callsOf("shell:open")).toEqual(opened ? [{ path: opened }] : []);
  });
});

describe("right-click", () => {
  it("the frame's menu names the current app and runs an entry", async () => {
    await workspace();
    fireEvent.contextMenu(screen.getByRole("main"));
    const menu = screen.getByRole("menu", { name: "Home" });
    const labels = within(menu).getAllByRole("menuitem").map((b) => b.textContent);
    expect(labels).toContain("All apps\\");
    expect(labels.some((l) => l?.startsWith("Sync now"))).toBe(true);
    fireEvent.click(within(menu).getByRole("menuitem", { name: /^Keyboard shortcuts/ }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(screen.getByRole("dialog", { name: "Shortcuts" })).toBeTruthy();
  });

  it("lists the page's actions first, disabled ones greyed, and runs them", async () => {
    window.sessionStorage.clear();
    const onClick = vi.fn();
    const stops = [
      pageActions.register("Export CSV", () => ({ label: "Export CSV", onClick })),
      pageActions.register("Ageing", () => ({ label: "Ageing", href: "/light/bills/ageing" })),
      pageActions.register("Print list", () => ({ label: "Print list", disabled: true, onClick })),
    ];
    try {
      await workspace();
      fireEvent.contextMenu(screen.getByRole("main"));
      let menu = screen.getByRole("menu", { name: "Home" });
      const labels = within(menu).getAllByRole("menuitem").map((b) => b.textContent);
      expect(labels.slice(0, 3)).toEqual(["Export CSV", "Ageing", "Print list"]);
      expect((within(menu).getByRole("menuitem", { name: "Print list" }) as HTMLButtonElement).disabled).toBe(true);
      fireEvent.click(within(menu).getByRole("menuitem", { name: "Export CSV" }));
      expect(onClick).toHaveBeenCalledTimes(1);
      fireEvent.contextMenu(screen.getByRole("main"));
      menu = screen.getByRole("menu", { name: "Home" });
      fireEvent.click(within(menu).getByRole("menuitem", { name: "Ageing" }));
      expect(window.location.pathname).toBe("/light/bills/ageing");
      expect(JSON.parse(window.sessionStorage.getItem(HAND_OFF_KEY) ?? "{}").href).toBe("/light/bills/ageing");
    } finally {
      stops.forEach((stop) => stop());
    }
  });

  it("a link of this window gets its app's menu; another site's link none", async () => {
    await workspace();
    const main = screen.getByRole("main");
    const own = document.createElement("a");
    own.href = "/light/invoices/7";
    own.textContent = "INV-7";
    const far = document.createElement("a");
    far.href = "https://elsewhere.test/";
    far.textContent = "Elsewhere";
    main.append(own, far);
    fireEvent.contextMenu(far);
    expect(screen.queryByRole("menu")).toBeNull();
    fireEvent.contextMenu(own);
    const menu = screen.getByRole("menu", { name: "Invoices" });
    expect(within(menu).getAllByRole("menuitem").map((b) => b.textContent)).toEqual([
      "Open",
      "Unpin from the dock",
      "Open on the web",
    ]);
  });
});

describe("dock", () => {
  function dockOrder(): string[] {
    const dock = screen.getByRole("navigation", { name: "Dock" });
    return [...dock.querySelectorAll("[data-dock-pin]")].map((b) => b.getAttribute("aria-label") ?? "");
  }

  it("dragging an app onto another puts it before that one, and the order is stored", async () => {
    await workspace();
    expect(dockOrder().slice(0, 3)).toEqual(["Till", "Today's brief", "Invoices"]);
    const reports = screen.getByRole("button", { name: "Reports" });
    const brief = screen.getByRole("button", { name: "Today's brief" });
    fireEvent.pointerDown(reports, { button: 0, clientX: 300, clientY: 700 });
    fireEvent.pointerMove(window, { clientX: 200, clientY: 700 });
    fireEvent.pointerUp(brief, { clientX: 100, clientY: 700 });
    expect(dockOrder().slice(0, 3)).toEqual(["Till", "Reports", "Today's brief"]);
    expect(JSON.parse(window.localStorage.getItem("vek.os.prefs:u1") ?? "{}").pins.slice(0, 3)).toEqual([
      "/till",
      "/light/reports",
      "/light/brief",
    ]);
  });

  it("the dock's own menu and an app's menu", async () => {
    await workspace();
    fireEvent.contextMenu(screen.getByRole("navigation", { name: "Dock" }));
    expect(within(screen.getByRole("menu", { name: "Dock" })).getAllByRole("menuitem").map((b) => b.textContent)).toEqual([
      "Hide the dock until I point at itCtrl Shift B",
      "Use the sidebar insteadCtrl B",
    ]);
    fireEvent.contextMenu(screen.getByRole("button", { name: "Till" }));
    const menu = screen.getByRole("menu", { name: "Till" });
    const left = within(menu).getByRole("menuitem", { name: "Move left" }) as HTMLButtonElement;
    expect(left.disabled).toBe(true);
    fireEvent.click(within(menu).getByRole("menuitem", { name: "Move right" }));
    expect(dockOrder().slice(0, 2)).toEqual(["Today's brief", "Till"]);
  });

  it("badges the till with what waits and Alt 1 opens the first pin", async () => {
    fake.answer("session", sessionView({ queue: { queued: 120, failed: 0, oldest_queued_at: null } }));
    await workspace();
    const till = screen.getByRole("button", { name: "Till" });
    expect(within(till).getByText("99+").getAttribute("title")).toBe("120 waiting to sync");
    expect(press(document.body, "1", { altKey: true, code: "Digit1" })).toBe(true);
    expect(window.location.pathname).toBe("/till");
  });
});

describe("bell", () => {
  it("polls the server's notifications and shows the unread count and the list", async () => {
    fake.serveHttp((req) =>
      req.url.endsWith("/notifications")
        ? {
            status: 200,
            headers: [["content-type", "application/json"]],
            body: JSON.stringify([
              { id: "n1", title: "Stock low", body: "Sugar", created_at: "2026-01-05T10:00:00Z", read_at: null },
              { id: "n2", title: "Paid", body: "INV-3", created_at: "2026-01-04T10:00:00Z", read_at: "2026-01-04T11:00:00Z" },
            ]),
          }
        : { status: 404, body: "{}" },
    );
    await workspace();
    const bell = screen.getByRole("button", { name: "Notifications" });
    // the count sits beside the button, so the button's name stays "Notifications"
    await waitFor(() => expect(within(bell.parentElement!).getByTitle("unread").textContent).toBe("1"));
    const sent = fake.http.find((r) => r.url.endsWith("/notifications"));
    expect(sent?.headers).toContainEqual(["Authorization", "Bearer tok-1"]);
    fireEvent.click(bell);
    const panel = screen.getByRole("dialog", { name: "Notifications" });
    expect(within(panel).getByText("Stock low")).toBeTruthy();
    expect(within(panel).getByText("5 Jan 2026, 10:00")).toBeTruthy();
    await act(async () => {});
  });
});

describe("launcher", () => {
  it("finds apps by name, group or detail, opens the first on Enter, and says when none", async () => {
    await workspace();
    press(document.body, "\\");
    const search = screen.getByRole("searchbox", { name: "Find an app" });
    fireEvent.change(search, { target: { value: "zzqx" } });
    expect(screen.getByText("No app called “zzqx”.")).toBeTruthy();
    fireEvent.change(search, { target: { value: "this computer" } });
    const launcher = screen.getByRole("dialog", { name: "All apps" });
    expect(within(launcher).getAllByRole("button").map((b) => b.lastElementChild?.textContent)).toEqual([
      "Till receipts",
      "Logs",
      "Desktop settings",
    ]);
    fireEvent.keyDown(search, { key: "Enter" });
    expect(window.location.pathname).toBe("/till/receipts");
    expect(screen.queryByRole("dialog", { name: "All apps" })).toBeNull();
    expect(screen.getByRole("heading", { name: "Till receipts" })).toBeTruthy();
  });

  it("EFRIS is an app only for a Ugandan business", async () => {
    fake.answer("session", sessionView({ business: { id: "b1", name: "Kofi Stores", base_currency: "KES", country_code: "KE", membership_role: "owner" } }));
    await workspace();
    press(document.body, "\\");
    fireEvent.change(screen.getByRole("searchbox", { name: "Find an app" }), { target: { value: "efris" } });
    expect(screen.getByText("No app called “efris”.")).toBeTruthy();
  });
});

describe("dock space and kiosk", () => {
  it("keeps room for the dock while it shows, none when hidden or gone", async () => {
    await workspace();
    const space = () => document.documentElement.style.getPropertyValue("--dock-space");
    expect(space()).toBe("92px");
    press(document.body, "b", { ctrlKey: true, shiftKey: true });
    expect(space()).toBe("0px");
    press(document.body, "b", { ctrlKey: true, shiftKey: true });
    expect(space()).toBe("92px");
    press(document.body, "b", { ctrlKey: true });
    expect(space()).toBe("0px");
  });

  it("kiosk mode goes full screen and starts on the till", async () => {
    window.localStorage.setItem("vek.kiosk", "1");
    await workspace();
    expect(fake.callsOf("window:set_fullscreen")).toEqual([{ label: "main", value: true }]);
    expect(window.location.pathname).toBe("/till");
  });
});

describe("notifications poll", () => {
  it("asks again every minute while a business is active", async () => {
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    try {
      fake.serveHttp(() => ({ status: 200, body: "[]" }));
      await workspace();
      const asked = () => fake.http.filter((r) => r.url === "http://127.0.0.1:9/v1/notifications").length;
      // vi.waitFor polls on real timers; Testing Library's would poll on the faked interval
      await vi.waitFor(() => expect(asked()).toBe(1));
      await act(async () => vi.advanceTimersByTime(60_000));
      await vi.waitFor(() => expect(asked()).toBe(2));
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("assistant and tour requests", () => {
  it("Ctrl Shift Space, the page event and the native shortcut open the assistant; both tour events start the tour", async () => {
    const openAssistant = vi.fn();
    const screenshotTour = vi.fn();
    await workspace({ openAssistant, screenshotTour });
    expect(press(document.body, " ", { ctrlKey: true, shiftKey: true, code: "Space" })).toBe(true);
    act(() => {
      window.dispatchEvent(new Event("vek:wendari-open"));
      fake.fire("vek:global-wendari");
    });
    expect(openAssistant).toHaveBeenCalledTimes(3);
    expect(screen.getByRole("button", { name: "Wendari" }).getAttribute("title")).toBe(
      "Wendari: ask, or say what happened (Ctrl Shift Space)",
    );
    act(() => {
      window.dispatchEvent(new Event("vek:run-screenshot-tour"));
      fake.fire("vek:screenshot-tour", { delay_ms: 500, copy_dir: null });
    });
    expect(screenshotTour.mock.calls).toEqual([[null], [{ delay_ms: 500, copy_dir: null }]]);
  });
});

describe("hidden dock", () => {
  it("shows over its edge strip at once and hides 350 ms after the pointer left", async () => {
    window.localStorage.setItem("vek.os.prefs:u1", JSON.stringify({ hideDock: true }));
    selectPrefsUser("u1");
    await workspace();
    const dock = screen.getByRole("navigation", { name: "Dock" });
    expect(dock.classList.contains("is-hidden")).toBe(true);
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      fireEvent.mouseEnter(document.querySelector(".vek-dock-edge") as Element);
      expect(dock.classList.contains("is-hidden")).toBe(false);
      expect(document.documentElement.style.getPropertyValue("--dock-space")).toBe("92px");
      fireEvent.mouseLeave(dock);
      act(() => vi.advanceTimersByTime(349));
      expect(dock.classList.contains("is-hidden")).toBe(false);
      act(() => vi.advanceTimersByTime(1));
      expect(dock.classList.contains("is-hidden")).toBe(true);
      expect(document.documentElement.style.getPropertyValue("--dock-space")).toBe("0px");
    } finally {
      vi.useRealTimers();
    }
  });
});
