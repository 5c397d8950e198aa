// The customer display's window and event services over the desktop framework,
// and the one feed the main window keeps (its last state outlives the till
// screen, so a display opened later shows the current ticket).
import { emitTo } from "../platform/ipc";
import { AppWindow, availableMonitors, primaryMonitor } from "../platform/window";
import { DisplayFeed, type DisplayHost } from "./display-feed";

export const platformDisplayHost: DisplayHost = {
  exists: async (label) => (await AppWindow.getByLabel(label)) !== null,
  focus: (label) => new AppWindow(label).setFocus(),
  monitors: async () => {
    const [all, primary] = await Promise.all([availableMonitors(), primaryMonitor()]);
    return { all, primary };
  },
  create: (label, options) => AppWindow.create(label, options),
  setFullscreen: (label, value) => new AppWindow(label).setFullscreen(value),
  close: (label) => new AppWindow(label).close(),
  emitTo: (label, event, payload) => emitTo(label, event, payload),
};

let feed: DisplayFeed | null = null;

export function displayFeed(): DisplayFeed {
  feed ??= new DisplayFeed(platformDisplayHost, { setTimeout: (fn, ms) => window.setTimeout(fn, ms) });
  return feed;
}

// Tests start each case without a remembered state.
export function resetDisplayFeed(): void {
  feed = null;
}
