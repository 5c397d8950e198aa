// The window's one update controller over the platform's updater, and the hook
// screens read it with.
import { useSyncExternalStore } from "react";
import { relaunch, updater } from "../platform";
import { UpdateController, type FoundUpdate, type UpdateState } from "./update-state";

let shared: UpdateController | null = null;

async function checkPlatform(): Promise<FoundUpdate | null> {
  const update = await updater.check();
  if (!update) return null;
  return {
    version: update.version,
    body: update.body,
    download: (onEvent) => update.download(onEvent),
    install: () => update.install(),
  };
}

export function windowUpdates(): UpdateController {
  shared ??= new UpdateController({ check: checkPlatform, relaunch, now: () => new Date() });
  return shared;
}

export function useUpdateState(controller: UpdateController): UpdateState {
  return useSyncExternalStore(
    (fn) => controller.subscribe(fn),
    () => controller.current,
  );
}
