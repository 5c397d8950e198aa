// The page-side interface to the desktop shell's framework.
export { isNative, currentLabel, invoke, listen, once, emit, emitTo, subscribe } from "./ipc";
export type { JsonValue, IpcEvent, EventHandler, Unlisten, VekIpc } from "./ipc";
export { AppWindow, availableMonitors, primaryMonitor, currentMonitor } from "./window";
export type { Monitor, Position, Size, WindowOptions, WindowCreated, WindowError, Colour } from "./window";
export * as dialog from "./dialog";
export type { DialogFilter, OpenDialogOptions, SaveDialogOptions, MessageDialogOptions } from "./dialog";
export { transportFetch } from "./http";
export type { TransportOptions } from "./http";
export { openUrl, openNewWindowLinksWithSystem } from "./shell";
export * as updater from "./updater";
export type { UpdateInfo, DownloadEvent, Update } from "./updater";
export { relaunch } from "./process";
export * as autostart from "./autostart";
export { getName, getVersion, getIdentifier } from "./app";
export { bytesToBase64, base64ToBytes } from "./base64";
