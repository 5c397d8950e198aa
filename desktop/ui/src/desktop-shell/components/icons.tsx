// Small drawings of the shell: the logo and the apps' tiles.
import type { MouseEvent as ReactMouseEvent } from "react";
import { AppWindow } from "../../platform/window";
import { badgeCountText, type Badge } from "../app-badges";
import type { Tint } from "../launcher-apps";

export function Logo({ size = 28 }: { size?: number }) {
  return (
    <svg className="vek-logo" width={size} height={size} viewBox="0 0 32 32" aria-hidden="true">
      <rect width="32" height="32" rx="8" fill="#17211f" />
      <path d="M8 9l8 15 8-15" fill="none" stroke="#e9c46a" strokeWidth="3" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

// Letters drawn on an app's tile, from its icon name.
const GLYPHS: Readonly<Record<string, string>> = {
  home: "⌂",
  till: "◎",
  brief: "☀",
  settings: "⚙",
  device: "▣",
  logs: "≡",
  "till-receipts": "▤",
};

export function AppIcon({ icon, name, tint, size = 48 }: { icon: string; name: string; tint: Tint; size?: number }) {
  const glyph = GLYPHS[icon] ?? name.charAt(0).toUpperCase();
  return (
    <span
      className="vek-app-icon"
      aria-hidden="true"
      style={{
        width: size,
        height: size,
        fontSize: Math.round(size * 0.45),
        background: `linear-gradient(160deg, ${tint[0]}, ${tint[1]})`,
      }}
    >
      {glyph}
    </span>
  );
}

export function BadgeMark({ badge }: { badge: Badge | undefined }) {
  const text = badge ? badgeCountText(badge.count) : null;
  if (!badge || text === null) return null;
  return (
    <span className={`vek-badge vek-badge-${badge.tone}`} title={badge.tooltip}>
      {text}
    </span>
  );
}

// Drags the window from a bar or panel, unless the press landed on a control.
export function dragWindow(ev: ReactMouseEvent): void {
  if (ev.button !== 0 || ev.detail > 1) return;
  const el = ev.target instanceof Element ? ev.target : null;
  if (el?.closest("button, a, input, select, textarea, [role=menu], [role=dialog], [data-no-drag]")) return;
  void AppWindow.current().startDragging().catch(() => {});
}

// Line drawings for icon buttons.
const PATHS: Readonly<Record<string, string>> = {
  bell: "M6 16V11a6 6 0 0 1 12 0v5l2 2H4zM10 20a2 2 0 0 0 4 0",
  "bell-off": "M6 16V11a6 6 0 0 1 12 0v5l2 2H4zM10 20a2 2 0 0 0 4 0M3 3l18 18",
  lock: "M7 11V8a5 5 0 0 1 10 0v3M5 11h14v10H5z",
  camera: "M4 8h4l2-3h4l2 3h4v11H4zM12 17a4 4 0 1 0 0-8a4 4 0 0 0 0 8z",
  panel: "M3 5h18v14H3zM3 15h18",
};

export function LineIcon({ name, size = 18 }: { name: keyof typeof PATHS | string; size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" aria-hidden="true" fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinejoin="round" strokeLinecap="round">
      <path d={PATHS[name] ?? ""} />
    </svg>
  );
}
