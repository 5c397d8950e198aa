// @vitest-environment jsdom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, type FakeIpcControl } from "../platform/fake-ipc";
import { getWebToken } from "../api/web-token";
import { installWebSession } from "./install-web-session";
import { REVOKE_DELAY_MS } from "./shims";

let fake: FakeIpcControl;
const webviewRequests: string[] = [];
const revoked: string[] = [];
let urlCount = 0;

function today(): string {
  return new Date().toISOString().slice(0, 10);
}

beforeAll(() => {
  // jsdom has neither object URLs nor a fetch of its own; the stand-ins record
  // what reached the webview.
  URL.createObjectURL = () => `blob:${window.location.origin}/${++urlCount}`;
  URL.revokeObjectURL = (u: string) => {
    revoked.push(u);
  };
  window.fetch = async (input: RequestInfo | URL) => {
    webviewRequests.push(typeof input === "string" ? input : input instanceof URL ? input.href : input.url);
    return new Response("webview");
  };
  installFakeIpc();
  installWebSession("http://127.0.0.1:9/v1/", "tok-1");
});

beforeEach(() => {
  fake = installFakeIpc();
  fake.serveHttp(() => ({ body: "native" }));
  webviewRequests.length = 0;
  revoked.length = 0;
});

afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = "";
});

describe("web session", () => {
  it("sets the API base without its trailing slash, keeps the token in memory only", () => {
    localStorage.setItem("vek_web_access_token", "old");
    installWebSession("http://127.0.0.1:9/v1/", "tok-2");
    expect(window.__VEK_API_BASE__).toBe("http://127.0.0.1:9/v1");
    expect(window.process?.env.NEXT_PUBLIC_API_BASE_URL).toBe("http://127.0.0.1:9/v1");
    expect(getWebToken()).toBe("tok-2");
    expect(localStorage.getItem("vek_web_access_token")).toBeNull();
    installWebSession("http://127.0.0.1:9/v1", "");
    expect(getWebToken()).toBeNull();
  });
});

describe("request routing", () => {
  it("sends requests below the API base in force at call time through the native transport", async () => {
    expect(await (await fetch("http://127.0.0.1:9/v1/products")).text()).toBe("native");
    expect(await (await fetch(new Request("http://127.0.0.1:9/v1/units"))).text()).toBe("native");
    expect(await (await fetch(new URL("http://127.0.0.1:9/v1/me"))).text()).toBe("native");
    expect(await (await fetch("http://127.0.0.1:9/other")).text()).toBe("webview");
    installWebSession("http://127.0.0.1:8/v2", null);
    expect(await (await fetch("http://127.0.0.1:9/v1/products")).text()).toBe("webview");
    expect(await (await fetch("http://127.0.0.1:8/v2/products")).text()).toBe("native");
    installWebSession("", null);
    expect(await (await fetch("http://127.0.0.1:8/v2/products")).text()).toBe("webview");
    installWebSession("http://127.0.0.1:9/v1", null);
    expect(fake.http.map((r) => r.url)).toEqual([
      "http://127.0.0.1:9/v1/products",
      "http://127.0.0.1:9/v1/units",
      "http://127.0.0.1:9/v1/me",
      "http://127.0.0.1:8/v2/products",
    ]);
    expect(webviewRequests).toEqual(["http://127.0.0.1:9/other", "http://127.0.0.1:9/v1/products", "http://127.0.0.1:8/v2/products"]);
  });
});

function csvLink(download: string | null): { a: HTMLAnchorElement; url: string } {
  const url = URL.createObjectURL(new Blob(["a,b"], { type: "text/csv;charset=utf-8" }));
  const a = document.createElement("a");
  a.href = url;
  if (download !== null) a.setAttribute("download", download);
  return { a, url };
}

describe("downloads", () => {
  it("files a CSV whose object URL was revoked at once, and revokes it 30 s later", async () => {
    vi.useFakeTimers();
    fake.answer("filing_save_document", { path: "/docs/x.csv" });
    const { a, url } = csvLink("");
    a.click();
    URL.revokeObjectURL(url);
    await vi.waitFor(() => expect(fake.callsOf("filing_save_document")).toHaveLength(1));
    expect(fake.callsOf("filing_save_document")[0]).toEqual({
      bytes: [97, 44, 98],
      suggestedName: `document-${today()}.csv`,
      defaultExt: "csv",
      activity: null,
      route: "/",
      title: null,
      force: false,
    });
    expect(fake.callsOf("filing_open_path")).toEqual([]);
    expect(revoked).toEqual([]);
    vi.advanceTimersByTime(REVOKE_DELAY_MS);
    expect(revoked).toEqual([url]);
  });

  it("with filing off asks where to save, named after the download attribute; cancelling writes nothing", async () => {
    fake.answer("filing_save_document", null);
    fake.answer("dialog:save", null);
    csvLink("sales.csv").a.click();
    await vi.waitFor(() => expect(fake.callsOf("dialog:save")).toEqual([{ defaultPath: "sales.csv" }]));
    expect(fake.callsOf("filing_write_explicit")).toEqual([]);
    fake.answer("dialog:save", "/home/u/sales.csv");
    fake.answer("filing_write_explicit", { path: "/home/u/sales.csv" });
    csvLink("sales.csv").a.click();
    await vi.waitFor(() =>
      expect(fake.callsOf("filing_write_explicit")).toEqual([{ path: "/home/u/sales.csv", bytes: [97, 44, 98], activity: null }]),
    );
  });

  it("a user's click on a blob link without a download attribute files it and opens it", async () => {
    fake.answer("filing_save_document", { path: "/docs/report.csv" });
    fake.answer("filing_open_path", null);
    const { a } = csvLink(null);
    document.body.append(a);
    const ev = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0 });
    a.dispatchEvent(ev);
    expect(ev.defaultPrevented).toBe(true);
    await vi.waitFor(() => expect(fake.callsOf("filing_open_path")).toEqual([{ path: "/docs/report.csv", reveal: false }]));
    expect(fake.callsOf("filing_save_document")[0]!.force).toBe(true);
  });

  it("leaves ordinary links and other buttons to the webview", () => {
    const seen: boolean[] = [];
    const stop = (e: Event) => {
      seen.push(e.defaultPrevented);
      e.preventDefault();
    };
    const a = document.createElement("a");
    a.href = "/light/bills";
    const download = csvLink("x").a;
    document.body.append(a, download);
    a.addEventListener("click", stop);
    download.addEventListener("click", stop);
    download.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, button: 2 }));
    a.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, button: 0 }));
    expect(seen).toEqual([false, false]);
    expect(fake.calls).toEqual([]);
  });
});

