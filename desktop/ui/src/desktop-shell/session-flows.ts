// The orders of calls behind signing in, switching business and ending the
// session. Screens pass in the bridge calls and their own setters; each flow
// answers what happened, with the rejection to show when a call failed.

import { needsReload, serverUrlArgument } from "./sign-in";

// What the main window's root shows: nothing until the first session view, the
// "not in the app window" card when the bridge failed, else sign-in or workspace.
export type GateScreen = "waiting" | "not-in-app" | "sign-in" | "workspace";

export function gateScreen(session: { signed_in: boolean } | null, bridgeError: string | null): GateScreen {
  if (bridgeError !== null) return "not-in-app";
  if (session === null) return "waiting";
  return session.signed_in ? "workspace" : "sign-in";
}

export interface WebSession {
  token: string | null;
  server_url: string;
}

export type FlowResult = { ok: true } | { ok: false; error: unknown };

export interface SignInDeps<S> {
  signIn(args: { email: string; password: string; serverUrl: string | null }): Promise<S>;
  webSession(): Promise<WebSession>;
  currentApiBase(): string | null;
  storeWebSession(ws: WebSession): void;
  reload(): void;
  handOver(session: S): void; // to the session gate, which shows the workspace
}

export type SignInResult = { kind: "signed-in" } | { kind: "reloading" } | { kind: "error"; error: unknown };

// Signs in, then applies the web session: against another server the whole
// page restarts, otherwise the gate takes the new session view. Nothing is
// stored when a call fails.
export async function submitSignIn<S>(
  form: { email: string; password: string; server: string },
  deps: SignInDeps<S>,
): Promise<SignInResult> {
  try {
    const session = await deps.signIn({
      email: form.email,
      password: form.password,
      serverUrl: serverUrlArgument(form.server),
    });
    const ws = await deps.webSession();
    const reload = needsReload(deps.currentApiBase(), ws.server_url);
    deps.storeWebSession(ws);
    if (reload) {
      deps.reload();
      return { kind: "reloading" };
    }
    deps.handOver(session);
    return { kind: "signed-in" };
  } catch (error) {
    return { kind: "error", error };
  }
}

export interface SwitchDeps<S> {
  pauseLink(): void; // the phone-scanner link
  resumeLink(): void;
  switchBusiness(businessId: string): Promise<S>;
  // the offline cache keeps what pages read from now on under the new business
  adoptCacheOwner(session: S): void;
  setSession(session: S): void;
  close(): void;
  fire(event: "vek:workspace-changed" | "vek:refresh"): void;
}

// Choosing a business in the switcher. The current one only closes the list.
export async function chooseBusiness<S>(
  businessId: string,
  currentId: string | null,
  deps: SwitchDeps<S>,
): Promise<FlowResult> {
  if (businessId === currentId) {
    deps.close();
    return { ok: true };
  }
  deps.pauseLink();
  let session: S;
  try {
    session = await deps.switchBusiness(businessId);
  } catch (error) {
    // The list stays open with the error; the scanners carry on as before.
    deps.resumeLink();
    return { ok: false, error };
  }
  deps.adoptCacheOwner(session);
  deps.setSession(session);
  deps.resumeLink();
  deps.close();
  deps.fire("vek:workspace-changed");
  deps.fire("vek:refresh");
  return { ok: true };
}

export interface EndSessionDeps {
  pauseLink(): void;
  resumeLink(): void;
  signOut(): Promise<unknown>;
  applyWebSession(ws: WebSession): void;
  refresh(): Promise<unknown>;
}

// Sign-out, or "sign in again" from the sync sheet: the web token goes with the
// native session, and the refreshed view brings back the sign-in screen.
export async function endSession(serverUrl: string, deps: EndSessionDeps): Promise<FlowResult> {
  deps.pauseLink();
  try {
    await deps.signOut();
  } catch (error) {
    // Still signed in natively: keep the web token and the scanners.
    deps.resumeLink();
    return { ok: false, error };
  }
  deps.applyWebSession({ server_url: serverUrl, token: null });
  await deps.refresh();
  return { ok: true };
}
