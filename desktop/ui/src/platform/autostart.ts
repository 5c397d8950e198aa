// Launch at login (an XDG autostart entry on the native side).
import { invoke } from "./ipc";

export function isEnabled(): Promise<boolean> {
  return invoke<boolean>("autostart:is_enabled");
}

export async function enable(): Promise<void> {
  await invoke("autostart:enable");
}

export async function disable(): Promise<void> {
  await invoke("autostart:disable");
}
