// Pieces of the entry form: the allocation lines of a split, the preview and the pile.
import { amountInputText } from "@web/lib/page-helpers";
import { readEntryAmount } from "@web/lib/page-kit/money-forms";
import { allocation, ENTRY as E, pileAmount, pileCountText, pileDetail, pileLabel, previewAmount, restFor, stillToCome, type PileEntry } from "./entry";
import type { TxType } from "./sheet";

export interface SplitLine {
  key: number;
  pick: string;
  amountText: string;
}

export function SplitLines({ lines, choices, pickLabel, amount, currency, onChange, addLabel, addDisabled, addTitle, footnote }: {
  lines: SplitLine[];
  // value and text of each choice; a value already on another line is left out
  choices: Array<{ value: string; text: string }>;
  pickLabel: string;
  amount: number;
  currency: string;
  onChange: (lines: SplitLine[]) => void;
  addLabel: string;
  addDisabled?: boolean;
  addTitle?: string;
  footnote?: string;
}) {
  const alloc = allocation(lines, amount, currency);
  const set = (i: number, patch: Partial<SplitLine>) => onChange(lines.map((l, j) => (j === i ? { ...l, ...patch } : l)));
  const nextKey = Math.max(0, ...lines.map((l) => l.key)) + 1;
  return (
    <div className="vek-money-lines">
      {lines.map((l, i) => {
        const taken = new Set(lines.filter((_, j) => j !== i).map((x) => x.pick));
        const rest = restFor(lines, i, amount, currency);
        return (
          <div key={l.key} className="vek-row vek-money-line">
            <select aria-label={pickLabel} value={l.pick} onChange={(e) => set(i, { pick: e.target.value })}>
              <option value="">{E.choose}</option>
              {choices.filter((c) => c.value === l.pick || !taken.has(c.value)).map((c) => (
                <option key={c.value} value={c.value}>{c.text}</option>
              ))}
            </select>
            <input aria-label={E.amount(currency)} className="vek-num" inputMode="decimal" value={l.amountText} onChange={(e) => set(i, { amountText: e.target.value })} />
            <button type="button" disabled={rest === null} onClick={() => rest !== null && set(i, { amountText: amountInputText(rest, currency) })}>{E.rest}</button>
            {lines.length > 2 ? (
              <button type="button" aria-label={E.remove} onClick={() => onChange(lines.filter((_, j) => j !== i))}>{E.remove}</button>
            ) : null}
          </div>
        );
      })}
      <div className="vek-row vek-money-lines-foot">
        <button type="button" disabled={addDisabled} title={addTitle} onClick={() => onChange([...lines, { key: nextKey, pick: "", amountText: "" }])}>{addLabel}</button>
        {footnote ? <span className="vek-muted">{footnote}</span> : null}
        <span>{alloc.text}</span>
        <strong>{alloc.state}</strong>
      </div>
    </div>
  );
}

export interface PreviewFacts {
  type: TxType;
  whenText: string;
  amountText: string;
  currency: string;
  account: string | null;
  category: string | null;
  categoryCount: number | null;
  who: string;
  note: string;
  ready: boolean;
  pile: number;
  posted: boolean;
}

export function Preview(p: PreviewFacts) {
  const income = p.type === "income";
  const filed = p.categoryCount ? E.categories(p.categoryCount) : p.category || E.notChosen;
  const what = p.categoryCount ? (income ? E.incomeSplit : E.costSplit) : p.category || E.notChosen;
  const account = p.account || E.notChosen;
  return (
    <aside className="vek-money-preview" aria-label={E.previewTitle}>
      <h3>{E.previewTitle}</h3>
      <div className="vek-row vek-between">
        <strong>{income ? E.moneyIn : E.moneyOut}</strong>
        <span className="vek-muted">{p.whenText}</span>
      </div>
      <div className="vek-money-big">
        {previewAmount(p.amountText, p.currency, p.type)} <span className="vek-muted">{p.currency}</span>
      </div>
      <dl className="vek-money-facts">
        <dt>{income ? E.landsIn : E.leaves}</dt>
        <dd>{account}</dd>
        <dt>{E.filedUnder}</dt>
        <dd>{filed}</dd>
        <dt>{income ? E.fromLabel : E.toLabel}</dt>
        <dd>{p.who || "—"}</dd>
        {p.note ? (
          <>
            <dt>{E.forLabel}</dt>
            <dd>{p.note}</dd>
          </>
        ) : null}
      </dl>
      <p>{p.ready ? (income ? E.goesUp(account, what) : E.goesDown(account, what)) : E.fillIn}</p>
      {p.pile > 0 ? <p className="vek-muted">{E.moreWaiting(p.pile)}</p> : null}
      {p.posted ? (
        <div className="vek-money-stamp" role="status">
          <strong>{E.posted}</strong> {E.toTheBooks}
        </div>
      ) : null}
    </aside>
  );
}

export function Pile({ pile, typing, busy, onRemove, onRecord, onDiscard, onClear }: {
  pile: PileEntry[];
  typing: boolean;
  busy: boolean;
  onRemove: (i: number) => void;
  onRecord: () => void;
  onDiscard: () => void;
  onClear: () => void;
}) {
  if (pile.length === 0) return null;
  return (
    <section className="vek-money-pile" aria-label={E.pileTitle}>
      <h3>{E.pileTitle}</h3>
      <p className="vek-muted vek-money-small">{E.pileHint}</p>
      <ol>
        {pile.map((e, i) => (
          <li key={i} className="vek-row vek-between">
            <span>
              {i + 1}. {pileLabel(e)} <span className="vek-muted">{pileDetail(e)}</span>
            </span>
            <span className="vek-row">
              <span className="vek-num">{pileAmount(e)}</span>
              <button type="button" aria-label={E.remove} onClick={() => onRemove(i)}>{E.remove}</button>
            </span>
          </li>
        ))}
      </ol>
      <div className="vek-row vek-wrap">
        <button type="button" className="vek-primary" disabled={busy} onClick={onRecord}>{E.recordPile(pile.length)}</button>
        <button type="button" onClick={onDiscard}>{E.discard}</button>
        <button type="button" onClick={onClear}>{E.clearPile}</button>
        <span className="vek-muted">{pileCountText(pile.length, typing)}</span>
      </div>
    </section>
  );
}

export interface ArrangementValue {
  totalText: string;
  finishBy: string;
}

export function ArrangementFields({ value, currency, amount, onChange }: { value: ArrangementValue; currency: string; amount: number; onChange: (v: ArrangementValue) => void }) {
  return (
    <div className="vek-money-arrangement">
      <label>
        {E.agreedTotal(currency)}
        <input className="vek-num" inputMode="decimal" placeholder={E.agreedPlaceholder} value={value.totalText} onChange={(e) => onChange({ ...value, totalText: e.target.value })} />
      </label>
      <label>
        {E.finishBy}
        <input type="date" value={value.finishBy} onChange={(e) => onChange({ ...value, finishBy: e.target.value })} />
      </label>
      <p>
        {E.afterThis}: {stillToCome(readEntryAmount(value.totalText, currency), amount, currency)}
      </p>
      <p className="vek-muted vek-money-small">{E.arrangementNote}</p>
    </div>
  );
}
