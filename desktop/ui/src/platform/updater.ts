// Signed application updates: check, download with progress, install.
import { invoke, listen } from "./ipc";

export interface UpdateInfo {
  version: string;
  currentVersion: string;
  date: string | null;
  body: string | null;
}

export type DownloadEvent =
  | { event: "Started"; data: { contentLength: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

// An update the last check found; download and install act on it.
export class Update implements UpdateInfo {
  readonly version: string;
  readonly currentVersion: string;
  readonly date: string | null;
  readonly body: string | null;

  constructor(info: UpdateInfo) {
    this.version = info.version;
    this.currentVersion = info.currentVersion;
    this.date = info.date;
    this.body = info.body;
  }

  // Downloads and verifies the signature; progress arrives as events in order.
  download(onEvent?: (e: DownloadEvent) => void): Promise<void> {
    return withProgress("updater:download", onEvent);
  }

  // Installs the downloaded update (verified again first). Restart afterwards.
  async install(): Promise<void> {
    await invoke("updater:install");
  }

  downloadAndInstall(onEvent?: (e: DownloadEvent) => void): Promise<void> {
    return withProgress("updater:download_and_install", onEvent);
  }
}

// The newer version the manifest offers, or null when this one is current.
export async function check(): Promise<Update | null> {
  const info = await invoke<UpdateInfo | null>("updater:check");
  return info ? new Update(info) : null;
}

async function withProgress(op: string, onEvent?: (e: DownloadEvent) => void): Promise<void> {
  if (!onEvent) {
    await invoke(op);
    return;
  }
  // Listen first: the native side sends progress only to a window already listening.
  const stop = await listen<DownloadEvent>("updater:progress", (e) => onEvent(e.payload));
  try {
    await invoke(op);
  } finally {
    stop();
  }
}
