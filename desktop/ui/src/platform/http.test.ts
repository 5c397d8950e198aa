// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installFakeIpc, removeFakeIpc, type FakeIpcControl } from "./fake-ipc";
import { transportFetch } from "./http";

let fake: FakeIpcControl;

beforeEach(() => {
  fake = installFakeIpc();
});

afterEach(() => {
  removeFakeIpc();
});

describe("fetch through the native transport", () => {
  it("gives status, headers, final address and binary bytes intact across several reads", async () => {
    const bytes = Array.from({ length: 256 }, (_, i) => i);
    fake.serveHttp(() => ({
      status: 201,
      statusText: "Created",
      url: "http://127.0.0.1:9/v1/after",
      redirected: true,
      headers: [
        ["Content-Type", "application/pdf"],
        ["Content-Disposition", 'attachment; filename="a.pdf"'],
      ],
      chunks: [bytes.slice(0, 100), bytes.slice(100), []],
    }));
    const res = await transportFetch("http://127.0.0.1:9/v1/file");
    expect(res.status).toBe(201);
    expect(res.statusText).toBe("Created");
    expect(res.url).toBe("http://127.0.0.1:9/v1/after");
    expect(res.redirected).toBe(true);
    expect(res.headers.get("content-disposition")).toBe('attachment; filename="a.pdf"');
    expect([...new Uint8Array(await res.arrayBuffer())]).toEqual(bytes);
    expect(fake.callsOf("http:fetch_read_body")).toHaveLength(3);
  });

  it("sends method, headers and a JSON text body; a request object's body too", async () => {
    fake.serveHttp(() => ({ body: '{"ok":true}', headers: [["Content-Type", "application/json"]] }));
    const res = await transportFetch("http://127.0.0.1:9/v1/products", {
      method: "post",
      headers: { Authorization: "Bearer t", "Content-Type": "application/json" },
      body: '{"name":"Tea"}',
    });
    expect(await res.json()).toEqual({ ok: true });
    const req = new Request("http://127.0.0.1:9/v1/units", {
      method: "PUT",
      headers: { "Content-Type": "application/json" },
      body: '{"a":1}',
    });
    await transportFetch(req);
    expect(fake.callsOf("http:fetch")).toEqual([
      {
        url: "http://127.0.0.1:9/v1/products",
        method: "POST",
        headers: [
          ["Authorization", "Bearer t"],
          ["Content-Type", "application/json"],
        ],
        body: { type: "text", text: '{"name":"Tea"}' },
      },
      {
        url: "http://127.0.0.1:9/v1/units",
        method: "PUT",
        headers: [["content-type", "application/json"]],
        body: { type: "bytes", base64: btoa('{"a":1}') },
      },
    ]);
  });

  it("sends form data with files as parts", async () => {
    fake.serveHttp(() => ({ status: 200 }));
    const form = new FormData();
    form.append("share", "false");
    form.append("file", new File([new Uint8Array([1, 2, 3])], "a.png", { type: "image/png" }));
    await transportFetch("http://127.0.0.1:9/v1/documents", { method: "POST", body: form });
    expect(fake.callsOf("http:fetch")[0]!.body).toEqual({
      type: "form",
      parts: [
        { name: "share", value: "false" },
        { name: "file", file: { name: "a.png", type: "image/png", base64: btoa("\x01\x02\x03") } },
      ],
    });
  });

  it("fails as a network error with the transport's text", async () => {
    fake.fail("http:fetch", "url not allowed on the configured scope: https://evil.test/");
    const err = await transportFetch("https://evil.test/").catch((e: unknown) => e);
    expect(err).toBeInstanceOf(TypeError);
    expect((err as TypeError).message).toBe("url not allowed on the configured scope: https://evil.test/");
    fake.serveHttp(() => {
      throw "redirect refused: https://evil.test/ is outside the allowed addresses";
    });
    await expect(transportFetch("http://127.0.0.1:9/")).rejects.toThrow(/redirect refused/);
  });

  it("closes an answer without a body at once", async () => {
    fake.serveHttp(() => ({ status: 204 }));
    const res = await transportFetch("http://127.0.0.1:9/v1/x", { method: "DELETE" });
    expect(res.status).toBe(204);
    expect(res.body).toBeNull();
    await Promise.resolve();
    expect(fake.calls.map((c) => c.cmd)).toEqual(["http:fetch", "http:fetch_send", "http:fetch_cancel_body"]);
  });

  it("cancels the request when the page aborts while waiting for the answer", async () => {
    let release: () => void = () => {};
    fake.serveHttp(() => new Promise((r) => (release = () => r({ status: 200 }))));
    const abort = new AbortController();
    const pending = transportFetch("http://127.0.0.1:9/slow", { signal: abort.signal });
    await new Promise((r) => setTimeout(r, 0));
    abort.abort();
    release();
    await expect(pending).rejects.toMatchObject({ name: "AbortError" });
    expect(fake.callsOf("http:fetch_cancel")).toEqual([{ rid: 1 }]);
  });

  it("stops reading the body when the page cancels it", async () => {
    fake.serveHttp(() => ({ chunks: ["a", "b", "c"] }));
    const res = await transportFetch("http://127.0.0.1:9/long");
    const reader = res.body!.getReader();
    await reader.read();
    await reader.cancel();
    expect(fake.callsOf("http:fetch_cancel_body")).toEqual([{ rid: 1 }]);
  });
});
