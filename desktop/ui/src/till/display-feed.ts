// The main window's side of the customer display: open it (on a second
// monitor when there is one), close it, ask whether it exists, and send it the
// state, keeping the last one for a display that opens later.
import { DISPLAY_EVENT, displayWindowPlan, targetMonitor, type DisplayState, type Monitor } from "./display-state";

// The desktop framework's window and event services the feed needs.
export interface DisplayHost {
  exists(label: string): Promise<boolean>;
  focus(label: string): Promise<unknown>;
  monitors(): Promise<{ all: Monitor[]; primary: Monitor | null }>;
  // Resolves once the window reports that it was created.
  create(label: string, options: ReturnType<typeof displayWindowPlan>["options"]): Promise<unknown>;
  setFullscreen(label: string, value: boolean): Promise<unknown>;
  close(label: string): Promise<unknown>;
  emitTo(label: string, event: string, payload: unknown): Promise<unknown>;
}

export interface Timers {
  setTimeout(fn: () => void, ms: number): unknown;
}

export const FIRST_STATE_DELAY_MS = 900;

export class DisplayFeed {
  private last: DisplayState | null = null;

  constructor(
    private readonly host: DisplayHost,
    private readonly timers: Timers,
  ) {}

  get lastState(): DisplayState | null {
    return this.last;
  }

  // True when a display exists afterwards; a failure to read the monitors or
  // create the window leaves none.
  async open(): Promise<boolean> {
    try {
      if (await this.host.exists("display")) {
        await this.host.focus("display").catch(() => undefined);
        return true;
      }
      const { all, primary } = await this.host.monitors();
      const plan = displayWindowPlan(targetMonitor(all, primary));
      await this.host.create(plan.label, plan.options);
      if (plan.fullscreen) await this.host.setFullscreen(plan.label, true).catch(() => undefined);
      this.timers.setTimeout(() => {
        if (this.last) void this.host.emitTo("display", DISPLAY_EVENT, this.last).catch(() => undefined);
      }, FIRST_STATE_DELAY_MS);
      return true;
    } catch {
      return false;
    }
  }

  async close(): Promise<void> {
    await this.host.close("display").catch(() => undefined);
  }

  exists(): Promise<boolean> {
    return this.host.exists("display").catch(() => false);
  }

  // Kept as the last state, then sent to the display only; no display is fine.
  send(state: DisplayState): void {
    this.last = state;
    void this.host.emitTo("display", DISPLAY_EVENT, state).catch(() => undefined);
  }
}
