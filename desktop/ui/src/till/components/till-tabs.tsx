// The till's tab bar: the tabs, the day's figures, the customer screen and sounds.
import { formatTime } from "../../shared/formats";
import { LineIcon } from "../../desktop-shell/components/icons";
import { heldTabLabel } from "../holds";
import { tillFormats as F } from "../till-formats";
import type { Tab } from "../till-screen-state";
import { salesCountText, type TodayFigures } from "../today";

export interface TillTabsProps {
  tab: Tab;
  onTab: (t: Tab) => void;
  heldCount: number;
  currency: string;
  today: TodayFigures;
  displayOn: boolean;
  onToggleDisplay: () => void;
  sounds: boolean;
  onToggleSounds: () => void;
}

export function TillTabs(p: TillTabsProps) {
  return (
    <nav className="till-tabs">
      {/* only the tabs are the tab list; the strip's other buttons are not tabs */}
      <div className="till-tab-list" role="tablist">
        {(["sell", "held", "shift"] as const).map((t) => (
          <button key={t} type="button" role="tab" aria-selected={p.tab === t} onClick={() => p.onTab(t)}>
            {t === "sell" ? "Sell" : t === "held" ? heldTabLabel(p.heldCount) : "Shift"}
          </button>
        ))}
      </div>
      <span className="till-today">
        {"Today "}
        <b>{`${p.currency} ${F.formatAmount(p.today.total, p.currency)}`}</b>
        {" · "}
        {salesCountText(p.today.count)}
        {p.today.last && ` · last ${formatTime(p.today.last)}`}
      </span>
      <button
        type="button"
        className="till-button"
        aria-pressed={p.displayOn}
        title="A screen facing the customer: their items, the total, their change"
        onClick={p.onToggleDisplay}
      >
        {p.displayOn ? "Customer screen on" : "Customer screen"}
      </button>
      <button
        type="button"
        className="till-icon"
        title={p.sounds ? "Sounds on" : "Sounds off"}
        aria-label={p.sounds ? "Sounds on" : "Sounds off"}
        onClick={p.onToggleSounds}
      >
        <LineIcon name={p.sounds ? "bell" : "bell-off"} />
      </button>
    </nav>
  );
}
