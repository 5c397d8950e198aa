import { afterEach, describe, expect, it } from "vitest";

import { fakeIpcScript, type FakeCall } from "../src/platform/fake-ipc";
import { openInterface, type OpenedInterface } from "./support/harness";

// The main window's start with a fake bridge: the web session comes from
// `web_session`, the shims are installed, and the fake logs every call.
const started = {
  label: "main",
  answers: {
    web_session: { token: "tok-e2e", server_url: "http://127.0.0.1:9/v1/" },
    session: { signed_in: false, server_url: "http://127.0.0.1:9/v1", user: null, business: null, queue: { queued: 0, failed: 0, oldest_queued_at: null } },
    "shell:open": null,
  },
};

let opened: OpenedInterface | null = null;
afterEach(async () => {
  await opened?.close();
  opened = null;
});

async function open(config: object = started): Promise<OpenedInterface> {
  opened = await openInterface({ initScripts: [fakeIpcScript(config)] });
  await opened.page.getByRole("heading", { name: "Welcome back" }).waitFor();
  return opened;
}

function calls(o: OpenedInterface, cmd: string): Promise<FakeCall["args"][]> {
  return o.page.evaluate((c) => window.__VEK_FAKE__!.callsOf(c), cmd);
}

describe("window start in Chromium", () => {
  it.each([
    ["print", false, ["get_print_job"]],
    ["display", true, []],
  ])("the %s window never reads the web session; main stylesheet: %s", async (label, styled, commands) => {
    opened = await openInterface({ initScripts: [fakeIpcScript({ label, answers: started.answers })] });
    const o = opened;
    await o.page.locator("#root > *").first().waitFor({ state: "attached" });
    await expect.poll(() => o.page.evaluate(() => window.__VEK_FAKE__!.calls.map((c) => c.cmd))).toEqual(commands);
    const state = await o.page.evaluate(() => ({
      background: getComputedStyle(document.body).backgroundColor,
      base: (window as unknown as { __VEK_API_BASE__?: string }).__VEK_API_BASE__ ?? null,
      print: window.print.toString().includes("[native code]"),
    }));
    expect(state.base).toBeNull();
    expect(state.print).toBe(true);
    expect(state.background === "rgb(247, 243, 237)").toBe(styled);
    expect(o.errors).toEqual([]);
  });
});

describe("pop-up printing in Chromium", () => {
  it("three writes of one script turn make one preview, without scripts, printing itself", async () => {
    const o = await open({ ...started, answers: { ...started.answers, open_print_preview: null } });
    await o.page.evaluate(() => {
      const w = window.open("", "_blank", "width=800,height=600")!;
      w.document.write("<html><head><style>td{}</style></head>");
      w.document.write("<body><table><tr><td>INV-1</td></tr></table>");
      w.document.write("<script>window.print()</script></body></html>");
      w.document.close();
    });
    await expect.poll(() => calls(o, "open_print_preview")).toHaveLength(1);
    const [preview] = await calls(o, "open_print_preview");
    expect(preview).toMatchObject({ width: 800, height: 600, triggerPrint: true, preparing: false, route: "/" });
    expect(String(preview!.html)).not.toMatch(/<script/i);
    expect(String(preview!.html)).toContain("<style>td{}</style>");
    expect(String(preview!.html)).toContain("<td>INV-1</td>");
    expect(o.errors).toEqual([]);
  });
});

describe("downloads in Chromium", () => {
  // With automatic filing off the native side answers null and the user picks the place.
  it.each([
    ["filed automatically", { path: "/docs/sales.csv" }, []],
    ["filed where the user picks", null, [{ path: "/home/u/sales.csv", bytes: [...new TextEncoder().encode("a,b\n1,2")], activity: null }]],
  ])("a CSV whose object URL is revoked at once is %s with the right bytes", async (_name, filed, explicit) => {
    const o = await open({
      ...started,
      answers: { ...started.answers, filing_save_document: filed, "dialog:save": "/home/u/sales.csv", filing_write_explicit: { path: "/home/u/sales.csv" } },
    });
    await o.page.evaluate(() => {
      const url = URL.createObjectURL(new Blob(["a,b\n1,2"], { type: "text/csv;charset=utf-8" }));
      const a = document.createElement("a");
      a.href = url;
      a.download = "sales.csv";
      document.body.append(a);
      a.click();
      a.remove();
      URL.revokeObjectURL(url);
    });
    await expect.poll(() => calls(o, "filing_save_document")).toHaveLength(1);
    const [saved] = await calls(o, "filing_save_document");
    expect(saved).toEqual({
      bytes: [...new TextEncoder().encode("a,b\n1,2")],
      suggestedName: "sales.csv",
      defaultExt: "csv",
      activity: null,
      route: "/",
      title: null,
      force: false,
    });
    await expect.poll(() => calls(o, "filing_write_explicit")).toEqual(explicit);
    expect(o.errors).toEqual([]);
  });

  it("sends requests below the API base through the native transport and keeps no token in storage", async () => {
    const o = await open();
    await o.page.evaluate(() => {
      window.__VEK_FAKE__!.serveHttp(() => ({ status: 200, headers: [["Content-Type", "application/json"]], body: '{"ok":true}' }));
    });
    const answer = await o.page.evaluate(async () => {
      const res = await fetch("http://127.0.0.1:9/v1/auth/me", { headers: { Authorization: "Bearer tok-e2e" } });
      return { status: res.status, body: await res.json(), stored: JSON.stringify(localStorage) };
    });
    expect(answer.status).toBe(200);
    expect(answer.body).toEqual({ ok: true });
    expect(answer.stored).not.toContain("tok-e2e");
    const [sent] = await calls(o, "http:fetch");
    expect(sent).toMatchObject({ url: "http://127.0.0.1:9/v1/auth/me", method: "GET" });
  });

  it("opens an outside link clicked by script in a new window through the system", async () => {
    const o = await open();
    await o.page.evaluate(() => {
      const a = document.createElement("a");
      a.href = "https://other.example/help";
      a.target = "_blank";
      a.click();
    });
    await expect.poll(() => calls(o, "shell:open")).toEqual([{ path: "https://other.example/help" }]);
  });
});
