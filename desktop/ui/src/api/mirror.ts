// Hooks through which local changes, read answers, identifier swaps and the
// emptied queue reach the native store. Set once at start on the desktop;
// absent in a plain browser. A failing hook never disturbs the page.
import { keptAnswer } from "./paths";

export interface LocalMutationEvent {
  token: string | null;
  method: string;
  path: string;
  body: unknown;
  result: unknown;
  provisionalId: string | null;
  isOffline: boolean;
}

export interface LocalMirror {
  onMutation?: (event: LocalMutationEvent) => void | Promise<void>;
  onSnapshot?: (token: string | null, path: string, data: unknown) => void | Promise<void>;
  onIdRemapped?: (oldId: string, newId: string, entity: unknown) => void | Promise<void>;
  onQueueDrained?: () => void | Promise<void>;
}

let mirror: LocalMirror | null = null;

export function setLocalMirror(hooks: LocalMirror | null): void {
  mirror = hooks;
}

function guard(run: () => void | Promise<void>, onError?: (e: unknown) => void): void {
  try {
    const r = run();
    if (r && typeof (r as Promise<void>).catch === "function") {
      (r as Promise<void>).catch((e: unknown) => onError?.(e));
    }
  } catch (e) {
    onError?.(e);
  }
}

// Links, tokens and secret texts never reach the native store (nor its backups).
export function mirrorMutation(event: LocalMutationEvent): void {
  const m = mirror;
  if (m?.onMutation) guard(() => m.onMutation!({ ...event, result: keptAnswer(event.path, event.result) }));
}

export function mirrorSnapshot(token: string | null, path: string, data: unknown): void {
  const m = mirror;
  if (m?.onSnapshot) guard(() => m.onSnapshot!(token, path, keptAnswer(path, data)));
}

export function mirrorIdRemapped(oldId: string, newId: string, entity: unknown): void {
  const m = mirror;
  if (m?.onIdRemapped) guard(() => m.onIdRemapped!(oldId, newId, entity));
}

export function mirrorQueueDrained(): void {
  const m = mirror;
  if (m?.onQueueDrained) guard(() => m.onQueueDrained!());
}

// The page-side command call of the native bridge, as this module needs it.
export type InvokeFn = (command: string, args: Record<string, unknown>) => Promise<unknown>;

// The desktop's mirror: each hook calls its native command. The token and the
// provisional id never leave the page.
export function nativeMirror(invoke: InvokeFn): LocalMirror {
  return {
    onMutation: (e) =>
      invoke("local_apply_mutation", {
        event: { method: e.method, path: e.path, body: e.body ?? null, result: e.result ?? null, isOffline: e.isOffline },
      }).then(
        () => undefined,
        (err: unknown) => console.error("localApplyMutation:", err),
      ),
    onSnapshot: (_token, path, data) =>
      invoke("local_cache_snapshot", { path, data }).then(
        () => undefined,
        () => undefined,
      ),
    onIdRemapped: (oldId, newId, entity) =>
      invoke("local_remap_id", { oldId, newId, entity: entity ?? null }).then(
        () => undefined,
        (err: unknown) => console.error("localRemapId:", err),
      ),
    onQueueDrained: () =>
      invoke("local_queue_drained", {}).then(
        () => undefined,
        () => undefined,
      ),
  };
}
