// A stand-in for the shell's bridge object, for page tests in jsdom and in a
// real browser. `installFakeIpc` refers to nothing outside its own body, so it
// can also be handed to Playwright's `page.addInitScript(installFakeIpc, config)`
// or turned into a script text with `fakeIpcScript`.

export interface FakeCall {
  cmd: string;
  args: Record<string, unknown>;
}

export interface FakeEmit {
  target: string | null;
  event: string;
  payload: unknown;
}

// What the native HTTP transport answers a request with.
export interface FakeHttpAnswer {
  status?: number;
  statusText?: string;
  url?: string;
  redirected?: boolean;
  headers?: [string, string][];
  // Text, or bytes as an array of numbers; `chunks` splits the body into reads.
  body?: string | number[];
  chunks?: (string | number[])[];
}

export interface FakeHttpRequest {
  rid: number;
  url: string;
  method: string;
  headers: [string, string][];
  body: unknown;
}

export type FakeHandler = (args: Record<string, unknown>, call: FakeCall) => unknown;

export interface FakeIpcConfig {
  label?: string;
  // Fixed answers by command or "service:operation".
  answers?: Record<string, unknown>;
  // Fixed rejection texts by command.
  errors?: Record<string, string>;
}

export interface FakeIpcControl {
  label: string;
  readonly calls: FakeCall[];
  readonly emitted: FakeEmit[];
  readonly http: FakeHttpRequest[];
  handle(cmd: string, fn: FakeHandler): void;
  answer(cmd: string, value: unknown): void;
  fail(cmd: string, text: string): void;
  forget(cmd: string): void;
  // Answers `http:fetch` and its follow-up operations with what `fn` returns;
  // a thrown text rejects the send as the transport would.
  serveHttp(fn: (req: FakeHttpRequest) => FakeHttpAnswer | Promise<FakeHttpAnswer>): void;
  // Delivers an event to this page's listeners, as the native side would.
  fire(event: string, payload?: unknown): void;
  listening(event: string): number;
  callsOf(cmd: string): Record<string, unknown>[];
  clear(): void;
}

declare global {
  interface Window {
    __VEK_FAKE__?: FakeIpcControl;
  }
}

