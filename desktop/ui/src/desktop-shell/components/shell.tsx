// The main window's root: asks the native side for the session and shows the
// sign-in screen or the signed-in workspace.
import { SessionProvider, useSession } from "../../shared/session";
import { SHELL_TEXTS } from "../frame-texts";
import { gateScreen } from "../session-flows";
import { ensurePrefsUser } from "./prefs-hook";
import { SignInScreen } from "./sign-in-screen";
import { Workspace } from "./workspace";
import "./shell.css";

function NotInAppWindow() {
  return (
    <section className="vek-card vek-centre" role="alert">
      <h1>{SHELL_TEXTS.notInAppWindow}</h1>
      <p className="vek-muted">
        This page needs the desktop application's core and only works inside the application's own window, not in a
        browser.
      </p>
    </section>
  );
}

function Gate({ reload }: { reload?: () => void }) {
  const { session, bridgeError } = useSession();
  switch (gateScreen(session, bridgeError)) {
    case "waiting":
      return null;
    case "not-in-app":
      return <NotInAppWindow />;
    case "sign-in":
      return <SignInScreen reload={reload} />;
    case "workspace":
      ensurePrefsUser(session?.user?.id ?? null);
      return <Workspace />;
  }
}

export function DesktopShell({ reload }: { reload?: () => void } = {}) {
  return (
    <SessionProvider>
      <Gate reload={reload} />
    </SessionProvider>
  );
}