describe("links opened by script", () => {
  it("opens outside links in the system when detached or aimed at a new window", async () => {
    fake.answer("shell:open", null);
    const blank = document.createElement("a");
    blank.href = "https://other.test/help";
    blank.target = "_blank";
    document.body.append(blank);
    blank.click();
    const mail = document.createElement("a");
    mail.href = "mailto:help@corvessa.com";
    mail.click();
    await vi.waitFor(() =>
      expect(fake.callsOf("shell:open")).toEqual([{ path: "https://other.test/help" }, { path: "mailto:help@corvessa.com" }]),
    );
  });

  it("performs the ordinary click for a same-window outside link", () => {
    const a = document.createElement("a");
    a.href = "https://other.test/";
    document.body.append(a);
    let clicked = 0;
    a.addEventListener("click", (e) => {
      clicked++;
      e.preventDefault();
    });
    a.click();
    expect(clicked).toBe(1);
    expect(fake.calls).toEqual([]);
  });
});

describe("pop-up windows", () => {
  it("sends three writes of one turn as one print preview without its scripts", async () => {
    fake.answer("open_print_preview", null);
    const w = window.open("", "_blank", "Width = 800,height=600")!;
    w.document.write("<html><head><style>b{}</style></head>");
    w.document.write("<body><table></table>");
    w.document.write("<script>window.print()</script></body></html>");
    w.document.close();
    await Promise.resolve();
    expect(fake.callsOf("open_print_preview")).toEqual([
      {
        html: "<html><head><style>b{}</style></head><body><table></table></body></html>",
        title: null,
        suggestedName: null,
        activity: null,
        route: "/",
        width: 800,
        height: 600,
        triggerPrint: true,
        preparing: false,
      },
    ]);
  });

  it("marks a placeholder as preparing, then sends the whole page again", async () => {
    fake.answer("open_print_preview", null);
    const w = window.open("about:blank")!;
    w.document.write("<p>Loading…</p>");
    await Promise.resolve();
    w.document.open();
    w.document.write("<style>p{}</style><p>Invoice INV-1</p>");
    w.document.title = "INV-1";
    await Promise.resolve();
    const sent = fake.callsOf("open_print_preview");
    expect(sent.map((c) => [c.preparing, c.triggerPrint, c.title, c.width])).toEqual([
      [true, false, null, null],
      [false, false, "INV-1", null],
    ]);
  });

  it("prints when asked, runs onload and listeners, and stays quiet once closed", async () => {
    fake.answer("open_print_preview", null);
    const w = window.open("", "print") as unknown as {
      document: { write(s: string): void; close(): void };
      onload: ((e: Event) => void) | null;
      addEventListener(t: string, l: unknown): void;
      print(): void;
      close(): void;
      closed: boolean;
    };
    const events: string[] = [];
    w.document.write("<table><tr><td>1</td></tr></table>");
    w.onload = (e) => events.push(`onload ${e.type}`);
    w.addEventListener("load", { handleEvent: (e: Event) => events.push(`listener ${e.type}`) });
    await Promise.resolve();
    await Promise.resolve();
    w.print();
    await Promise.resolve();
    expect(events).toEqual(["onload load"]);
    // The write, the late onload and the print request each send the page.
    expect(fake.callsOf("open_print_preview").map((c) => c.triggerPrint)).toEqual([false, false, true]);
    w.document.close();
    expect(events).toEqual(["onload load", "onload load", "listener load"]);
    w.close();
    expect(w.closed).toBe(true);
    await Promise.resolve();
    expect(fake.callsOf("open_print_preview")).toHaveLength(3);
  });

  it("opens paths on the site and outside addresses in the system", async () => {
    fake.answer("shell:open", null);
    window.open("/people/3f2a9c10");
    window.open("https://other.test/x", "_blank");
    const w = window.open("") as unknown as { location: { href: string } };
    w.location.href = "https://maps.test/q";
    await vi.waitFor(() =>
      expect(fake.callsOf("shell:open").map((c) => c.path)).toEqual([
        "http://127.0.0.1:9/people/3f2a9c10",
        "https://other.test/x",
        "https://maps.test/q",
      ]),
    );
    expect(w.location.href).toBe("https://maps.test/q");
  });

  it("prints the main window through the native side", async () => {
    fake.fail("print_webview", "no printer");
    window.print();
    await Promise.resolve();
    expect(fake.calls).toEqual([{ cmd: "print_webview", args: { label: "main" } }]);
  });
});
