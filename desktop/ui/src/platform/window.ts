// Windows of the application by label, and the monitors they can go on.
import { invoke, listen, currentLabel, type Unlisten } from "./ipc";

export interface Position {
  x: number;
  y: number;
}

export interface Size {
  width: number;
  height: number;
}

// Position and size in physical pixels; divide by scaleFactor for logical ones.
export interface Monitor {
  name: string;
  position: Position;
  size: Size;
  scaleFactor: number;
}

export type Colour = string | [number, number, number] | [number, number, number, number];

export interface WindowOptions {
  url?: string;
  title?: string;
  width?: number;
  height?: number;
  minWidth?: number;
  minHeight?: number;
  x?: number;
  y?: number;
  decorations?: boolean;
  fullscreen?: boolean;
  backgroundColor?: Colour;
}

export interface WindowCreated {
  label: string;
}

export interface WindowError {
  label: string;
  error: string;
}

// Drops keys left undefined so the native side applies its own defaults.
function defined(args: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [k, v] of Object.entries(args)) if (v !== undefined) out[k] = v;
  return out;
}

export class AppWindow {
  readonly label: string;

  constructor(label: string) {
    this.label = label;
  }

  // The window this page runs in ("main" outside the shell).
  static current(): AppWindow {
    return new AppWindow(currentLabel() ?? "main");
  }

  // The window with this label, or null when it does not exist.
  static async getByLabel(label: string): Promise<AppWindow | null> {
    const labels = await AppWindow.labels();
    return labels.includes(label) ? new AppWindow(label) : null;
  }

  static labels(): Promise<string[]> {
    return invoke<string[]>("window:get_all_windows");
  }

  static async getAll(): Promise<AppWindow[]> {
    return (await AppWindow.labels()).map((l) => new AppWindow(l));
  }

  // Creates a window showing a page of the application. Resolves once it exists;
  // rejects with the native text ("a window with the label `x` already exists").
  static async create(label: string, options: WindowOptions = {}): Promise<AppWindow> {
    await invoke("window:create", defined({ label, ...options }));
    return new AppWindow(label);
  }

  // The "window:created" / "window:error" notifications the calling page receives.
  static onCreated(handler: (created: WindowCreated) => void): Promise<Unlisten> {
    return listen<WindowCreated>("window:created", (e) => handler(e.payload));
  }

  static onCreateError(handler: (failure: WindowError) => void): Promise<Unlisten> {
    return listen<WindowError>("window:error", (e) => handler(e.payload));
  }

  private op<T = null>(name: string, extra: Record<string, unknown> = {}): Promise<T> {
    return invoke<T>(`window:${name}`, { label: this.label, ...extra });
  }

  close(): Promise<null> {
    return this.op("close");
  }
  minimize(): Promise<null> {
    return this.op("minimize");
  }
  unminimize(): Promise<null> {
    return this.op("unminimize");
  }
  toggleMaximize(): Promise<null> {
    return this.op("toggle_maximize");
  }
  // The title bar's double-click.
  internalToggleMaximize(): Promise<null> {
    return this.op("internal_toggle_maximize");
  }
  show(): Promise<null> {
    return this.op("show");
  }
  setFocus(): Promise<null> {
    return this.op("set_focus");
  }
  startDragging(): Promise<null> {
    return this.op("start_dragging");
  }
  setFullscreen(value: boolean): Promise<null> {
    return this.op("set_fullscreen", { value });
  }
  setTitle(value: string): Promise<null> {
    return this.op("set_title", { value });
  }
  setPosition(x: number, y: number): Promise<null> {
    return this.op("set_position", { x, y });
  }
  title(): Promise<string> {
    return this.op("title");
  }
  isFullscreen(): Promise<boolean> {
    return this.op("is_fullscreen");
  }
  isMaximized(): Promise<boolean> {
    return this.op("is_maximized");
  }
  isMinimized(): Promise<boolean> {
    return this.op("is_minimized");
  }
  isFocused(): Promise<boolean> {
    return this.op("is_focused");
  }
  isVisible(): Promise<boolean> {
    return this.op("is_visible");
  }
  isDecorated(): Promise<boolean> {
    return this.op("is_decorated");
  }
  innerSize(): Promise<Size> {
    return this.op("inner_size");
  }
  outerSize(): Promise<Size> {
    return this.op("outer_size");
  }
  innerPosition(): Promise<Position> {
    return this.op("inner_position");
  }
  outerPosition(): Promise<Position> {
    return this.op("outer_position");
  }
  scaleFactor(): Promise<number> {
    return this.op("scale_factor");
  }
}

export function availableMonitors(): Promise<Monitor[]> {
  return invoke<Monitor[]>("window:available_monitors");
}

// Null without a display.
export function primaryMonitor(): Promise<Monitor | null> {
  return invoke<Monitor | null>("window:primary_monitor");
}

// The calling window's monitor, or null.
export function currentMonitor(): Promise<Monitor | null> {
  return invoke<Monitor | null>("window:current_monitor");
}