export function installFakeIpc(config: FakeIpcConfig = {}): FakeIpcControl {
  const w = window as unknown as Record<string, unknown>;
  const handlers = new Map<string, FakeHandler>();
  const listeners = new Map<string, Set<(e: { event: string; payload: unknown }) => void>>();
  const calls: FakeCall[] = [];
  const emitted: FakeEmit[] = [];
  const http: FakeHttpRequest[] = [];
  const text = (e: unknown): string =>
    typeof e === "string" ? e : e instanceof Error ? e.message : String((e as { message?: unknown })?.message ?? e);
  // What the real bridge puts on the wire: JSON, so undefined keys vanish.
  const wire = <T>(v: T): T => (v === undefined ? v : (JSON.parse(JSON.stringify(v)) as T));

  const control: FakeIpcControl = {
    label: config.label ?? "main",
    calls,
    emitted,
    http,
    handle(cmd, fn) {
      handlers.set(cmd, fn);
    },
    answer(cmd, value) {
      handlers.set(cmd, () => wire(value));
    },
    fail(cmd, message) {
      handlers.set(cmd, () => {
        throw message;
      });
    },
    forget(cmd) {
      handlers.delete(cmd);
    },
    serveHttp(fn) {
      type Open = { req: FakeHttpRequest; sent: boolean; pieces: string[] | null; closed: boolean };
      const open = new Map<number, Open>();
      let next = 1;
      const b64 = (part: string | number[]): string => {
        if (typeof part === "string") {
          const bytes = new TextEncoder().encode(part);
          let s = "";
          for (const b of bytes) s += String.fromCharCode(b);
          return btoa(s);
        }
        let s = "";
        for (const b of part) s += String.fromCharCode(b);
        return btoa(s);
      };
      const get = (args: Record<string, unknown>): Open => {
        const rid = args.rid as number;
        const o = open.get(rid);
        if (!o || o.closed) throw `no open request ${rid} in this window`;
        return o;
      };
      handlers.set("http:fetch", (args) => {
        const rid = next++;
        const req: FakeHttpRequest = {
          rid,
          url: String(args.url),
          method: String(args.method ?? "GET"),
          headers: (args.headers as [string, string][]) ?? [],
          body: args.body ?? null,
        };
        http.push(req);
        open.set(rid, { req, sent: false, pieces: null, closed: false });
        return { rid };
      });
      handlers.set("http:fetch_send", async (args) => {
        const o = get(args);
        if (o.sent) throw `request ${o.req.rid} was already sent`;
        o.sent = true;
        const a = await fn(o.req);
        const parts = a.chunks ?? (a.body === undefined ? [] : [a.body]);
        o.pieces = parts.map(b64);
        return {
          status: a.status ?? 200,
          statusText: a.statusText ?? "",
          url: a.url ?? o.req.url,
          redirected: a.redirected ?? false,
          headers: a.headers ?? [],
        };
      });
      handlers.set("http:fetch_read_body", (args) => {
        const o = get(args);
        if (!o.pieces) throw `the answer to request ${o.req.rid} has not arrived yet`;
        const data = o.pieces.shift() ?? "";
        const done = o.pieces.length === 0;
        if (done) o.closed = true;
        return { data, done };
      });
      const close = (args: Record<string, unknown>) => {
        get(args).closed = true;
        return null;
      };
      handlers.set("http:fetch_cancel", close);
      handlers.set("http:fetch_cancel_body", close);
    },
    fire(event, payload = null) {
      const set = listeners.get(event);
      if (!set) return;
      for (const fn of [...set]) fn({ event, payload: wire(payload) });
    },
    listening(event) {
      return listeners.get(event)?.size ?? 0;
    },
    callsOf(cmd) {
      return calls.filter((c) => c.cmd === cmd).map((c) => c.args);
    },
    clear() {
      calls.length = 0;
      emitted.length = 0;
      http.length = 0;
    },
  };
  // The end-to-end harness hands a page its fixture as `window.__VEK_FIXTURE__`:
  // answers by command, which the config's own answers override.
  const fixture = w.__VEK_FIXTURE__;
  const fixtureAnswers = fixture && typeof fixture === "object" && !Array.isArray(fixture) ? fixture : {};
  for (const [cmd, value] of Object.entries({ ...fixtureAnswers, ...config.answers })) control.answer(cmd, value);
  for (const [cmd, message] of Object.entries(config.errors ?? {})) control.fail(cmd, message);

  const invoke = (cmd: string, args: Record<string, unknown> = {}): Promise<unknown> => {
    const call: FakeCall = { cmd: String(cmd), args: wire(args) ?? {} };
    calls.push(call);
    const fn = handlers.get(call.cmd);
    if (!fn) return Promise.reject(`Command ${call.cmd} not found`);
    return Promise.resolve()
      .then(() => fn(call.args, call))
      .then(
        (v) => (v === undefined ? null : wire(v)),
        (e) => {
          throw text(e);
        },
      );
  };
  const listen = (event: string, handler: (e: { event: string; payload: unknown }) => void) => {
    let set = listeners.get(event);
    if (!set) {
      set = new Set();
      listeners.set(event, set);
    }
    const entry = (e: { event: string; payload: unknown }) => handler(e);
    set.add(entry);
    return Promise.resolve(() => {
      set.delete(entry);
    });
  };
  const api = {
    get label() {
      return control.label;
    },
    invoke,
    listen,
    once: (event: string, handler: (e: { event: string; payload: unknown }) => void) => {
      let stop: (() => void) | null = null;
      let done = false;
      return listen(event, (e) => {
        if (done) return;
        done = true;
        if (stop) stop();
        handler(e);
      }).then((u) => {
        stop = u;
        if (done) u();
        return u;
      });
    },
    emit: (event: string, payload: unknown = null) => {
      emitted.push({ target: null, event, payload: wire(payload) });
      control.fire(event, payload);
      return Promise.resolve(null);
    },
    emitTo: (target: string, event: string, payload: unknown = null) => {
      emitted.push({ target, event, payload: wire(payload) });
      if (target === control.label) control.fire(event, payload);
      return Promise.resolve(null);
    },
  };
  Object.defineProperty(w, "__VEK_IPC__", { value: api, configurable: true, writable: true });
  Object.defineProperty(w, "__VEK_FAKE__", { value: control, configurable: true, writable: true });
  return control;
}

// The fake as a script text for a page's init script (Playwright's
// `page.addInitScript({ content })`); the page reaches it as `window.__VEK_FAKE__`.
export function fakeIpcScript(config: FakeIpcConfig = {}): string {
  return `(${installFakeIpc.toString()})(${JSON.stringify(config)});`;
}

// Removes the fake (between tests in one jsdom window).
export function removeFakeIpc(): void {
  const w = window as unknown as Record<string, unknown>;
  delete w.__VEK_IPC__;
  delete w.__VEK_FAKE__;
}
