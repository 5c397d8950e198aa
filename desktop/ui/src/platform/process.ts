// Restarting the application (after an update is installed).
import { invoke } from "./ipc";

// On success the page goes away with the process; a failure rejects with its text.
export async function relaunch(): Promise<void> {
  await invoke("process:restart");
}
