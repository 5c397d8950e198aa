// The main window's root: asks the native side for the session and shows the
// sign-in screen or the signed-in workspace.
import { useEffect, useState } from "react";
import { UpdateBanner } from "../../device-settings/update-banner";
import { windowUpdates } from "../../device-settings/update-service";
import { startUpdateSchedule } from "../../device-settings/update-state";
import { mainWindowScanner, setScannerCurrency } from "../../phone-scanner/main-window";
import { SessionProvider, useSession } from "../../shared/session";
import { useLatest } from "../../shared/use-latest";
import { SHELL_TEXTS } from "../frame-texts";
import { gateScreen } from "../session-flows";
import { scannerFeatures } from "./phone-scanners";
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
  const [features] = useState(() => scannerFeatures(mainWindowScanner()));
  // Products proposed by phones take the current business's currency.
  const currency = useLatest<string | null>(session?.business?.base_currency ?? null);
  useEffect(() => setScannerCurrency(() => currency.current), [currency]);
  switch (gateScreen(session, bridgeError)) {
    case "waiting":
      return null;
    case "not-in-app":
      return <NotInAppWindow />;
    case "sign-in":
      return <SignInScreen reload={reload} />;
    case "workspace":
      ensurePrefsUser(session?.user?.id ?? null);
      return <Workspace features={features} />;
  }
}

export function DesktopShell({ reload }: { reload?: () => void } = {}) {
  // The automatic update checks of this page load, also before sign-in.
  useEffect(() => startUpdateSchedule(windowUpdates()), []);
  return (
    <SessionProvider>
      <UpdateBanner controller={windowUpdates()} />
      <Gate reload={reload} />
    </SessionProvider>
  );
}
