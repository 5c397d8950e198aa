// The new receipt dialog: a new payment, or money already in the books.
import { useEffect, useMemo, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { useLatest } from "@ui/shared/use-latest";
import { isProvisionalId } from "@ui/api";
import { currencyDecimals, formatMoneyMinor, localDay, shortDateTime } from "@web/lib/page-helpers";
import { errorText } from "@web/lib/page-kit/write";
import { balances, customerList, incomeCategories, issueReceipt, productList, sources } from "./api";
import { LineEditor, type Product } from "./line-editor";
import type { ReceiptSource } from "./receipt-types";
import { NEW_RECEIPT } from "./receipts-texts";
import { blankRow, existingBody, newPaymentBody, payableAccounts, rowsTotal, sameName, SEARCH_DELAY_MS, type CustomerFields, type LineRow } from "./receipts-logic";

type Customer = { id: string; name: string; phone?: string | null; email?: string | null };

export function NewReceiptDialog({ transactionId, baseCurrency, onClose, onIssued }: {
  transactionId: string | null;
  baseCurrency: string;
  onClose: () => void;
  onIssued: (id: string | null) => void;
}) {
  const [mode, setMode] = useState<"new" | "existing">(transactionId ? "existing" : "new");
  const [who, setWho] = useState<CustomerFields>({ name: "", phone: "", email: "", notes: "" });
  const [people, setPeople] = useState<Customer[]>([]);
  const [products, setProducts] = useState<Product[]>([]);
  const [accounts, setAccounts] = useState<Array<{ id: string; label: string; currency: string }> | null>(null);
  const [categories, setCategories] = useState<Array<{ code: string; name: string }>>([]);
  const [accountId, setAccountId] = useState("");
  const [day, setDay] = useState(localDay(new Date()));
  const [rows, setRows] = useState<LineRow[]>([blankRow()]);
  const [category, setCategory] = useState("");
  const [reference, setReference] = useState("");
  const [q, setQ] = useState("");
  const [found, setFound] = useState<ReceiptSource[] | null>(null);
  const [chosen, setChosen] = useState<ReceiptSource | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    void customerList().then(setPeople);
    void productList().then(setProducts);
    void incomeCategories().then((c) => setCategories(c.filter((x) => x.is_active !== false)));
    balances().then(
      (b) => {
        const list = payableAccounts(b.locations ?? []).filter((l) => l.type !== "receivable");
        setAccounts(list);
        setAccountId(list[0]?.id ?? "");
      },
      () => setAccounts([]),
    );
  }, []);

  const choose = (s: ReceiptSource) => {
    setChosen(s);
    const saved = people.find((c) => sameName(c.name, s.counterparty_name));
    setWho((w) => ({
      ...w,
      name: w.name || saved?.name || s.counterparty_name || "",
      phone: w.phone || saved?.phone || "",
      email: w.email || saved?.email || "",
    }));
  };
  const chooseLatest = useLatest(choose);

  // Opened on one payment: that money is chosen.
  useEffect(() => {
    if (!transactionId) return;
    sources(null, transactionId).then(
      (list) => {
        const s = list[0];
        if (s) chooseLatest.current(s);
        else setError(NEW_RECEIPT.alreadyReceipted);
      },
      () => setError(NEW_RECEIPT.notLoaded),
    );
  }, [transactionId, chooseLatest]);

  useEffect(() => {
    if (mode !== "existing" || chosen) return;
    const t = setTimeout(() => void sources(q.trim() || null).then(setFound, () => setFound([])), SEARCH_DELAY_MS);
    return () => clearTimeout(t);
  }, [mode, q, chosen]);

  const account = accounts?.find((a) => a.id === accountId);
  const currency = account?.currency || baseCurrency || "UGX";
  const total = rowsTotal(rows, currency, currencyDecimals);
  const suggestions = useMemo(() => {
    const t = who.name.trim().toLowerCase();
    return t ? people.filter((c) => c.name.toLowerCase().includes(t)).slice(0, 6) : [];
  }, [people, who.name]);

  const typeName = (name: string) => {
    const saved = people.find((c) => sameName(c.name, name));
    setWho((w) => ({ ...w, name, phone: saved?.phone || w.phone, email: saved?.email || w.email }));
  };
  const typePhone = (phone: string) => {
    const saved = people.find((c) => c.phone && c.phone.replace(/\s/g, "") === phone.replace(/\s/g, ""));
    setWho((w) => (saved && w.name.trim() === "" ? { ...w, phone, name: saved.name, email: saved.email || w.email } : { ...w, phone }));
  };

  const disabled = busy || (mode === "existing" ? !chosen : !accountId || total <= 0);
  const submit = async () => {
    setBusy(true);
    setError(null);
    try {
      const body =
        mode === "existing" && chosen
          ? existingBody(chosen.transaction_id, who)
          : newPaymentBody({ accountId, day, rows, currency, category, reference }, who, new Date(), currencyDecimals);
      const answer = await issueReceipt(body);
      onIssued(answer && !isProvisionalId(String(answer.id)) ? answer.id : null);
    } catch (e) {
      setError(errorText(e, NEW_RECEIPT.failed));
    } finally {
      setBusy(false);
    }
  };

  return (
    <ModalDialog title={NEW_RECEIPT.title} onClose={onClose} wide>
      <div className="vek-rc-dialog">
        <p className="vek-muted">{NEW_RECEIPT.intro}</p>
        <div className="vek-rc-modes">
          <label>
            <input type="radio" checked={mode === "new"} onChange={() => setMode("new")} /> <strong>{NEW_RECEIPT.newPayment}</strong>
            <small>{NEW_RECEIPT.newPaymentDetail}</small>
          </label>
          <label>
            <input type="radio" checked={mode === "existing"} onChange={() => setMode("existing")} /> <strong>{NEW_RECEIPT.existing}</strong>
            <small>{NEW_RECEIPT.existingDetail}</small>
          </label>
        </div>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        {mode === "existing" ? (
          chosen ? (
            <div className="vek-row vek-between vek-rc-chosen">
              <span>
                {[formatMoneyMinor(chosen.amount_minor, chosen.currency), chosen.counterparty_name || chosen.note || NEW_RECEIPT.payment, shortDateTime(chosen.occurred_at)].join(" · ")}
              </span>
              <button type="button" onClick={() => setChosen(null)}>{NEW_RECEIPT.change}</button>
            </div>
          ) : (
            <>
              <input aria-label={NEW_RECEIPT.searchMoney} placeholder={NEW_RECEIPT.searchPlaceholder} value={q} onChange={(e) => setQ(e.target.value)} />
              {found && found.length === 0 ? <p className="vek-muted">{NEW_RECEIPT.nothingFound(q.trim() !== "")}</p> : null}
              <ul className="vek-plain">
                {(found ?? []).map((s) => (
                  <li key={s.transaction_id}>
                    <button type="button" className="vek-rc-source" onClick={() => choose(s)}>
                      <span>{s.counterparty_name || s.note || NEW_RECEIPT.payment}</span>
                      <small className="vek-muted">{[s.note, s.account, shortDateTime(s.occurred_at)].filter(Boolean).join(" · ")}</small>
                      <span>{formatMoneyMinor(s.amount_minor, s.currency)}</span>
                    </button>
                  </li>
                ))}
              </ul>
            </>
          )
        ) : (
          <>
            <div className="vek-row vek-wrap">
              <label>
                {NEW_RECEIPT.paidInto}{" "}
                {accounts === null ? (
                  <span className="vek-muted">{NEW_RECEIPT.loading}</span>
                ) : (
                  <select value={accountId} onChange={(e) => setAccountId(e.target.value)}>
                    {accounts.length === 0 ? <option value="">{NEW_RECEIPT.chooseAccount}</option> : null}
                    {accounts.map((a) => (
                      <option key={a.id} value={a.id}>{a.label}</option>
                    ))}
                  </select>
                )}
              </label>
              <label>
                {NEW_RECEIPT.date} <input type="date" value={day} onChange={(e) => setDay(e.target.value)} />
              </label>
            </div>
            <LineEditor rows={rows} currency={currency} products={products} onChange={setRows} onProduct={(p) => !category && p.category_code && setCategory(p.category_code)} />
            <div className="vek-row vek-wrap">
              <label>
                {NEW_RECEIPT.category}{" "}
                <select value={category} onChange={(e) => setCategory(e.target.value)}>
                  <option value="">{NEW_RECEIPT.autoCategory}</option>
                  {categories.map((c) => (
                    <option key={c.code} value={c.code}>{c.name}</option>
                  ))}
                </select>
              </label>
              <label>
                {NEW_RECEIPT.reference} <input placeholder={NEW_RECEIPT.referencePlaceholder} value={reference} onChange={(e) => setReference(e.target.value)} />
              </label>
            </div>
          </>
        )}
        <div className="vek-row vek-wrap">
          <label className="vek-rc-who">
            {NEW_RECEIPT.customer}
            <input aria-label={NEW_RECEIPT.customer} value={who.name} onChange={(e) => typeName(e.target.value)} list="vek-rc-people" />
            <datalist id="vek-rc-people">
              {suggestions.map((c) => (
                <option key={c.id} value={c.name}>{[c.phone, c.email].filter(Boolean).join(" · ")}</option>
              ))}
            </datalist>
          </label>
          <label>
            {NEW_RECEIPT.phone} <input aria-label={NEW_RECEIPT.phone} value={who.phone} onChange={(e) => typePhone(e.target.value)} />
          </label>
          <label>
            {NEW_RECEIPT.email} <input aria-label={NEW_RECEIPT.email} value={who.email} onChange={(e) => setWho((w) => ({ ...w, email: e.target.value }))} />
          </label>
        </div>
        <label className="vek-rc-note">
          {NEW_RECEIPT.note}
          <textarea value={who.notes} onChange={(e) => setWho((w) => ({ ...w, notes: e.target.value }))} />
        </label>
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>{NEW_RECEIPT.cancel}</button>
          <button type="button" className="vek-primary" disabled={disabled} onClick={() => void submit()}>
            {busy ? NEW_RECEIPT.making : mode === "new" ? NEW_RECEIPT.recordAndIssue(formatMoneyMinor(total, currency)) : NEW_RECEIPT.issue}
          </button>
        </footer>
      </div>
    </ModalDialog>
  );
}
