import { installShims } from "./shims";
import { applyWebSession } from "./web-session";

// Hands the pages the server in use and its token, and installs the shims on
// the first call. Called at start and by the sign-in and sign-out flows.
export function installWebSession(serverUrl: string | null | undefined, token: string | null | undefined): void {
  applyWebSession(serverUrl, token);
  installShims();
}
