// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { apiRequest } from "../../api";
import { adoptCacheOwner } from "../../api/cache";
import { resetApiEnv } from "../../api/env";
import { freshPage } from "../../api/test-support";
import { getWebToken } from "../../api/web-token";
import { installFakeIpc, removeFakeIpc } from "../../platform/fake-ipc";
import { SessionProvider } from "../../shared/session";
import { installWebSession } from "../../start/install-web-session";
import { apiBase } from "../../start/web-session";
import { DesktopShell } from "./shell";
import { sessionView, signedOut } from "./test-support";
import { Workspace } from "./workspace";

beforeEach(() => {
  window.history.replaceState(null, "", "/light");
  window.localStorage.clear();
  installWebSession("http://127.0.0.1:9/v1", null);
});

afterEach(() => {
  removeFakeIpc();
});

function fill(label: string, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

describe("session gate", () => {
  it("shows nothing before the first answer, then the sign-in screen when signed out", async () => {
    const fake = installFakeIpc();
    let answer: ((v: unknown) => void) | null = null;
    fake.handle("session", () => new Promise((r) => (answer = r)));
    const { container } = render(<DesktopShell />);
    await waitFor(() => expect(answer).not.toBeNull());
    expect(container.textContent).toBe("");
    await act(async () => answer?.(signedOut));
    expect(await screen.findByRole("heading", { name: "Welcome back" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Connecting to 127.0.0.1:9/v1" })).toBeTruthy();
  });

  it("a failed session call shows the not-in-the-app card only", async () => {
    installFakeIpc({ errors: { session: "no bridge" } });
    render(<DesktopShell />);
    expect(await screen.findByRole("heading", { name: "Not in the app window" })).toBeTruthy();
    expect(screen.queryByLabelText("Email")).toBeNull();
  });

  it("follows the session event from sign-in to the workspace", async () => {
    const fake = installFakeIpc({ answers: { session: signedOut } });
    render(<DesktopShell />);
    await screen.findByRole("heading", { name: "Welcome back" });
    act(() => fake.fire("session", sessionView()));
    expect(await screen.findByRole("button", { name: "Kofi Stores" })).toBeTruthy();
  });
});

describe("sign-in screen", () => {
  it("a refused sign-in shows the native text and keeps every field", async () => {
    const fake = installFakeIpc({
      answers: { session: signedOut },
      errors: { sign_in: "That email and password don't match an account." },
    });
    render(<DesktopShell reload={() => {}} />);
    await screen.findByLabelText("Email");
    fill("Email", "ama@shop.test");
    fill("Password", "s3cret!");
    fireEvent.click(screen.getByRole("button", { name: /Connecting to/ }));
    fill("Server", "https://books.example.test/v1");
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    expect((await screen.findByRole("alert")).textContent).toBe("That email and password don't match an account.");
    expect((screen.getByLabelText("Email") as HTMLInputElement).value).toBe("ama@shop.test");
    expect((screen.getByLabelText("Password") as HTMLInputElement).value).toBe("s3cret!");
    expect((screen.getByLabelText("Server") as HTMLInputElement).value).toBe("https://books.example.test/v1");
    expect(fake.callsOf("sign_in")).toEqual([
      { email: "ama@shop.test", password: "s3cret!", serverUrl: "https://books.example.test/v1" },
    ]);
    expect(fake.callsOf("web_session")).toEqual([]);
    expect(getWebToken()).toBeNull();
    expect((screen.getByRole("button", { name: "Sign in" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it.each([
    // [server field, answered server, reloads, serverUrl sent]
    ["http://127.0.0.1:9/v1", "http://127.0.0.1:9/v1/", 0, "http://127.0.0.1:9/v1"],
    ["http://127.0.0.1:7/v1", "http://127.0.0.1:7/v1", 1, "http://127.0.0.1:7/v1"],
    ["", "http://127.0.0.1:9/v1", 0, null],
  ])("server field %j answered %j: %i reload(s)", async (server, answered, reloads, sent) => {
    const fake = installFakeIpc({
      answers: { session: signedOut, sign_in: sessionView(), web_session: { token: "tok-1", server_url: answered } },
    });
    const reload = vi.fn();
    render(<DesktopShell reload={reload} />);
    await screen.findByLabelText("Email");
    fill("Email", "ama@shop.test");
    fill("Password", "pw");
    fireEvent.click(screen.getByRole("button", { name: /Connecting to/ }));
    fill("Server", server);
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    await waitFor(() => expect(fake.callsOf("web_session")).toHaveLength(1));
    expect(fake.callsOf("sign_in")[0]?.serverUrl).toBe(sent);
    expect(getWebToken()).toBe("tok-1");
    expect(apiBase()).toBe(answered.replace(/\/$/, ""));
    if (reloads) {
      await waitFor(() => expect((screen.getByLabelText("Password") as HTMLInputElement).value).toBe(""));
    } else {
      expect(await screen.findByRole("button", { name: "Kofi Stores" })).toBeTruthy();
    }
    expect(reload).toHaveBeenCalledTimes(reloads);
  });
});

describe("title bar", () => {
  const hourAgo = new Date(Date.now() - 3600_000).toISOString();
  it.each([
    ["auth expired", { auth_expired: true, queue: { queued: 3, failed: 2, oldest_queued_at: null } }, "Sign in again", "3 waiting on this till", "danger"],
    ["refused", { queue: { queued: 1, failed: 2, oldest_queued_at: null } }, "2 need attention", "The server refused them", "danger"],
    ["offline", { last_sync_error: "no route", queue: { queued: 3, failed: 0, oldest_queued_at: hourAgo } }, "Offline · 3 queued", "Oldest waiting since 1 h ago", "warn"],
    ["sending", { queue: { queued: 4, failed: 0, oldest_queued_at: null } }, "Sending 4…", "Going up now", "warn"],
    ["synced", {}, "Online", "Synced just now", "ok"],
  ])("sync badge when %s", async (_name, patch, title, detail, tone) => {
    installFakeIpc({ answers: { session: sessionView(patch) } });
    render(<DesktopShell />);
    const el = await screen.findByText(title);
    const host = el.closest("[data-tone]") as HTMLElement;
    expect(host.getAttribute("data-tone")).toBe(tone);
    expect(host.getAttribute("title")).toBe(detail);
  });

  it("switching business: pause, switch, resume, close, then the two events", async () => {
    const log: string[] = [];
    const fake = installFakeIpc({ answers: { session: sessionView() } });
    let list: ((v: unknown) => void) | null = null;
    fake.handle("businesses", () => new Promise((r) => (list = r)));
    fake.handle("switch_business", (args) => {
      log.push(`switch_business ${String(args.businessId)}`);
      return sessionView({ business: { id: "b2", name: "Kofi Farm", base_currency: "KES", country_code: "KE", membership_role: "staff" } });
    });
    const events = (e: Event) => log.push(e.type);
    window.addEventListener("vek:workspace-changed", events);
    window.addEventListener("vek:refresh", events);
    const scannerLink = { pause: () => log.push("pause"), resume: () => log.push("resume") };
    render(
      <SessionProvider>
        <Workspace features={{ scannerLink }} />
      </SessionProvider>,
    );
    fireEvent.click(await screen.findByRole("button", { name: "Kofi Stores" }));
    const dialog = await screen.findByRole("dialog", { name: "Your businesses" });
    expect(within(dialog).getByText("Loading…")).toBeTruthy();
    await waitFor(() => expect(list).not.toBeNull());
    await act(async () =>
      list?.([
        { id: "b1", name: "Kofi Stores", base_currency: "UGX", membership_role: "owner" },
        { id: "b2", name: "Kofi Farm", base_currency: "KES", membership_role: null },
      ]),
    );
    expect(within(dialog).queryByText("Loading…")).toBeNull();
    expect(within(dialog).getByText("KES")).toBeTruthy();
    expect(within(dialog).getByText("UGX · owner")).toBeTruthy();
    expect(within(dialog).getByText("Active")).toBeTruthy();
    log.length = 0;
    fireEvent.click(within(dialog).getByText("Kofi Farm"));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Your businesses" })).toBeNull());
    expect(log).toEqual(["pause", "switch_business b2", "resume", "vek:workspace-changed", "vek:refresh"]);
    expect(screen.getByRole("button", { name: "Kofi Farm" })).toBeTruthy();
    window.removeEventListener("vek:workspace-changed", events);
    window.removeEventListener("vek:refresh", events);
  });

  it("what pages read right after a switch is kept offline for the business chosen, not the one left", async () => {
    const page = freshPage();
    const lists: Record<string, unknown[]> = { b1: [{ id: "inv-1", invoice_number: "INV-0001" }], b2: [{ id: "inv-9", invoice_number: "INV-0009" }] };
    let active = "b1";
    page.server.handler = (req) =>
      req.path.endsWith("/auth/me")
        ? { status: 200, json: { user: { id: "u1" }, active_business: { id: active } } }
        : req.path.endsWith("/invoices")
          ? { status: 200, json: lists[active] }
          : { status: 404, json: { detail: "Not found" } };
    installWebSession("http://127.0.0.1:9/v1", "tok-1");
    await apiRequest("/auth/me");
    await apiRequest("/invoices");

    const fake = installFakeIpc({ answers: { session: sessionView() } });
    fake.answer("businesses", [{ id: "b2", name: "Kofi Farm" }]);
    fake.handle("switch_business", () => {
      active = "b2";
      return sessionView({ business: { id: "b2", name: "Kofi Farm", base_currency: "KES", country_code: "KE", membership_role: "owner" } });
    });
    // The reloaded page's list answers before the new account does.
    const reloaded: Promise<unknown>[] = [];
    const reload = () => reloaded.push(apiRequest("/invoices"));
    window.addEventListener("vek:refresh", reload);
    try {
      render(
        <SessionProvider>
          <Workspace features={{}} />
        </SessionProvider>,
      );
      fireEvent.click(await screen.findByRole("button", { name: "Kofi Stores" }));
      fireEvent.click(await screen.findByText("Kofi Farm"));
      await waitFor(() => expect(reloaded).toHaveLength(1));
      expect(await reloaded[0]).toEqual(lists.b2);
      await apiRequest("/auth/me");

      page.online.value = false;
      await expect(apiRequest("/invoices")).resolves.toEqual(lists.b2);
      active = "b1";
      adoptCacheOwner("tok-1", "u1", "b1");
      await expect(apiRequest("/invoices")).resolves.toEqual(lists.b1);
    } finally {
      window.removeEventListener("vek:refresh", reload);
      resetApiEnv();
    }
  });

  it("a refused switch keeps the list open with the native text", async () => {
    const fake = installFakeIpc({ answers: { session: sessionView() } });
    fake.answer("businesses", [{ id: "b2", name: "Kofi Farm" }]);
    fake.fail("switch_business", "You are no longer a member of that business.");
    render(<DesktopShell />);
    fireEvent.click(await screen.findByRole("button", { name: "Kofi Stores" }));
    fireEvent.click(await screen.findByText("Kofi Farm"));
    const list = screen.getByRole("dialog", { name: "Your businesses" });
    expect((await within(list).findByRole("alert")).textContent).toBe("You are no longer a member of that business.");
    expect(screen.getByRole("button", { name: "Kofi Stores" })).toBeTruthy();
  });

  it.each([
    [2, "2 sales haven't reached the server yet. They stay safe on this computer and go up when you sign in again."],
    [1, "1 sale hasn't reached the server yet. They stay safe on this computer and go up when you sign in again."],
  ])("sign-out with %i queued shows the warning first", async (queued, warning) => {
    const fake = installFakeIpc({ answers: { session: sessionView({ queue: { queued, failed: 0, oldest_queued_at: null } }) } });
    fake.handle("sign_out", () => {
      fake.answer("session", signedOut);
      return signedOut;
    });
    installWebSession("http://127.0.0.1:9/v1", "tok-1");
    window.history.replaceState(null, "", "/light/money");
    render(<DesktopShell />);
    fireEvent.click(await screen.findByRole("button", { name: "Ama Kofi" }));
    const menu = screen.getByRole("dialog", { name: "Ama Kofi" });
    expect(within(menu).getByText("owner · 127.0.0.1:9/v1")).toBeTruthy();
    fireEvent.click(within(menu).getByRole("button", { name: "Sign out" }));
    expect(within(menu).getByRole("alert").textContent).toContain(warning);
    expect(fake.callsOf("sign_out")).toEqual([]);
    fireEvent.click(within(menu).getByRole("button", { name: "Sign out anyway" }));
    expect(await screen.findByRole("heading", { name: "Welcome back" })).toBeTruthy();
    expect(fake.callsOf("sign_out")).toHaveLength(1);
    expect(getWebToken()).toBeNull();
    // "/" is the home page.
    expect(window.location.pathname).toBe("/light");
  });

  it("sign-out with nothing queued goes at once", async () => {
    const fake = installFakeIpc({ answers: { session: sessionView() } });
    fake.handle("sign_out", () => {
      fake.answer("session", signedOut);
      return signedOut;
    });
    render(<DesktopShell />);
    fireEvent.click(await screen.findByRole("button", { name: "Ama Kofi" }));
    fireEvent.click(screen.getByRole("button", { name: "Sign out" }));
    expect(await screen.findByRole("heading", { name: "Welcome back" })).toBeTruthy();
  });
});
