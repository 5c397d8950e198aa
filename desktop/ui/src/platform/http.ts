// fetch() through the native HTTP transport: the request is prepared, sent, and
// its body streamed back piece by piece, so the page gets an ordinary Response.
import { bytesToBase64, base64ToBytes } from "./base64";
import { invoke } from "./ipc";

type FormPart = { name: string; value: string } | { name: string; file: { name: string; type?: string; base64: string } };

export type TransportBody =
  | null
  | { type: "text"; text: string }
  | { type: "bytes"; base64: string }
  | { type: "form"; parts: FormPart[] };

export interface TransportRequest {
  url: string;
  method: string;
  headers: [string, string][];
  body: TransportBody;
  connectTimeout?: number;
  timeout?: number;
}

interface ResponseHead {
  status: number;
  statusText: string;
  url: string;
  redirected: boolean;
  headers: [string, string][];
}

interface BodyPiece {
  data: string;
  done: boolean;
}

// Time-outs of the transport itself, beside the page's own AbortSignal.
export interface TransportOptions {
  connectTimeout?: number;
  timeout?: number;
}

const NULL_BODY_STATUS = new Set([101, 103, 204, 205, 304]);

function isBlob(v: unknown): v is Blob {
  return typeof Blob !== "undefined" && v instanceof Blob;
}

function isRequest(v: unknown): v is Request {
  return typeof Request !== "undefined" && v instanceof Request;
}

async function blobBytes(blob: Blob): Promise<Uint8Array> {
  return new Uint8Array(await blob.arrayBuffer());
}

async function streamBytes(stream: ReadableStream<Uint8Array>): Promise<Uint8Array> {
  const reader = stream.getReader();
  const chunks: Uint8Array[] = [];
  let total = 0;
  for (;;) {
    const { value, done } = await reader.read();
    if (done) break;
    chunks.push(value);
    total += value.length;
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.length;
  }
  return out;
}

function hasHeader(headers: [string, string][], name: string): boolean {
  const lower = name.toLowerCase();
  return headers.some(([n]) => n.toLowerCase() === lower);
}

// Converts what fetch() accepts as a body into the transport's body, adding the
// content type fetch() would have added.
async function transportBody(body: unknown, headers: [string, string][]): Promise<TransportBody> {
  if (body === undefined || body === null) return null;
  if (typeof body === "string") {
    if (!hasHeader(headers, "content-type")) headers.push(["Content-Type", "text/plain;charset=UTF-8"]);
    return { type: "text", text: body };
  }
  if (body instanceof URLSearchParams) {
    if (!hasHeader(headers, "content-type")) {
      headers.push(["Content-Type", "application/x-www-form-urlencoded;charset=UTF-8"]);
    }
    return { type: "text", text: body.toString() };
  }
  if (typeof FormData !== "undefined" && body instanceof FormData) {
    const parts: FormPart[] = [];
    for (const [name, value] of body.entries()) {
      if (typeof value === "string") {
        parts.push({ name, value });
      } else {
        const file: { name: string; type?: string; base64: string } = {
          name: value.name,
          base64: bytesToBase64(await blobBytes(value)),
        };
        if (value.type) file.type = value.type;
        parts.push({ name, file });
      }
    }
    return { type: "form", parts };
  }
  if (isBlob(body)) {
    if (body.type && !hasHeader(headers, "content-type")) headers.push(["Content-Type", body.type]);
    return { type: "bytes", base64: bytesToBase64(await blobBytes(body)) };
  }
  if (body instanceof ArrayBuffer) return { type: "bytes", base64: bytesToBase64(new Uint8Array(body)) };
  if (ArrayBuffer.isView(body)) {
    return { type: "bytes", base64: bytesToBase64(new Uint8Array(body.buffer, body.byteOffset, body.byteLength)) };
  }
  if (typeof ReadableStream !== "undefined" && body instanceof ReadableStream) {
    return { type: "bytes", base64: bytesToBase64(await streamBytes(body as ReadableStream<Uint8Array>)) };
  }
  return { type: "text", text: String(body) };
}

function headerPairs(init: HeadersInit | undefined): [string, string][] {
  if (!init) return [];
  const out: [string, string][] = [];
  if (typeof Headers !== "undefined" && init instanceof Headers) {
    init.forEach((value, name) => out.push([name, value]));
  } else if (Array.isArray(init)) {
    for (const pair of init) out.push([String(pair[0]), String(pair[1])]);
  } else {
    for (const [name, value] of Object.entries(init)) out.push([name, String(value)]);
  }
  return out;
}

function absoluteUrl(input: string | URL): string {
  const base = typeof location !== "undefined" ? location.href : undefined;
  return new URL(String(input), base).href;
}

