// The screenshot tour: every feature screen in turn, one PNG each, and a
// summary the native side writes next to the trigger file.
import type { TourRequest } from "../start/native-types";
import type { CaptureOptions } from "./capture";
import {
  pageStillLoading,
  SETTLE_FIRST_MS,
  SETTLE_LIMIT_MS,
  SETTLE_POLL_MS,
  TOUR_SHOTS,
  tourDelay,
  type TourOverlay,
  type TourShot,
} from "./tour-plan";

// What the workspace hands the tour.
export interface TourContext {
  open: (overlay: TourOverlay) => void;
  close: (overlay: TourOverlay) => void;
  scrollMain: (top: number) => void;
  navigate: (path: string) => void;
  currentPath: () => string;
}

export type { TourSummary } from "../start/native-types";
import type { TourSummary } from "../start/native-types";

export interface TourDeps {
  capture: (options: CaptureOptions) => Promise<{ path?: string | null } | null>;
  finish: (summary: TourSummary) => Promise<unknown>;
  sleep: (ms: number) => Promise<void>;
  nextFrame: () => Promise<void>;
  clock: () => number; // milliseconds, for the settle limit
  now: () => Date;
  page: () => { hasSpinner: boolean; text: string };
}

const OVERLAYS: readonly TourOverlay[] = ["launcher", "palette", "shortcuts", "assistant"];

function errorText(e: unknown): string {
  if (typeof e === "string") return e;
  if (e instanceof Error) return e.message;
  return "Something went wrong.";
}

export interface TourRunner {
  run(request?: Partial<TourRequest> | null): Promise<void>;
  readonly running: boolean;
}

export function createTourRunner(ctx: TourContext, deps: TourDeps, shots: readonly TourShot[] = TOUR_SHOTS): TourRunner {
  let running = false;

  const closeAll = () => {
    for (const o of OVERLAYS) ctx.close(o);
  };
  const frames = async () => {
    await deps.nextFrame();
    await deps.nextFrame();
  };

  async function settle(delay: number): Promise<void> {
    const began = deps.clock();
    await deps.sleep(SETTLE_FIRST_MS);
    while (deps.clock() - began < SETTLE_LIMIT_MS) {
      const page = deps.page();
      if (!pageStillLoading(page.hasSpinner, page.text)) break;
      await deps.sleep(SETTLE_POLL_MS);
    }
    await deps.sleep(delay);
    await frames();
  }

  async function run(request?: Partial<TourRequest> | null): Promise<void> {
    if (running) return;
    running = true;
    const delay = tourDelay(request?.delay_ms);
    const copyDir = request?.copy_dir ?? null;
    const files: string[] = [];
    const errors: string[] = [];
    try {
      closeAll();
      for (const [i, shot] of shots.entries()) {
        if (ctx.currentPath() !== shot.route) ctx.navigate(shot.route);
        ctx.scrollMain(0);
        await settle(delay);
        if (shot.before) {
          if (shot.before.kind === "scroll") ctx.scrollMain(shot.before.top);
          else ctx.open(shot.before.overlay);
          await deps.sleep(shot.before.waitMs);
          await frames();
        }
        try {
          const entry = await deps.capture({
            suggestedName: shot.file,
            route: shot.route,
            quiet: i !== shots.length - 1,
            copyDir,
          });
          if (entry?.path) files.push(entry.path);
        } catch (e) {
          errors.push(`${shot.file}: ${errorText(e)}`);
        } finally {
          if (shot.before?.kind === "scroll") ctx.scrollMain(0);
          else if (shot.before?.kind === "open") ctx.close(shot.before.overlay);
        }
      }
    } finally {
      closeAll();
      ctx.navigate("/light");
      try {
        await deps.finish({ completed_at: deps.now().toISOString(), count: files.length, files, errors });
      } catch {
        // The trigger's summary is best effort.
      }
      running = false;
    }
  }

  return {
    run,
    get running() {
      return running;
    },
  };
}
