// The new-arrangement form: who, how much, which category, an optional date,
// class and note, and optionally a first payment recorded straight away.
import { useId, useState } from "react";
import { Modal } from "@ui/shared/dialogs";
import { customersPath, listOf, useBalances, useBusinessData, useCategories, type Category, type PageAccount } from "@web/lib/page-kit/data";
import { runWrite } from "@web/lib/page-kit/write";
import { addCategory, CLASSES_PATH, createArrangement, recordPayment, SUPPLIERS_PATH } from "./api";
import type { ClassRecord, Direction, NamedParty } from "./installment-types";
import { createBody, createdNotice, depositBody, newFormCheck, todayUtc, type NewForm } from "./installments-logic";
import { CURRENCIES, DIALOG, NEW_FORM as T } from "./installments-texts";

const FALLBACK: Record<Direction, Category> = { income: { code: "sales", name: "Sales" }, expense: { code: "general", name: "General Expense" } };

export function NewArrangementDialog({ account, direction: startDirection, pageCurrency, onClose, onDone }: {
  account: PageAccount;
  direction: Direction;
  pageCurrency: string;
  onClose: () => void;
  // the notice to show; the form is done
  onDone: (notice: string, error?: string) => void;
}) {
  const titleId = useId();
  const [f, setF] = useState<NewForm>(() => ({
    direction: startDirection, name: "", total: "", currency: pageCurrency, category: "", due: "", classId: "", note: "",
    withDeposit: false, deposit: "", accountId: "", depositDay: todayUtc(new Date()),
  }));
  const set = (patch: Partial<NewForm>) => setF((x) => ({ ...x, ...patch }));
  const [added, setAdded] = useState<Array<Category & { direction: Direction }>>([]);
  const [newCategory, setNewCategory] = useState("");
  const [adding, setAdding] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const fetched = useCategories(account, f.direction).list.filter((c) => c.is_active !== false);
  const extra = added.filter((c) => c.direction === f.direction && !fetched.some((x) => x.code === c.code));
  const categories = fetched.length + extra.length > 0 ? [...fetched, ...extra] : [FALLBACK[f.direction]];
  const category = categories.some((c) => c.code === f.category) ? f.category : (categories[0]?.code ?? "");
  const classes = listOf<ClassRecord>(useBusinessData<unknown>(account, CLASSES_PATH).data).filter((c) => c.is_active !== false);
  // suggestions: the customers for money coming in, the suppliers for money going out
  const parties = listOf<NamedParty>(useBusinessData<unknown>(account, f.direction === "income" ? customersPath() : SUPPLIERS_PATH).data);
  const names = [...new Set(parties.map((p) => p.name))];
  const accounts = (useBalances(account).data?.locations ?? []).filter((l) => l.type !== "receivable");
  const accountId = accounts.some((l) => l.id === f.accountId) ? f.accountId : (accounts[0]?.id ?? "");
  const form: NewForm = { ...f, category, accountId };
  const listId = useId();

  const add = async () => {
    const name = newCategory.trim();
    if (!name) return;
    setAdding(true);
    const out = await runWrite(() => addCategory(name, f.direction), { failed: T.categoryFailed });
    setAdding(false);
    const code = out.kind === "saved" ? out.data?.code : undefined;
    if (!code) {
      setError(out.kind === "failed" ? out.error : T.categoryFailed);
      return;
    }
    setAdded((xs) => [...xs, { code, name, direction: f.direction }]);
    set({ category: code });
    setNewCategory("");
  };

  const create = async () => {
    const problem = newFormCheck(form);
    if (problem) {
      setError(problem);
      return;
    }
    setError(null);
    setSaving(true);
    // The deposit is sent to the arrangement the create answers with, so a
    // create with a deposit is never kept for later.
    const made = await runWrite(() => createArrangement(createBody(form), form.withDeposit ? "never" : "may-queue"), { failed: T.failed });
    if (made.kind === "failed") {
      setSaving(false);
      setError(made.error);
      return;
    }
    if (made.kind === "queued") {
      onDone(made.notice);
      return;
    }
    const id = made.data?.id;
    if (!form.withDeposit || !id) {
      onDone(createdNotice(form, false));
      return;
    }
    const paid = await runWrite(() => recordPayment(id, depositBody(form, new Date())), { failed: DIALOG.payFailed });
    if (paid.kind === "failed") onDone(createdNotice(form, false), paid.error);
    else onDone(paid.kind === "queued" ? `${createdNotice(form, false)} ${paid.notice}` : createdNotice(form, true));
  };

  const side = (d: Direction, title: string, detail: string) => (
    <button type="button" role="radio" aria-checked={f.direction === d} className="vek-ins-side" onClick={() => set({ direction: d, category: "" })}>
      <strong>{title}</strong>
      <span className="vek-muted">{detail}</span>
    </button>
  );

  return (
    <Modal titleId={titleId} onDismiss={onClose} wide>
      <div className="vek-ins-dialog">
        <header className="vek-ins-dialog-head">
          <div>
            <div className="vek-ins-kicker">{T.kicker}</div>
            <h2 id={titleId}>{T.title}</h2>
            <p className="vek-muted">{T.intro}</p>
          </div>
          <button type="button" aria-label="Close" onClick={onClose}>{DIALOG.closeX}</button>
        </header>
        <div role="radiogroup" aria-label={T.direction} className="vek-ins-sides">
          {side("income", T.incomeTitle, T.incomeDetail)}
          {side("expense", T.expenseTitle, T.expenseDetail)}
        </div>
        <label>
          {T.name(f.direction)}
          <input list={listId} placeholder={T.namePlaceholder(f.direction)} value={f.name} onChange={(e) => set({ name: e.target.value })} />
          <datalist id={listId}>
            {names.map((n) => (
              <option key={n} value={n} />
            ))}
          </datalist>
        </label>
        <div className="vek-ins-pair">
          <label>
            {T.total(f.currency)}
            <input inputMode="decimal" placeholder={T.totalPlaceholder} value={f.total} onChange={(e) => set({ total: e.target.value })} />
          </label>
          <label>
            {T.currency}
            <select value={f.currency} onChange={(e) => set({ currency: e.target.value })}>
              {[...new Set([f.currency, ...CURRENCIES])].map((c) => (
                <option key={c} value={c}>{c}</option>
              ))}
            </select>
          </label>
        </div>
        <div className="vek-ins-pair">
          <label>
            {T.category}
            <select value={category} onChange={(e) => set({ category: e.target.value })}>
              {categories.map((c) => (
                <option key={c.code} value={c.code}>{c.name}</option>
              ))}
            </select>
          </label>
          <div className="vek-ins-inline">
            <input aria-label="New category name" placeholder={T.newCategory} value={newCategory} onChange={(e) => setNewCategory(e.target.value)} />
            <button type="button" disabled={adding || newCategory.trim() === ""} onClick={() => void add()}>{adding ? T.adding : T.add}</button>
          </div>
        </div>
        <div className="vek-ins-pair">
          <label>
            {T.due}
            <input type="date" value={f.due} onChange={(e) => set({ due: e.target.value })} />
          </label>
          {classes.length > 0 ? (
            <label>
              {T.klass}
              <select value={f.classId} onChange={(e) => set({ classId: e.target.value })}>
                <option value="">{T.noClass}</option>
                {classes.map((c) => (
                  <option key={c.id} value={c.id}>{c.name}</option>
                ))}
              </select>
            </label>
          ) : null}
        </div>
        <label>
          {T.note}
          <input placeholder={T.notePlaceholder} value={f.note} onChange={(e) => set({ note: e.target.value })} />
        </label>
        <label className="vek-ins-check">
          <input type="checkbox" checked={f.withDeposit} onChange={(e) => set({ withDeposit: e.target.checked })} />
          {T.deposit}
        </label>
        {f.withDeposit ? (
          <div className="vek-ins-pair vek-ins-three">
            <label>
              {T.paidNow(f.currency)}
              <input inputMode="decimal" placeholder={T.paidNowPlaceholder} value={f.deposit} onChange={(e) => set({ deposit: e.target.value })} />
            </label>
            <label>
              {T.account}
              <select value={accountId} onChange={(e) => set({ accountId: e.target.value })}>
                {accounts.map((l) => (
                  <option key={l.id} value={l.id}>{`${l.label} (${l.currency})`}</option>
                ))}
              </select>
            </label>
            <label>
              {T.paymentDate}
              <input type="date" value={f.depositDay} onChange={(e) => set({ depositDay: e.target.value })} />
            </label>
          </div>
        ) : null}
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <footer className="vek-ins-foot">
          <button type="button" onClick={onClose}>{T.cancel}</button>
          <button type="button" className="vek-primary" disabled={saving} onClick={() => void create()}>{saving ? T.saving : T.create}</button>
        </footer>
      </div>
    </Modal>
  );
}
