// One supplier: the row, its right-click menu and, opened, its figures, open
// bills and the ways to them.
import type { MenuEntry } from "@ui/shared/menu-items";
import { contextMenuProps, copyText } from "@ui/shared/menus";
import { formatMoneyMinor, whatsappNumberFor, whatsappShareLink } from "@web/lib/page-helpers";
import { contactMenuItems } from "@web/lib/page-kit/contact";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import {
  badges,
  contactLine,
  daysText,
  dueLine,
  LINKS,
  openBillAmount,
  openBills,
  openBillText,
  supplierFigures,
  TEXT,
  type SupplierSummary,
  type WorkspaceBill,
} from "./suppliers-logic";

export interface RowWays {
  go(href: string): void;
  details(s: SupplierSummary): void;
  archive(s: SupplierSummary): void;
  restore(s: SupplierSummary): void;
}

export function supplierMenu(s: SupplierSummary, country: string | null, ways: RowWays, waiting: boolean): MenuEntry[] {
  const item = (label: string, onSelect: () => void, extra: Partial<MenuEntry> = {}): MenuEntry => ({ kind: "item", label, onSelect, ...extra }) as MenuEntry;
  const name = s.supplier_name;
  const id = s.supplier_id;
  const out: MenuEntry[] = [item("New bill from them", () => ways.go(LINKS.newBill(name)))];
  if (id) out.push(item("New purchase order", () => ways.go(LINKS.order(id))));
  out.push(item("Their bills", () => ways.go(LINKS.theirBills(name))), item("Statement", () => ways.go(LINKS.statement(name))));
  out.push(item(id ? TEXT.details : TEXT.addDetails, () => ways.details(s)));
  out.push({ kind: "separator" }, ...contactMenuItems({ name: s.contact_person || name, phone: s.phone, email: s.email }, country));
  out.push(item("Copy name", () => void copyText(name).catch(() => {})));
  if (id) {
    out.push({ kind: "separator" });
    out.push(s.is_active === false ? item("Restore", () => ways.restore(s), { disabled: waiting }) : item("Archive…", () => ways.archive(s), { disabled: waiting }));
  }
  return out;
}

export function SupplierRow({ supplier: s, bills, currency, country, open, waiting, busy, ways, onToggle }: {
  supplier: SupplierSummary;
  bills: readonly WorkspaceBill[];
  currency: string;
  country: string | null;
  open: boolean;
  waiting: boolean;
  busy: boolean;
  ways: RowWays;
  onToggle: () => void;
}) {
  const name = s.supplier_name;
  const due = dueLine(s, currency);
  const wa = whatsappNumberFor(s.phone, country);
  const owed = s.outstanding_minor ?? 0;
  return (
    <li className={`vek-sup-row${open ? " vek-sup-open" : ""}`} {...contextMenuProps(supplierMenu(s, country, ways, waiting), name)}>
      <div className="vek-sup-main">
        <button type="button" className="vek-sup-name" aria-expanded={open} onClick={onToggle}>
          <strong>{name}</strong>
          {badges(s).map((b) => (
            <span key={b} className="vek-sup-badge">
              {b}
            </span>
          ))}
          {waiting ? <span className="vek-sup-badge vek-sup-waits">{WAITS_TEXT}</span> : null}
          <span className="vek-sup-line vek-muted">{contactLine(s)}</span>
        </button>
        <div className="vek-sup-owed">
          <strong>{formatMoneyMinor(owed, currency)}</strong>
          {due ? <span className={(s.overdue_minor ?? 0) > 0 ? "vek-danger" : "vek-muted"}>{due}</span> : null}
        </div>
        <div className="vek-sup-row-buttons">
          {wa ? (
            <a className="vek-sup-linkbutton" href={whatsappShareLink(wa, `Hello ${s.contact_person || name},`)} target="_blank" rel="noopener noreferrer">
              WhatsApp
            </a>
          ) : null}
          <button type="button" onClick={() => ways.details(s)}>
            {s.supplier_id ? TEXT.details : TEXT.addDetails}
          </button>
        </div>
      </div>
      {open ? <Opened s={s} bills={bills} currency={currency} ways={ways} disabled={busy || waiting} /> : null}
    </li>
  );
}

function Opened({ s, bills, currency, ways, disabled }: { s: SupplierSummary; bills: readonly WorkspaceBill[]; currency: string; ways: RowWays; disabled: boolean }) {
  const f = supplierFigures(bills);
  const open = openBills(bills);
  const name = s.supplier_name;
  const money = (n: number) => formatMoneyMinor(n, currency);
  const facts: [string, string][] = [
    ["Bought this year", money(f.boughtThisYear)],
    ["Paid this year", money(f.paidThisYear)],
    ["Bills in all", String(f.billsInAll)],
    ["You usually pay in", daysText(f.usuallyPaysIn)],
  ];
  return (
    <div className="vek-sup-details">
      <dl className="vek-sup-figures">
        {facts.map(([k, v]) => (
          <div key={k}>
            <dt>{k}</dt>
            <dd>{v}</dd>
          </div>
        ))}
      </dl>
      {open.length === 0 ? (
        <p className="vek-muted">{TEXT.nothingOwed}</p>
      ) : (
        <ul className="vek-sup-bills" aria-label={`Open bills of ${name}`}>
          {open.map((b) => (
            <li key={b.id}>
              <span>{openBillText(b)}</span>
              <span>{openBillAmount(b, currency)}</span>
            </li>
          ))}
        </ul>
      )}
      <div className="vek-row vek-wrap">
        {(s.outstanding_minor ?? 0) > 0 ? (
          <button type="button" className="vek-primary" onClick={() => ways.go(LINKS.whatIsOwed(name))}>
            Pay what is owed
          </button>
        ) : null}
        <button type="button" onClick={() => ways.go(LINKS.newBill(name))}>
          New bill
        </button>
        {s.supplier_id ? (
          <button type="button" onClick={() => ways.go(LINKS.order(s.supplier_id!))}>
            Order from them
          </button>
        ) : null}
        <button type="button" onClick={() => ways.go(LINKS.statement(name))}>
          Statement
        </button>
        <button type="button" onClick={() => ways.go(LINKS.theirBills(name))}>
          All their bills
        </button>
        {s.email ? <a className="vek-sup-linkbutton" href={`mailto:${s.email.trim()}`}>Email</a> : null}
        {s.phone ? <a className="vek-sup-linkbutton" href={`tel:${s.phone.replace(/\s+/g, "")}`}>Call</a> : null}
        {s.supplier_id ? (
          s.is_active === false ? (
            <button type="button" disabled={disabled} onClick={() => ways.restore(s)}>
              Restore
            </button>
          ) : (
            <button type="button" disabled={disabled} onClick={() => ways.archive(s)}>
              Archive
            </button>
          )
        ) : null}
      </div>
    </div>
  );
}
