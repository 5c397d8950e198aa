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
  "till-receipts": "🧾",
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
