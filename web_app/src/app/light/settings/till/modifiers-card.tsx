// "Item modifiers & add-ons": groups of options asked when an item is rung
// up, each with its price change and the products it applies to.
import { SettingsCard, SettingsSwitch, StatusLine } from "../settings-widgets";
import type { Section } from "./section";
import { Pending, SaveRow } from "./till-cards";
import { groupsBody, leavePrice, newGroup, newOption, PATHS, TEXTS as T, toggled, withSelection, type GroupDraft, type OptionDraft, type ProductRow } from "./till-logic";

export function ModifiersCard({ s, products, currency, error }: { s: Section<GroupDraft[]>; products: ProductRow[]; currency: string; error: string | null }) {
  const list = s.draft;
  const setGroup = (g: GroupDraft, change: Partial<GroupDraft>) => list && s.set(list.map((x) => (x.key === g.key ? { ...x, ...change } : x)));
  const setOption = (g: GroupDraft, o: OptionDraft, next: OptionDraft) => setGroup(g, { options: g.options.map((x) => (x.key === o.key ? next : x)) });
  return (
    <SettingsCard title={T.groupsTitle} detail={T.groupsDetail}>
      <StatusLine error={s.line.error} notice={s.line.notice} />
      {!list ? (
        <Pending error={error} />
      ) : (
        <>
          <div className="vek-till-rows">
            {list.map((g) => (
              <div key={g.key} className="vek-till-block" role="group" aria-label={g.name || T.groupName}>
                <div className="vek-till-row">
                  <input placeholder={T.groupName} aria-label={T.groupName} value={g.name} onChange={(e) => setGroup(g, { name: e.target.value })} />
                  <button type="button" aria-pressed={g.selection_type === "single"} onClick={() => list && s.set(list.map((x) => (x.key === g.key ? withSelection(x, "single") : x)))}>
                    {T.pickOne}
                  </button>
                  <button type="button" aria-pressed={g.selection_type === "multi"} onClick={() => list && s.set(list.map((x) => (x.key === g.key ? withSelection(x, "multi") : x)))}>
                    {T.pickSeveral}
                  </button>
                  <button type="button" onClick={() => s.set(list.filter((x) => x.key !== g.key))}>
                    {T.remove}
                  </button>
                </div>
                <SettingsSwitch label={T.required} checked={g.is_required} onChange={(on) => setGroup(g, { is_required: on })} />
                <p className="vek-set-label">{T.options(currency)}</p>
                {g.options.map((o) => (
                  <div key={o.key} className="vek-till-row">
                    <input placeholder={T.optionName} aria-label={T.optionName} value={o.name} onChange={(e) => setOption(g, o, { ...o, name: e.target.value })} />
                    <input
                      className="vek-till-price"
                      inputMode="decimal"
                      aria-label={T.optionPrice}
                      value={o.priceText}
                      onChange={(e) => setOption(g, o, { ...o, priceText: e.target.value })}
                      onBlur={() => setOption(g, o, leavePrice(o, currency))}
                    />
                    <button type="button" aria-label={`${T.remove} ${o.name}`.trim()} onClick={() => setGroup(g, { options: g.options.filter((x) => x.key !== o.key) })}>
                      {T.removeOption}
                    </button>
                  </div>
                ))}
                <div>
                  <button type="button" onClick={() => setGroup(g, { options: [...g.options, newOption(currency)] })}>
                    {T.addOption}
                  </button>
                </div>
                <p className="vek-set-label">{T.appliesTo}</p>
                <div className="vek-set-actions">
                  {products.map((p) => (
                    <button key={p.id} type="button" aria-pressed={g.product_ids.includes(p.id)} onClick={() => setGroup(g, { product_ids: toggled(g.product_ids, p.id) })}>
                      {p.name}
                    </button>
                  ))}
                </div>
              </div>
            ))}
            <div>
              <button type="button" onClick={() => s.set([...list, newGroup(currency)])}>
                {T.newGroup}
              </button>
            </div>
          </div>
          <SaveRow s={s} label={T.saveGroups} onSave={() => void s.save(PATHS.groups, groupsBody(list), { saved: T.groupsSaved, failed: T.groupsFailed })} />
        </>
      )}
    </SettingsCard>
  );
}
