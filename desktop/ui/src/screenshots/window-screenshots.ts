// The main window's screenshot facilities over the real bridge and document.
import { bridge, onScreenshotTour } from "../start/bridge";
import type { TourRequest } from "../start/native-types";
import { createScreenshotter, showCaptureFlash, type Rasterise, type Screenshotter } from "./capture";
import { rasteriseDom } from "./dom-rasteriser";
import { createTourRunner, type TourContext, type TourRunner } from "./tour";

export const RUN_TOUR_EVENT = "vek:run-screenshot-tour";

function nextFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

export function windowScreenshotter(rasterise: Rasterise = rasteriseDom): Screenshotter {
  return createScreenshotter({
    rasterise,
    nativeCapture: (a) => bridge.captureWorkspaceScreenshot(a),
    fileDocument: (a) => bridge.filingSaveDocument(a),
    nextFrame,
    now: () => new Date(),
    currentPath: () => window.location.pathname,
    flash: () => showCaptureFlash(document),
    warn: (message, detail) => console.warn(message, detail),
    root: () => document.documentElement,
    viewport: () => ({ width: window.innerWidth, height: window.innerHeight, devicePixelRatio: window.devicePixelRatio }),
  });
}

export function windowTourRunner(ctx: TourContext, shooter: Screenshotter): TourRunner {
  return createTourRunner(ctx, {
    capture: (o) => shooter.capture(o),
    finish: (summary) => bridge.finishScreenshotTour({ summary }),
    sleep,
    nextFrame,
    clock: () => performance.now(),
    now: () => new Date(),
    page: () => ({
      hasSpinner: document.querySelector(".animate-spin") !== null,
      text: document.body.textContent ?? "",
    }),
  });
}

// Starts a tour on the native trigger and on the page's own event; returns the
// function that stops listening.
export function listenForTours(runner: TourRunner): () => void {
  const stopNative = onScreenshotTour((request: TourRequest) => void runner.run(request));
  const onPage = () => void runner.run(null);
  window.addEventListener(RUN_TOUR_EVENT, onPage);
  return () => {
    stopNative();
    window.removeEventListener(RUN_TOUR_EVENT, onPage);
  };
}

