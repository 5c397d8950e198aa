// The screens over the workspace: the sync sheet, the assistant, the older
// till's offer and the lock, and the features that open them.
import { useLayoutEffect, useMemo, useState, type ReactNode } from "react";
import { AssistantPanel } from "../../assistant/assistant-panel";
import { useAssistantHost, type AssistantHost } from "../../assistant/assistant-host";
import { LegacyPrompt } from "../../legacy-import/legacy-prompt";
import { PinLockScreen } from "../../pin-lock/pin-lock-screen";
import type { TourContext, TourRunner } from "../../screenshots/tour";
import type { TourOverlay } from "../../screenshots/tour-plan";
import type { Screenshotter } from "../../screenshots/capture";
import { windowScreenshotter, windowTourRunner } from "../../screenshots/window-screenshots";
import { signOutWebPages } from "../../shared/auth-session";
import { navigate } from "../../shared/router";
import { useSession } from "../../shared/session";
import { bridge } from "../../start/bridge";
import { installWebSession } from "../../start/install-web-session";
import { SyncPanel } from "../../sync-log/sync-panel";
import { endSession } from "../session-flows";
import { ScreenBoundary } from "./screen-boundary";
import { FeaturesProvider, useFeatures, useOs, type Os, type WorkspaceFeatures } from "./workspace-state";
import { useLatest } from "../../shared/use-latest";

// One shooter and one tour runner per window: the runner holds the guard
// against a second tour, so a new workspace reuses it with its own overlays.
let shooter: Screenshotter | null = null;
let tour: TourRunner | null = null;
let tourTargets: { os: Os; assistant: AssistantHost } | null = null;

function setOverlay(overlay: TourOverlay, open: boolean) {
  const t = tourTargets;
  if (!t) return;
  if (overlay === "launcher") t.os.setLauncher(open);
  else if (overlay === "palette") t.os.setPalette(open);
  else if (overlay === "shortcuts") t.os.setShortcuts(open);
  else t.assistant.setOpen(open);
}

const tourContext: TourContext = {
  open: (o) => setOverlay(o, true),
  close: (o) => setOverlay(o, false),
  scrollMain: (top) => document.getElementById("vek-main")?.scrollTo?.(0, top),
  navigate: (path) => navigate(path),
  currentPath: () => window.location.pathname,
};

function windowShooter(): Screenshotter {
  shooter ??= windowScreenshotter();
  return shooter;
}

function windowTour(): TourRunner {
  tour ??= windowTourRunner(tourContext, windowShooter());
  return tour;
}

// Gives the workspace the screens' features (one the shell hands in takes
// precedence), and draws the screens over the workspace's children.
export function WorkspaceScreens({ children }: { children?: ReactNode }) {
  const outer = useFeatures();
  const os = useOs();
  const { session, refresh } = useSession();
  const assistant = useAssistantHost();
  const [syncOpen, setSyncOpen] = useState(false);

  const latest = useLatest({ os, assistant });
  useLayoutEffect(() => {
    tourTargets = { os, assistant };
  });

  const features = useMemo<WorkspaceFeatures>(
    () => ({
      // Nothing stays open under the lock.
      lock: () => {
        setSyncOpen(false);
        latest.current.assistant.setOpen(false);
        latest.current.os.setLocked(true);
      },
      openSyncSheet: () => setSyncOpen(true),
      openAssistant: () => latest.current.assistant.setOpen(true),
      screenshot: () => void windowShooter().capture(),
      screenshotTour: (request) => void windowTour().run(request),
      ...outer,
    }),
    [outer, latest],
  );

  const signInAgain = () => {
    if (!session) return;
    void endSession(session.server_url, {
      pauseLink: () => outer.scannerLink?.pause(),
      resumeLink: () => outer.scannerLink?.resume(),
      signOut: bridge.signOut,
      applyWebSession: (ws) => {
        // The session ended on the server: the pages' kept lists stay for the queued writes.
        signOutWebPages({ expired: true });
        installWebSession(ws.server_url, ws.token);
      },
      refresh,
    }).then((r) => {
      if (r.ok) navigate("/");
    });
  };

  return (
    <FeaturesProvider features={features}>
      {children}
      {syncOpen ? (
        <ScreenBoundary name="sync sheet" onClose={() => setSyncOpen(false)}>
          <SyncPanel onClose={() => setSyncOpen(false)} onSignInAgain={signInAgain} onOpenLogs={() => navigate("/logs")} />
        </ScreenBoundary>
      ) : null}
      {session?.signed_in ? (
        <ScreenBoundary name="assistant" resetKey={assistant.open} onClose={() => assistant.setOpen(false)}>
          <AssistantPanel
            open={assistant.open}
            onClose={() => assistant.setOpen(false)}
            pendingQuestion={assistant.pendingQuestion}
            onPendingTaken={assistant.takePending}
          />
        </ScreenBoundary>
      ) : null}
      <ScreenBoundary name="older till">
        <LegacyPrompt />
      </ScreenBoundary>
      {os.locked ? (
        <PinLockScreen businessName={session?.business?.name ?? null} onUnlocked={() => os.setLocked(false)} />
      ) : null}
    </FeaturesProvider>
  );
}
