import { afterEach, describe, expect, it } from "vitest";

import { fakeIpcScript } from "../src/platform/fake-ipc";
import { signedInSession } from "../src/shared/test-session";
import type { SessionView } from "../src/start/native-types";
import { axeViolations, expectNoViolations } from "./support/axe";
import { openInterface, type OpenedInterface } from "./support/harness";

// The main window's shell in Chromium with a fake bridge: the session gate, the
// sign-in screen, the title bar's badge, business switcher and user menu.

const SERVER = "http://127.0.0.1:9/v1";

function view(patch: Partial<SessionView> = {}): SessionView {
  return signedInSession({
    server_url: SERVER,
    user: { id: "u1", email: "ama@shop.test", display_name: "Ama Kofi" },
    business: { id: "b1", name: "Kofi Stores", base_currency: "UGX", country_code: "UG", membership_role: "owner" },
    last_sync_at: new Date().toISOString(),
    ...patch,
  });
}

const signedOut = view({ signed_in: false, user: null, business: null });

// Counts page loads across reloads, and records the window events the shell fires.
const RECORDER = `
  sessionStorage.setItem("loads", String(Number(sessionStorage.getItem("loads") || "0") + 1));
  window.__events = [];
  for (const name of ["vek:workspace-changed", "vek:refresh"]) {
    window.addEventListener(name, () => window.__events.push(name));
  }
`;

let opened: OpenedInterface | null = null;
afterEach(async () => {
  await opened?.close();
  opened = null;
});

async function open(answers: Record<string, unknown>, extra: string[] = [], errors: Record<string, string> = {}) {
  opened = await openInterface({
    path: "/light",
    initScripts: [
      fakeIpcScript({ answers: { web_session: { token: "tok-0", server_url: SERVER }, "shell:open": null, ...answers }, errors }),
      RECORDER,
      ...extra,
    ],
  });
  return opened;
}

function cmds(o: OpenedInterface): Promise<string[]> {
  return o.page.evaluate(() => window.__VEK_FAKE__!.calls.map((c) => c.cmd));
}

describe("session gate and sign-in", () => {
  it("signed out shows the sign-in screen with the server in use", async () => {
    const o = await open({ session: signedOut });
    await o.page.getByRole("heading", { name: "Welcome back" }).waitFor();
    await o.page.getByRole("button", { name: "Connecting to 127.0.0.1:9/v1" }).waitFor();
    expect(o.errors).toEqual([]);
    expectNoViolations(await axeViolations(o.page), expect);
  });

  it("a refused sign-in shows the native text and keeps the fields", async () => {
    const o = await open({ session: signedOut }, [], { sign_in: "That email and password don't match an account." });
    const p = o.page;
    await p.getByLabel("Email").fill("ama@shop.test");
    await p.getByLabel("Password").fill("s3cret!");
    await p.getByRole("button", { name: "Sign in" }).click();
    await p.getByRole("alert").getByText("That email and password don't match an account.").waitFor();
    expect(await p.getByLabel("Email").inputValue()).toBe("ama@shop.test");
    expect(await p.getByLabel("Password").inputValue()).toBe("s3cret!");
    expect((await cmds(o)).filter((c) => c === "web_session")).toHaveLength(1);
  });

  it.each([
    ["another server reloads the page exactly once", "http://127.0.0.1:7/v1", 2],
    ["the same server hands over without a reload", `${SERVER}/`, 1],
  ])("%s", async (_name, answered, loads) => {
    // web_session answers the start-up server until sign_in has run.
    const afterSignIn = `
      (() => {
        const f = window.__VEK_FAKE__;
        let signedIn = false;
        f.handle("sign_in", () => { signedIn = true; return ${JSON.stringify(view())}; });
        f.handle("web_session", () => signedIn
          ? { token: "tok-1", server_url: ${JSON.stringify(answered)} }
          : { token: null, server_url: ${JSON.stringify(SERVER)} });
      })();
    `;
    const o = await open({ session: signedOut }, [afterSignIn]);
    const p = o.page;
    await p.getByLabel("Email").fill("ama@shop.test");
    await p.getByLabel("Password").fill("pw");
    await p.getByRole("button", { name: "Sign in" }).click();
    if (loads === 1) {
      await p.getByRole("button", { name: "Kofi Stores" }).waitFor();
    } else {
      // Only the page that signed in reloads; once the new page shows its sign-in
      // screen, no further load can follow.
      await p.waitForFunction(() => sessionStorage.getItem("loads") === "2");
      await p.getByRole("heading", { name: "Welcome back" }).waitFor();
    }
    expect(await p.evaluate(() => sessionStorage.getItem("loads"))).toBe(String(loads));
  });
});

