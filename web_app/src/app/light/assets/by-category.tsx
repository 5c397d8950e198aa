// The "By Category" tab: the register grouped by category, largest cost first.
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { categoryGroups, groupCountsLine, groupItemsLine, TEXTS, type Asset } from "./assets-logic";

export function ByCategory({ assets, currency }: { assets: readonly Asset[]; currency: string }) {
  const groups = categoryGroups(assets);
  if (groups.length === 0) {
    return (
      <div className="vek-assets-empty">
        <strong>{TEXTS.noCategoryAssets}</strong>
        <p className="vek-muted">{TEXTS.noCategoryHint}</p>
      </div>
    );
  }
  const money = (minor: number) => formatMoneyMinor(minor, currency);
  return (
    <ul className="vek-assets-groups">
      {groups.map((g) => (
        <li key={g.label} className="vek-assets-card" aria-label={g.label}>
          <div className="vek-assets-item-head">
            <div>
              <strong>{g.label}</strong>
              <p className="vek-muted">{groupCountsLine(g)}</p>
            </div>
            <span className="vek-muted">{groupItemsLine(g)}</span>
          </div>
          <dl className="vek-assets-facts">
            <Fact label="Total cost" value={money(g.cost)} />
            <Fact label="Net book value" value={money(g.netBookValue)} />
            <Fact label="Accumulated dep." value={money(g.accumulated)} />
            <Fact label="Monthly expense" value={money(g.monthly)} />
            <Fact label="Value consumed" value={`${g.consumedPercent}%`} />
          </dl>
        </li>
      ))}
    </ul>
  );
}

function Fact({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}
