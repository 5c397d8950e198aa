// Wiring of the web API client to the native side, done once by the start code
// of the main window when the native bridge is present.

import { nativeMirror, setLocalMirror, type InvokeFn } from "./mirror";
import { hostPendingItem, registerPendingSource, type PendingItem } from "./overlay";

export interface NativeLink {
  invoke: InvokeFn;
  // Subscribes to a native event; returns the function that ends the subscription.
  listen: (event: string, handler: (payload: unknown) => void) => () => void;
}

// Sets the native mirror and registers the native till's waiting money as a
// pending source, re-read at every "session" event. Returns the undo.
export function connectNativeMirror(native: NativeLink): () => void {
  setLocalMirror(nativeMirror(native.invoke));
  const stop = registerPendingSource({
    read: async () => {
      const rows = await native.invoke("pending_money", {});
      return Array.isArray(rows) ? rows.map(hostPendingItem).filter((x): x is PendingItem => x !== null) : [];
    },
    subscribe: (listener) => native.listen("session", () => listener()),
  });
  return () => {
    stop();
    setLocalMirror(null);
  };
}
