// The page side of the native bridge: the one place that touches
// `window.__VEK_IPC__`, which the desktop shell injects before any page script.

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

export interface IpcEvent<T = unknown> {
  event: string;
  payload: T;
}

export type EventHandler<T = unknown> = (event: IpcEvent<T>) => void;
export type Unlisten = () => void;

// The object the shell injects (see docs/platform-bridge.md).
export interface VekIpc {
  readonly label: string;
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: EventHandler): Promise<Unlisten>;
  once(event: string, handler: EventHandler): Promise<Unlisten>;
  emit(event: string, payload?: unknown): Promise<unknown>;
  emitTo(target: string, event: string, payload?: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    __VEK_IPC__?: VekIpc;
  }
}

const NOT_NATIVE = "the native bridge is not available";

function bridgeObject(): VekIpc | undefined {
  return typeof window === "undefined" ? undefined : window.__VEK_IPC__;
}

// True inside the desktop shell (the bridge object is present).
export function isNative(): boolean {
  return bridgeObject() !== undefined;
}

// The calling window's label; null outside the shell.
export function currentLabel(): string | null {
  return bridgeObject()?.label ?? null;
}

// Calls an application command or a "service:operation". Rejects with the native
// text when refused; outside the shell it rejects with NOT_NATIVE.
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const ipc = bridgeObject();
  if (!ipc) return Promise.reject(NOT_NATIVE);
  return ipc.invoke(cmd, args) as Promise<T>;
}

// Resolves with the function that stops listening.
export function listen<T = unknown>(event: string, handler: EventHandler<T>): Promise<Unlisten> {
  const ipc = bridgeObject();
  if (!ipc) return Promise.reject(NOT_NATIVE);
  return ipc.listen(event, handler as EventHandler);
}

export function once<T = unknown>(event: string, handler: EventHandler<T>): Promise<Unlisten> {
  const ipc = bridgeObject();
  if (!ipc) return Promise.reject(NOT_NATIVE);
  return ipc.once(event, handler as EventHandler);
}

// An event to every window that listens for it.
export async function emit(event: string, payload?: unknown): Promise<void> {
  const ipc = bridgeObject();
  if (!ipc) throw NOT_NATIVE;
  await ipc.emit(event, payload);
}

// An event to the window with this label only.
export async function emitTo(target: string, event: string, payload?: unknown): Promise<void> {
  const ipc = bridgeObject();
  if (!ipc) throw NOT_NATIVE;
  await ipc.emitTo(target, event, payload);
}

// Listening from code that cannot wait: the returned function also works before
// the subscription is confirmed, and a refused subscription is dropped quietly.
export function subscribe<T = unknown>(event: string, handler: (payload: T) => void): Unlisten {
  let stopped = false;
  let stop: Unlisten | null = null;
  listen<T>(event, (e) => {
    if (!stopped) handler(e.payload);
  }).then(
    (u) => {
      if (stopped) u();
      else stop = u;
    },
    () => {},
  );
  return () => {
    stopped = true;
    if (stop) stop();
  };
}