describe("title bar", () => {
  it.each([
    ["auth expired", { auth_expired: true, queue: { queued: 3, failed: 1, oldest_queued_at: null } }, "Sign in again"],
    ["refused", { queue: { queued: 0, failed: 2, oldest_queued_at: null } }, "2 need attention"],
    ["offline", { last_sync_error: "no route to host", queue: { queued: 3, failed: 0, oldest_queued_at: null } }, "Offline · 3 queued"],
    ["sending", { queue: { queued: 4, failed: 0, oldest_queued_at: null } }, "Sending 4…"],
    ["synced", {}, "Online"],
  ])("the sync badge for a session that is %s", async (_name, patch, title) => {
    const o = await open({ session: view(patch) });
    await o.page.getByText(title, { exact: true }).waitFor();
    expect(o.errors).toEqual([]);
  });

  it("switching business: businesses, then switch_business, then the refresh events", async () => {
    const farm = view({ business: { id: "b2", name: "Kofi Farm", base_currency: "KES", country_code: "KE", membership_role: "staff" } });
    const o = await open({
      session: view(),
      businesses: [
        { id: "b1", name: "Kofi Stores", base_currency: "UGX", membership_role: "owner" },
        { id: "b2", name: "Kofi Farm", base_currency: "KES", membership_role: "staff" },
      ],
      switch_business: farm,
    });
    const p = o.page;
    await p.getByRole("button", { name: "Kofi Stores" }).click();
    const list = p.getByRole("dialog", { name: "Your businesses" });
    await list.getByText("KES · staff").waitFor();
    await list.getByText("Kofi Farm").click();
    await p.getByRole("button", { name: "Kofi Farm" }).waitFor();
    const calls = (await cmds(o)).filter((c) => c === "businesses" || c === "switch_business");
    expect(calls).toEqual(["businesses", "switch_business"]);
    expect(await p.evaluate(() => window.__VEK_FAKE__!.callsOf("switch_business"))).toEqual([{ businessId: "b2" }]);
    expect(await p.evaluate(() => (window as unknown as { __events: string[] }).__events)).toEqual([
      "vek:workspace-changed",
      "vek:refresh",
    ]);
  });

  it("sign-out with two queued sales warns first and signs out only after Sign out anyway", async () => {
    const signOut = `
      (() => {
        const f = window.__VEK_FAKE__;
        f.handle("sign_out", () => { f.answer("session", ${JSON.stringify(signedOut)}); return ${JSON.stringify(signedOut)}; });
      })();
    `;
    const o = await open({ session: view({ queue: { queued: 2, failed: 0, oldest_queued_at: null } }) }, [signOut]);
    const p = o.page;
    await p.getByRole("button", { name: "Ama Kofi" }).click();
    await p.getByRole("button", { name: "Sign out", exact: true }).click();
    await p
      .getByText("2 sales haven't reached the server yet. They stay safe on this computer and go up when you sign in again.")
      .waitFor();
    expect(await cmds(o)).not.toContain("sign_out");
    await p.getByRole("button", { name: "Sign out anyway" }).click();
    await p.getByRole("heading", { name: "Welcome back" }).waitFor();
    expect((await cmds(o)).filter((c) => c === "sign_out")).toHaveLength(1);
  });
});
