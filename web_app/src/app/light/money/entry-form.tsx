// The entry form for money in and money out: one entry, a pile of entries
// recorded together, splits across accounts and categories, a rate for a
// foreign account and an installment arrangement.
import { useEffect, useMemo, useRef, useState } from "react";
import { usePageKeys } from "@ui/shared/page-keys";
import { useBusiness, useBusinessData, listOf, type PageAccount } from "@web/lib/page-kit/data";
import { localNoonIso } from "@web/lib/page-kit/days";
import { localInputText, occurredAtFor, readEntryAmount } from "@web/lib/page-kit/money-forms";
import { addCategory, recordCalls } from "./api";
import {
  accountShares,
  checkEntry,
  CHECKS,
  ENTRY as E,
  mainButtonText,
  offlineCategory,
  readRate,
  type PileEntry,
} from "./entry";
import { ArrangementFields, Pile, Preview, SplitLines, type SplitLine } from "./entry-parts";
import { recordEntries, type RecordInput } from "./record";
import type { Category, TxType } from "./sheet";

export const CLOSE_AFTER_MS = 650;

interface Klass {
  id: string;
  name: string;
  is_active?: boolean;
}

interface Contact {
  name: string;
}

export function EntryForm({ account, startType, onClose }: { account: PageAccount; startType: TxType; onClose: (notice: string | null) => void }) {
  const token = account.token;
  const business = useBusiness(account);
  const [type, setType] = useState<TxType>(startType);
  const categoriesData = useBusinessData<unknown>(account, `/businesses/current/categories?transaction_type=${type}`);
  const classesData = useBusinessData<unknown>(account, "/businesses/current/classes");
  const contactsData = useBusinessData<unknown>(account, type === "income" ? "/customers" : "/bills/suppliers");
  const [added, setAdded] = useState<Category[]>([]);

  const base = business.data?.base_currency || "UGX";
  const accounts = (business.data?.money_locations ?? []).filter((l) => l.type !== "receivable");
  const loaded = listOf<Category>(categoriesData.data).filter((c) => c.is_active !== false);
  const categories = useMemo(() => {
    const all = [...loaded, ...added.filter((a) => !loaded.some((c) => c.code === a.code))];
    return all.length > 0 || categoriesData.isLoading ? all : [offlineCategory(type)];
  }, [loaded, added, categoriesData.isLoading, type]);
  const classes = listOf<Klass>(classesData.data).filter((c) => c.is_active !== false);
  const contacts = listOf<Contact>(contactsData.data);

  const [amountText, setAmountText] = useState("");
  const [accountId, setAccountId] = useState<string | null>(null);
  const [prefill] = useState(() => {
    const now = new Date();
    return { text: localInputText(now), iso: now.toISOString() };
  });
  const [when, setWhen] = useState(prefill.text);
  const [categoryCode, setCategoryCode] = useState<string | null>(null);
  const [newCategory, setNewCategory] = useState("");
  const [who, setWho] = useState("");
  const [whoOpen, setWhoOpen] = useState(false);
  const [classId, setClassId] = useState("");
  const [rateText, setRateText] = useState("");
  const [note, setNote] = useState("");
  const [accountLines, setAccountLines] = useState<SplitLine[] | null>(null);
  const [categoryLines, setCategoryLines] = useState<SplitLine[] | null>(null);
  const [arrangement, setArrangement] = useState<{ totalText: string; finishBy: string } | null>(null);
  const [pile, setPile] = useState<PileEntry[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [posted, setPosted] = useState(false);
  const amountRef = useRef<HTMLInputElement>(null);
  const closing = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (closing.current && clearTimeout(closing.current)), []);
  usePageKeys({ escape: () => onClose(null), modal: true });

  const chosen = accounts.find((a) => a.id === accountId) ?? accounts[0];
  const currency = chosen?.currency || base || "UGX";
  const sameCurrency = accounts.filter((a) => a.currency === currency);
  const category = categories.find((c) => c.code === categoryCode) ?? categories[0];
  const amount = readEntryAmount(amountText, currency);
  const splitting = categoryLines !== null;
  const special = splitting || accountLines !== null || arrangement !== null;
  const income = type === "income";
  const occurredAt = occurredAtFor(when, prefill);
  const nameOf = (id: string) => accounts.find((a) => a.id === id)?.label ?? "";

  const switchType = (t: TxType) => {
    setType(t);
    setCategoryCode(null);
    setCategoryLines(null);
  };

  const checkInput = () => ({
    amount,
    currency,
    categoryCode: category?.code ?? "",
    accountId: chosen?.id ?? "",
    occurredAt,
    rateText: currency === base ? "" : rateText,
    arrangement: arrangement !== null,
    accountLines: accountLines?.map((l) => ({ accountId: l.pick, amountText: l.amountText })) ?? null,
    categoryLines: categoryLines?.map((l) => ({ categoryCode: l.pick, amountText: l.amountText })) ?? null,
  });

  const formEntries = (): PileEntry[] => {
    const rate = currency === base ? null : readRate(rateText);
    return accountShares(checkInput()).map((s) => ({
      type,
      amount_minor: s.amount,
      currency,
      category_code: category?.code ?? null,
      category_name: category?.name ?? "",
      money_location_id: s.accountId,
      occurred_at: occurredAt,
      note: note.trim() || null,
      counterparty_name: who.trim() || null,
      fx_rate: rate && rate.ok ? rate.rate : null,
      class_id: classId || null,
    }));
  };

  const clearCurrent = () => {
    setAmountText("");
    setNote("");
    setWho("");
    setAccountLines(null);
    setCategoryLines(null);
    setArrangement(null);
    setError(null);
  };

  const addToPile = () => {
    // the pile being recorded is fixed: an entry added now would be dropped
    if (saving || posted) return;
    const problem = checkEntry(checkInput());
    if (problem) return setError(problem);
    if (special) return setError(CHECKS.onItsOwn);
    setPile((p) => [...p, ...formEntries()]);
    clearCurrent();
    amountRef.current?.focus();
  };

  const finish = (notice: string) => {
    setPosted(true);
    closing.current = setTimeout(() => onClose(notice), CLOSE_AFTER_MS);
  };

  const run = async (input: RecordInput) => {
    setSaving(true);
    setError(null);
    const outcome = await recordEntries(recordCalls(token), input);
    setSaving(false);
    if (outcome.kind === "failed") setError(outcome.error);
    else if (outcome.kind === "partly") onClose(outcome.notice);
    else finish(outcome.notice);
  };

  const record = () => {
    const problem = checkEntry(checkInput());
    if (problem) return setError(problem);
    const lines = categoryLines
      ?.map((l) => ({ category_code: l.pick, amount_minor: readEntryAmount(l.amountText, currency) }))
      .filter((l) => l.category_code && l.amount_minor > 0);
    void run({
      pile,
      entries: formEntries(),
      categoryLines: lines ?? null,
      amount,
      arrangement: arrangement
        ? {
            total: readEntryAmount(arrangement.totalText, currency),
            dueAt: localNoonIso(arrangement.finishBy),
            terms: { type, counterparty_name: who.trim() || null, category_code: category?.code ?? null, currency, class_id: classId || null, note: note.trim() || null },
          }
        : null,
    });
  };

  const recordPile = () => void run({ pile, entries: [], categoryLines: null, amount: 0, arrangement: null });

  const createCategory = async () => {
    const name = newCategory.trim();
    if (!name) return;
    try {
      const made = await addCategory(name, type);
      setAdded((a) => [...a, { code: made.code, name: made.name }]);
      setCategoryCode(made.code);
      setNewCategory("");
      categoriesData.reload();
    } catch {
      setError(E.addCategoryFailed);
    }
  };

  const startAccountSplit = () => {
    const other = sameCurrency.find((a) => a.id !== chosen?.id);
    setAccountLines([
      { key: 1, pick: chosen?.id ?? "", amountText: "" },
      { key: 2, pick: other?.id ?? "", amountText: "" },
    ]);
  };

  const suggestions = who.trim()
    ? contacts.filter((c) => c.name.toLowerCase().includes(who.trim().toLowerCase()) && c.name !== who).slice(0, 8)
    : [];
  const ready = amount > 0 && (accountLines !== null || !!chosen);

  return (
    <div className="vek-money-entry">
      <form
        className="vek-money-form"
        onSubmit={(e) => {
          e.preventDefault();
          record();
        }}
      >
        <div className="vek-row vek-between">
          <h2>{income ? E.titleIn : E.titleOut}</h2>
          <span className="vek-muted vek-money-small">{E.escHint}</span>
        </div>
        <div className="vek-kit-tabs" role="tablist">
          {(["income", "expense"] as const).map((t) => (
            <button key={t} type="button" role="tab" className="vek-kit-tab" aria-selected={type === t} onClick={() => switchType(t)}>
              {t === "income" ? E.titleIn : E.titleOut}
            </button>
          ))}
        </div>
        <label>
          {E.amount(currency)}
          <input
            ref={amountRef}
            aria-label={E.amount(currency)}
            autoFocus
            className="vek-num"
            inputMode="decimal"
            value={amountText}
            title={E.enterAdds}
            onChange={(e) => setAmountText(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter" && arrangement === null && !splitting) {
                e.preventDefault();
                addToPile();
              }
            }}
          />
          <span className="vek-muted vek-money-small">{E.enterAdds}</span>
        </label>
        <label>
          {income ? E.landed : E.cameFrom}
          {accountLines ? (
            <span className="vek-muted">{E.perLine}</span>
          ) : (
            <select value={chosen?.id ?? ""} onChange={(e) => setAccountId(e.target.value)}>
              {accounts.map((a) => (
                <option key={a.id} value={a.id}>{`${a.label} · ${a.currency}`}</option>
              ))}
            </select>
          )}
        </label>
        <label>
          {E.when}
          <input type="datetime-local" value={when} onChange={(e) => setWhen(e.target.value)} />
        </label>
        <label>
          {E.category}
          <select aria-label={E.category} value={category?.code ?? ""} disabled={splitting} onChange={(e) => setCategoryCode(e.target.value)}>
            {categories.map((c) => (
              <option key={c.code} value={c.code}>{c.name}</option>
            ))}
          </select>
          {splitting ? <span className="vek-muted vek-money-small">{E.categoryLocked}</span> : null}
        </label>
        <div className="vek-row">
          <input aria-label={E.addCategory} placeholder={E.addCategory} value={newCategory} onChange={(e) => setNewCategory(e.target.value)} />
          <button type="button" disabled={!newCategory.trim()} onClick={() => void createCategory()}>{E.add}</button>
        </div>
        <label className="vek-picker">
          {income ? E.whoPaidYou : E.whoYouPaid}
          <input aria-label={income ? E.whoPaidYou : E.whoYouPaid} value={who} placeholder={E.optional} onChange={(e) => { setWho(e.target.value); setWhoOpen(true); }} onBlur={() => setTimeout(() => setWhoOpen(false), 150)} />
          {whoOpen && suggestions.length > 0 ? (
            <ul className="vek-suggest" role="listbox">
              {suggestions.map((c) => (
                <li key={c.name} role="option" aria-selected={false} onMouseDown={() => { setWho(c.name); setWhoOpen(false); }}>{c.name}</li>
              ))}
            </ul>
          ) : null}
        </label>
        {classes.length > 0 ? (
          <label>
            {E.klass}
            <select value={classId} onChange={(e) => setClassId(e.target.value)}>
              <option value="">{E.none}</option>
              {classes.map((c) => (
                <option key={c.id} value={c.id}>{c.name}</option>
              ))}
            </select>
          </label>
        ) : null}
        {currency !== base ? (
          <label>
            {E.rate(base, currency)}
            <input className="vek-num" inputMode="decimal" placeholder={E.ratePlaceholder} value={rateText} onChange={(e) => setRateText(e.target.value)} />
          </label>
        ) : null}
        <label>
          {E.what}
          <input aria-label={E.what} value={note} placeholder={E.whatPlaceholder} onChange={(e) => setNote(e.target.value)} />
        </label>

        <label className="vek-money-check" title={sameCurrency.length < 2 ? E.oneAccount(currency) : E.accountsSplitHint}>
          <input type="checkbox" disabled={sameCurrency.length < 2} checked={accountLines !== null} onChange={(e) => (e.target.checked ? startAccountSplit() : setAccountLines(null))} />
          {E.accountsSplit}
          <span className="vek-muted vek-money-small">{sameCurrency.length < 2 ? E.oneAccount(currency) : E.accountsSplitHint}</span>
        </label>
        {accountLines ? (
          <SplitLines
            lines={accountLines}
            choices={sameCurrency.map((a) => ({ value: a.id, text: a.label }))}
            pickLabel={E.account}
            amount={amount}
            currency={currency}
            onChange={setAccountLines}
            addLabel={E.addAccount}
            addDisabled={accountLines.length >= sameCurrency.length}
            addTitle={accountLines.length >= sameCurrency.length ? E.everyAccount : undefined}
            footnote={E.linesOf(accountLines.length, sameCurrency.length, currency)}
          />
        ) : null}

        <label className="vek-money-check">
          <input type="checkbox" checked={arrangement !== null} onChange={(e) => setArrangement(e.target.checked ? { totalText: "", finishBy: "" } : null)} />
          {income ? E.installmentsIn : E.installmentsOut}
          <span className="vek-muted vek-money-small">{E.installmentsHint}</span>
        </label>
        {arrangement ? <ArrangementFields value={arrangement} currency={currency} amount={amount} onChange={setArrangement} /> : null}

        <label className="vek-money-check">
          <input
            type="checkbox"
            checked={splitting}
            onChange={(e) => setCategoryLines(e.target.checked ? [{ key: 1, pick: category?.code ?? "", amountText: "" }, { key: 2, pick: "", amountText: "" }] : null)}
          />
          {E.categorySplit}
          <span className="vek-muted vek-money-small">{E.categorySplitHint}</span>
        </label>
        {categoryLines ? (
          <SplitLines
            lines={categoryLines}
            choices={categories.map((c) => ({ value: c.code, text: c.name }))}
            pickLabel={E.category}
            amount={amount}
            currency={currency}
            onChange={setCategoryLines}
            addLabel={E.addLine}
          />
        ) : null}

        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-row vek-wrap vek-money-buttons">
          <button type="submit" className="vek-primary" disabled={saving || posted}>
            {mainButtonText({ saving, posted, arrangement: arrangement !== null, pile: pile.length })}
          </button>
          <button type="button" disabled={special || saving || posted} title={special ? E.addAnotherOff : E.addAnotherOn} onClick={addToPile}>{E.addAnother}</button>
        </div>
        <Pile
          pile={pile}
          typing={amountText.trim() !== ""}
          busy={saving || posted}
          onRemove={(i) => setPile((p) => p.filter((_, j) => j !== i))}
          onRecord={recordPile}
          onDiscard={clearCurrent}
          onClear={() => setPile([])}
        />
      </form>
      <Preview
        type={type}
        whenText={when.replace("T", " ")}
        amountText={amountText}
        currency={currency}
        account={accountLines ? accountLines.map((l) => nameOf(l.pick)).filter(Boolean).join(", ") : chosen?.label ?? null}
        category={category?.name ?? null}
        categoryCount={categoryLines ? categoryLines.filter((l) => l.pick).length : null}
        who={who.trim()}
        note={note.trim()}
        ready={ready}
        pile={pile.length}
        posted={posted}
      />
    </div>
  );
}

