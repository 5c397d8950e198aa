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
        else setError("That payment already has a receipt, or it is not money in.");
      },
      () => setError("That payment could not be loaded."),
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
      setError(errorText(e, "The receipt could not be made."));
    } finally {
      setBusy(false);
    }
  };

  return (
    <ModalDialog title="New receipt" onClose={onClose} wide>
      <div className="vek-rc-dialog">
        <p className="vek-muted">Sales at the till and invoice payments get receipts by themselves. This is for everything else.</p>
        <div className="vek-rc-modes">
          <label>
            <input type="radio" checked={mode === "new"} onChange={() => setMode("new")} /> <strong>A new payment</strong>
            <small>A client pays you, with nothing recorded before: the money goes into your books with this receipt.</small>
          </label>
          <label>
            <input type="radio" checked={mode === "existing"} onChange={() => setMode("existing")} /> <strong>Money already recorded</strong>
            <small>Money already in your books with no receipt yet — a sale typed into Transactions, a mobile-money payment. Nothing new is recorded.</small>
          </label>
        </div>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        {mode === "existing" ? (
          chosen ? (
            <div className="vek-row vek-between vek-rc-chosen">
              <span>
                {[formatMoneyMinor(chosen.amount_minor, chosen.currency), chosen.counterparty_name || chosen.note || "Payment", shortDateTime(chosen.occurred_at)].join(" · ")}
              </span>
              <button type="button" onClick={() => setChosen(null)}>Change</button>
            </div>
          ) : (
            <>
              <input aria-label="Search money" placeholder="Search by what it was, who paid, or the amount" value={q} onChange={(e) => setQ(e.target.value)} />
              {found && found.length === 0 ? <p className="vek-muted">{`Nothing without a receipt${q.trim() ? " matches" : ""}.`}</p> : null}
              <ul className="vek-plain">
                {(found ?? []).map((s) => (
                  <li key={s.transaction_id}>
                    <button type="button" className="vek-rc-source" onClick={() => choose(s)}>
                      <span>{s.counterparty_name || s.note || "Payment"}</span>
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
                Paid into{" "}
                {accounts === null ? (
                  <span className="vek-muted">Loading…</span>
                ) : (
                  <select value={accountId} onChange={(e) => setAccountId(e.target.value)}>
                    {accounts.length === 0 ? <option value="">Choose an account</option> : null}
                    {accounts.map((a) => (
                      <option key={a.id} value={a.id}>{a.label}</option>
                    ))}
                  </select>
                )}
              </label>
              <label>
                Date <input type="date" value={day} onChange={(e) => setDay(e.target.value)} />
              </label>
            </div>
            <LineEditor rows={rows} currency={currency} products={products} onChange={setRows} onProduct={(p) => !category && p.category_code && setCategory(p.category_code)} />
            <div className="vek-row vek-wrap">
              <label>
                Category{" "}
                <select value={category} onChange={(e) => setCategory(e.target.value)}>
                  <option value="">Auto-detect (Smart match)</option>
                  {categories.map((c) => (
                    <option key={c.code} value={c.code}>{c.name}</option>
                  ))}
                </select>
              </label>
              <label>
                Payment reference <input placeholder="e.g. MoMo or bank transaction ID" value={reference} onChange={(e) => setReference(e.target.value)} />
              </label>
            </div>
          </>
        )}
        <div className="vek-row vek-wrap">
          <label className="vek-rc-who">
            Customer
            <input aria-label="Customer" value={who.name} onChange={(e) => typeName(e.target.value)} list="vek-rc-people" />
            <datalist id="vek-rc-people">
              {suggestions.map((c) => (
                <option key={c.id} value={c.name}>{[c.phone, c.email].filter(Boolean).join(" · ")}</option>
              ))}
            </datalist>
          </label>
          <label>
            Phone <input aria-label="Phone" value={who.phone} onChange={(e) => typePhone(e.target.value)} />
          </label>
          <label>
            Email <input aria-label="Email" value={who.email} onChange={(e) => setWho((w) => ({ ...w, email: e.target.value }))} />
          </label>
        </div>
        <label className="vek-rc-note">
          Note on the receipt (optional)
          <textarea value={who.notes} onChange={(e) => setWho((w) => ({ ...w, notes: e.target.value }))} />
        </label>
        <footer className="vek-row vek-end">
          <button type="button" onClick={onClose}>Cancel</button>
          <button type="button" className="vek-primary" disabled={disabled} onClick={() => void submit()}>
            {busy ? "Making…" : mode === "new" ? `Record ${formatMoneyMinor(total, currency)} and issue` : "Issue the receipt"}
          </button>
        </footer>
      </div>
    </ModalDialog>
  );
}
