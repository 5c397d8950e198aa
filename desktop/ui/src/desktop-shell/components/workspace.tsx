// The signed-in workspace: the route inside the frame, and the overlays.
import { useEffect } from "react";
import { OfflineEngine } from "../../api/offline-engine";
import { DeviceSettingsPage } from "../../device-settings/device-settings-page";
import { FileSavedNotice } from "../../print-window/file-saved-notice";
import { useCurrentPath } from "../../shared/router-hooks";
import { SyncLogPage } from "../../sync-log/sync-log-page";
import { TillReceiptsScreen } from "../../till-receipts/till-receipts-screen";
import { TillScreen } from "../../till/till-screen";
import { workspaceScreen } from "../routes";
import { DesktopFrame } from "./frame";
import { MenuProvider } from "./menus";
import { NotOnDesktop, PageLoader } from "./page-loader";
import { PhoneScanners } from "./phone-scanners";
import { Launcher, Palette, ShortcutList, StartMenu } from "./overlays";
import { useLauncherPrefs } from "./prefs-hook";
import { ScreenBoundary } from "./screen-boundary";
import { WorkspaceScreens } from "./screens";
import { FeaturesProvider, OsProvider, useFeatures, useOs, type WorkspaceFeatures } from "./workspace-state";

// The route's screen.
function Route({ path }: { path: string }) {
  const { phoneScanner } = useFeatures();
  const [prefs, store] = useLauncherPrefs();
  const screen = workspaceScreen(path);
  if (screen === "home") return <PageLoader path="/light" />;
  if (screen === "page") return <PageLoader path={path} />;
  if (screen === "till") return <TillScreen lendToPhones={phoneScanner?.registerTill} />;
  if (screen === "till-receipts") return <TillReceiptsScreen />;
  if (screen === "device") return <DeviceSettingsPage layout={prefs} layoutControls={store} />;
  if (screen === "logs") return <SyncLogPage />;
  return <NotOnDesktop path={path} />;
}

// Each overlay has its own boundary: a fault closes back to the workspace.
function Overlays() {
  const os = useOs();
  return (
    <>
      {os.launcher ? (
        <ScreenBoundary name="launcher" onClose={() => os.setLauncher(false)}>
          <Launcher />
        </ScreenBoundary>
      ) : null}
      {os.palette ? (
        <ScreenBoundary name="palette" onClose={() => os.setPalette(false)}>
          <Palette />
        </ScreenBoundary>
      ) : null}
      {os.newMenu ? (
        <ScreenBoundary name="start menu" onClose={() => os.setNewMenu(false)}>
          <StartMenu />
        </ScreenBoundary>
      ) : null}
      {os.shortcuts ? (
        <ScreenBoundary name="shortcuts" onClose={() => os.setShortcuts(false)}>
          <ShortcutList />
        </ScreenBoundary>
      ) : null}
    </>
  );
}

function WorkspaceBody() {
  const path = useCurrentPath();
  const { scannerLink } = useFeatures();

  useEffect(() => {
    scannerLink?.resume();
  }, [scannerLink]);

  // A navigation starts the main area at the top.
  useEffect(() => {
    const top = () => document.getElementById("vek-main")?.scrollTo?.(0, 0);
    window.addEventListener("vek:navigated", top);
    return () => window.removeEventListener("vek:navigated", top);
  }, []);

  // The root shows the home page, so the frame treats it as the home page.
  const framePath = workspaceScreen(path) === "home" ? "/light" : path;
  return (
    <>
      <DesktopFrame path={framePath}>
        <ScreenBoundary name={path} resetKey={path}>
          <Route path={path} />
        </ScreenBoundary>
      </DesktopFrame>
      <Overlays />
      <OfflineEngine />
      <ScreenBoundary name="file notice">
        <FileSavedNotice />
      </ScreenBoundary>
      <ScreenBoundary name="phone scanners">
        <PhoneScanners />
      </ScreenBoundary>
    </>
  );
}

const NO_FEATURES: WorkspaceFeatures = {};

export function Workspace({ features = NO_FEATURES }: { features?: WorkspaceFeatures }) {
  return (
    <FeaturesProvider features={features}>
      <OsProvider>
        <WorkspaceScreens>
          <MenuProvider>
            <WorkspaceBody />
          </MenuProvider>
        </WorkspaceScreens>
      </OsProvider>
    </FeaturesProvider>
  );
}