// The transport's request for what fetch() was given.
export async function toTransportRequest(input: RequestInfo | URL, init: RequestInit = {}): Promise<TransportRequest> {
  let url: string;
  let method = "GET";
  let headers: [string, string][] = [];
  let body: unknown = undefined;
  if (isRequest(input)) {
    url = input.url;
    method = input.method;
    headers = headerPairs(input.headers);
    if (init.body === undefined && method !== "GET" && method !== "HEAD" && input.body !== null) {
      body = new Uint8Array(await input.clone().arrayBuffer());
      const type = input.headers.get("content-type");
      if (type && !hasHeader(headers, "content-type")) headers.push(["Content-Type", type]);
    }
  } else {
    url = absoluteUrl(input);
  }
  if (init.method) method = init.method.toUpperCase();
  if (init.headers) headers = headerPairs(init.headers);
  if (init.body !== undefined) body = init.body;
  const pairs = [...headers];
  const tbody = await transportBody(body, pairs);
  return { url, method, headers: pairs, body: tbody };
}

function abortError(): Error {
  return typeof DOMException !== "undefined"
    ? new DOMException("The operation was aborted.", "AbortError")
    : Object.assign(new Error("The operation was aborted."), { name: "AbortError" });
}

function networkError(e: unknown): TypeError {
  return new TypeError(typeof e === "string" ? e : e instanceof Error ? e.message : "network error");
}

function bodyStream(rid: number, signal: AbortSignal | null | undefined): ReadableStream<Uint8Array> {
  let finished = false;
  const onAbort = () => {
    if (finished) return;
    finished = true;
    void invoke("http:fetch_cancel_body", { rid }).catch(() => {});
  };
  return new ReadableStream<Uint8Array>({
    start(controller) {
      signal?.addEventListener("abort", () => {
        if (finished) return;
        onAbort();
        controller.error(abortError());
      });
    },
    async pull(controller) {
      if (finished) return;
      let piece: BodyPiece;
      try {
        piece = await invoke<BodyPiece>("http:fetch_read_body", { rid });
      } catch (e) {
        finished = true;
        controller.error(networkError(e));
        return;
      }
      if (finished) return;
      if (piece.data) controller.enqueue(base64ToBytes(piece.data));
      if (piece.done) {
        finished = true;
        controller.close();
      }
    },
    cancel() {
      onAbort();
    },
  });
}

// A fetch() whose request goes through the native HTTP transport. Refusals and
// transport failures reject with a TypeError carrying the native text, as a
// network error would; an aborted signal rejects with an AbortError.
export async function transportFetch(
  input: RequestInfo | URL,
  init: RequestInit = {},
  options: TransportOptions = {},
): Promise<Response> {
  const signal = init.signal ?? (isRequest(input) ? input.signal : undefined);
  if (signal?.aborted) throw abortError();
  const request = await toTransportRequest(input, init);
  const args: Record<string, unknown> = { ...request };
  if (options.connectTimeout !== undefined) args.connectTimeout = options.connectTimeout;
  if (options.timeout !== undefined) args.timeout = options.timeout;
  let rid: number;
  try {
    rid = (await invoke<{ rid: number }>("http:fetch", args)).rid;
  } catch (e) {
    throw networkError(e);
  }
  let aborted = false;
  const cancel = () => {
    aborted = true;
    void invoke("http:fetch_cancel", { rid }).catch(() => {});
  };
  if (signal?.aborted) {
    cancel();
    throw abortError();
  }
  signal?.addEventListener("abort", cancel, { once: true });
  let head: ResponseHead;
  try {
    head = await invoke<ResponseHead>("http:fetch_send", { rid });
  } catch (e) {
    if (aborted) throw abortError();
    throw networkError(e);
  } finally {
    signal?.removeEventListener("abort", cancel);
  }
  if (aborted) throw abortError();
  const headers = new Headers();
  for (const [name, value] of head.headers) {
    try {
      headers.append(name, value);
    } catch {
      // A header the page's Headers refuses (a forbidden name) is left out.
    }
  }
  let body: ReadableStream<Uint8Array> | null;
  if (NULL_BODY_STATUS.has(head.status) || request.method === "HEAD") {
    void invoke("http:fetch_cancel_body", { rid }).catch(() => {});
    body = null;
  } else {
    body = bodyStream(rid, signal);
  }
  const response = new Response(body, { status: head.status, statusText: head.statusText, headers });
  Object.defineProperty(response, "url", { value: head.url });
  Object.defineProperty(response, "redirected", { value: head.redirected });
  return response;
}
