// How you get around: dock or sidebar, and hiding it for full-screen work.
import type { NavMode } from "../desktop-shell/frame-texts";
import { Section } from "./section-kit";

export interface LayoutPrefs {
  nav: NavMode;
  hideDock: boolean;
  hideSidebar: boolean;
}

export interface LayoutControls {
  setNav: (nav: NavMode) => void;
  setHideDock: (hide: boolean) => void;
  setHideSidebar: (hide: boolean) => void;
}

const CARDS: { nav: NavMode; title: string; text: string }[] = [
  {
    nav: "dock",
    title: "Dock",
    text: "Your favourite apps along the bottom, the rest a click away on Home. The most room for the page.",
  },
  {
    nav: "sidebar",
    title: "Sidebar",
    text: "Every app listed down the left, like the web. Easiest when you move between many pages.",
  },
];

function Drawing({ nav }: { nav: NavMode }) {
  return (
    <svg className="device-layout__drawing" viewBox="0 0 80 50" aria-hidden="true">
      <rect x="1" y="1" width="78" height="48" rx="5" fill="#fffdf8" stroke="#d8cfc2" />
      {nav === "dock" ? (
        <rect x="22" y="40" width="36" height="6" rx="3" fill="#135a54" />
      ) : (
        <rect x="4" y="4" width="14" height="42" rx="3" fill="#135a54" />
      )}
    </svg>
  );
}

export function LayoutSection({ prefs, controls }: { prefs: LayoutPrefs; controls: LayoutControls }) {
  const sidebar = prefs.nav === "sidebar";
  const hidden = sidebar ? prefs.hideSidebar : prefs.hideDock;
  return (
    <Section eyebrow="How you get around" label="How you get around">
      <div className="device-layout">
        {CARDS.map((card) => (
          <button
            key={card.nav}
            type="button"
            className={card.nav === prefs.nav ? "device-layout__card device-layout__card--on" : "device-layout__card"}
            aria-pressed={card.nav === prefs.nav}
            onClick={() => controls.setNav(card.nav)}
          >
            <Drawing nav={card.nav} />
            <span className="device-layout__title">{card.title}</span>
            {card.nav === prefs.nav ? <span className="device-badge">In use</span> : null}
            <span className="device-muted">{card.text}</span>
          </button>
        ))}
      </div>
      <label className="device-check">
        <input
          type="checkbox"
          checked={hidden}
          onChange={(e) => (sidebar ? controls.setHideSidebar(e.target.checked) : controls.setHideDock(e.target.checked))}
        />
        <span>
          Hide the {prefs.nav} for full-screen work
          <span className="device-muted">
            {" "}
            It slides out when you rest the pointer at the {sidebar ? "left" : "bottom"} edge, and away again when you move off.
          </span>
        </span>
      </label>
      <p className="device-muted">Switch between dock and sidebar with Ctrl B; hide or show it with Ctrl Shift B.</p>
    </Section>
  );
}
