// The start of every window: the label decides what the window shows.
import { StrictMode, type ReactNode } from "react";
import { createRoot } from "react-dom/client";
import { connectNativeMirror } from "../api/native";
import { accountSource } from "../api/account-source";
import { currentLabel, invoke, isNative, subscribe } from "../platform/ipc";
import { provideAccountSource } from "../shared/auth-session";
import { openNewWindowLinksWithSystem } from "../platform/shell";
import { bridge } from "./bridge";
import { installWebSession } from "./install-web-session";
import { DEFAULT_API_BASE } from "./settings";

export type WindowKind = "main" | "print" | "display";

// Outside the shell (a development page in a browser) the window is the main one.
export function windowKind(label: string | null): WindowKind {
  if (label === "print") return "print";
  if (label === "display") return "display";
  return "main";
}

// The main window's server and token; without them it starts on the default
// server with no token.
export async function startWebSession(): Promise<void> {
  try {
    const session = await bridge.webSession();
    installWebSession(session.server_url, session.token);
  } catch {
    installWebSession(DEFAULT_API_BASE, null);
  }
}

// The main window's pages read the account through the cached client and, in
// the app, mirror their changes into the native store.
export function connectWebApiClient(): void {
  provideAccountSource(accountSource);
  if (isNative()) connectNativeMirror({ invoke: (cmd, args) => invoke(cmd, args), listen: (event, fn) => subscribe(event, fn) });
}

function loadMainStylesheet(): Promise<unknown> {
  return import("./main.css");
}

async function rootContent(kind: WindowKind): Promise<ReactNode> {
  if (kind === "print") {
    const { PrintWindow } = await import("../print-window/print-window");
    return <PrintWindow />;
  }
  await loadMainStylesheet();
  if (kind === "display") {
    const { DisplayPage } = await import("../customer-display/display-page");
    return <DisplayPage />;
  }
  await startWebSession();
  connectWebApiClient();
  const { App } = await import("../app");
  return (
    <StrictMode>
      <App />
    </StrictMode>
  );
}

// Runs once per page load. The print and display windows never get the token
// or the shims.
export async function startWindow(doc: Document = document): Promise<WindowKind> {
  const root = doc.getElementById("root");
  if (!root) throw new Error("#root missing from index.html");
  const kind = windowKind(currentLabel());
  if (isNative()) openNewWindowLinksWithSystem(doc);
  createRoot(root).render(await rootContent(kind));
  return kind;
}
