// The application update's state, shared by the settings page and the banner:
// phases, texts, and the check/download/install steps over an injected updater.

export type UpdatePhase =
  | { kind: "idle" }
  | { kind: "checking" }
  | { kind: "current" }
  | { kind: "downloading"; version: string; percent: number | null }
  | { kind: "ready"; version: string; notes: string | null }
  | { kind: "installing"; version: string }
  | { kind: "failed"; message: string };

export interface UpdateState {
  phase: UpdatePhase;
  checkedAt: string | null;
  bannerDismissed: boolean;
}

export const INITIAL_UPDATE_STATE: UpdateState = { phase: { kind: "idle" }, checkedAt: null, bannerDismissed: false };

const NO_CONNECTION = /network|connect|dns|timed out|offline/i;
const SIGNATURE = /signature/i;
const ADMIN = /pkexec|sudo|permission|privileg|auth|dpkg|rpm/i;

// What the user reads for an updater failure.
export function updateFailureText(raw: string): string {
  if (NO_CONNECTION.test(raw)) return "No connection — it will check again when you are online.";
  if (SIGNATURE.test(raw)) return "The download did not pass its signature check, so it was not installed.";
  if (ADMIN.test(raw)) {
    return "Administrator permission is needed to update a system (.deb/.rpm) install on Linux — enter your password when asked, or see the Linux update guide.";
  }
  return raw !== "" ? raw : "Could not check for updates.";
}

export function updateStatusLine(phase: UpdatePhase): string {
  switch (phase.kind) {
    case "checking":
      return "Checking…";
    case "current":
      return "You have the newest version.";
    case "downloading":
      return phase.percent === null
        ? `Downloading ${phase.version}…`
        : `Downloading ${phase.version} — ${phase.percent}%`;
    case "ready":
      return `Version ${phase.version} is downloaded and ready.`;
    case "installing":
      return `Installing ${phase.version}…`;
    case "failed":
      return phase.message;
    case "idle":
      return "VEK Desktop checks by itself when it opens and every few hours.";
  }
}

// A check starts only from idle, current or failed.
export function checkAllowed(phase: UpdatePhase): boolean {
  return phase.kind === "idle" || phase.kind === "current" || phase.kind === "failed";
}

// Whole percent of a download, never 100 before it is held; null without a size.
export function downloadPercent(received: number, length: number): number | null {
  if (length <= 0) return null;
  return Math.min(99, Math.round((received / length) * 100));
}

export function bannerShown(state: UpdateState): boolean {
  return (state.phase.kind === "ready" || state.phase.kind === "installing") && !state.bannerDismissed;
}

export type UpdateProgress =
  | { event: "Started"; data: { contentLength: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

export interface FoundUpdate {
  version: string;
  body: string | null;
  download(onEvent: (e: UpdateProgress) => void): Promise<void>;
  install(): Promise<void>;
}

export interface UpdaterServices {
  check(): Promise<FoundUpdate | null>;
  relaunch(): Promise<void>;
  now(): Date;
}

function failureMessage(e: unknown): string {
  if (typeof e === "string") return e;
  if (e instanceof Error) return e.message;
  return "";
}

// One per window: holds the state and the downloaded update, tells listeners.
export class UpdateController {
  private state: UpdateState = INITIAL_UPDATE_STATE;
  private held: FoundUpdate | null = null;
  private readonly listeners = new Set<(s: UpdateState) => void>();

  constructor(private readonly services: UpdaterServices) {}

  get current(): UpdateState {
    return this.state;
  }

  subscribe(fn: (s: UpdateState) => void): () => void {
    this.listeners.add(fn);
    return () => {
      this.listeners.delete(fn);
    };
  }

  private set(next: Partial<UpdateState>): void {
    this.state = { ...this.state, ...next };
    for (const fn of this.listeners) fn(this.state);
  }

  dismissBanner(): void {
    this.set({ bannerDismissed: true });
  }

  // A manual check shows its failure; an automatic one falls back to idle quietly.
  async check(manual: boolean): Promise<void> {
    if (!checkAllowed(this.state.phase)) return;
    const checkedAt = this.services.now().toISOString();
    this.set({ phase: { kind: "checking" } });
    try {
      const update = await this.services.check();
      if (!update) {
        this.set({ phase: { kind: "current" }, checkedAt });
        return;
      }
      this.set({ phase: { kind: "downloading", version: update.version, percent: null }, checkedAt });
      let length = 0;
      let received = 0;
      await update.download((e) => {
        if (e.event === "Started") {
          length = e.data.contentLength ?? 0;
        } else if (e.event === "Progress") {
          received += e.data.chunkLength;
          this.set({ phase: { kind: "downloading", version: update.version, percent: downloadPercent(received, length) } });
        }
      });
      this.held = update;
      this.set({ phase: { kind: "ready", version: update.version, notes: update.body ?? null }, bannerDismissed: false });
    } catch (e) {
      if (manual) this.set({ phase: { kind: "failed", message: updateFailureText(failureMessage(e)) }, checkedAt });
      else this.set({ phase: { kind: "idle" } });
    }
  }

  async install(): Promise<void> {
    const update = this.held;
    if (!update || this.state.phase.kind !== "ready") return;
    this.set({ phase: { kind: "installing", version: update.version } });
    try {
      await update.install();
      await this.services.relaunch();
    } catch (e) {
      this.set({ phase: { kind: "failed", message: updateFailureText(failureMessage(e)) } });
    }
  }
}

export const FIRST_CHECK_MS = 20_000;
export const CHECK_EVERY_MS = 360 * 60_000;

// The automatic checks of one page load; returns the function that stops them.
export function startUpdateSchedule(controller: UpdateController): () => void {
  const first = setTimeout(() => void controller.check(false), FIRST_CHECK_MS);
  const every = setInterval(() => void controller.check(false), CHECK_EVERY_MS);
  return () => {
    clearTimeout(first);
    clearInterval(every);
  };
}
