// The contacts tab: the people behind the period's entries.
import { useState } from "react";
import { formatMoneyMinor, wordsForCode } from "@web/lib/page-helpers";
import {
  CONTACT_FILTERS,
  CONTACT_SHOWN,
  CONTACT_SORTS,
  contactLine,
  dayText,
  emptyContactsText,
  entryTitle,
  kindWords,
  percentOf,
  showContacts,
  signed,
  type Contact,
  type ContactFilter,
  type ContactSort,
  type ContactSummary,
} from "./ledger-logic";
import { CONTACTS } from "./ledger-texts";

const initialOf = (name: string) => (/[\p{L}\p{N}]/u.exec(name)?.[0] ?? "?").toUpperCase();

export function ContactsTab({ contacts, summary, search, base }: { contacts: Contact[]; summary: ContactSummary; search: string; base: string }) {
  const [filter, setFilter] = useState<ContactFilter>("all");
  const [sort, setSort] = useState<ContactSort>("volume");
  const [open, setOpen] = useState<string | null>(null);
  const shown = showContacts(contacts, filter, sort, search);
  return (
    <section className="vek-lg-tab" aria-label={CONTACTS.label}>
      <div className="vek-row vek-wrap">
        <div className="vek-kit-tabs" role="group" aria-label={CONTACTS.kind}>
          {CONTACT_FILTERS.map((f) => (
            <button key={f.key} type="button" className="vek-kit-tab" aria-pressed={filter === f.key} onClick={() => setFilter(f.key)}>
              {f.label}
            </button>
          ))}
        </div>
        <select className="vek-kit-select" aria-label={CONTACTS.sort} value={sort} onChange={(e) => setSort(e.target.value as ContactSort)}>
          {CONTACT_SORTS.map((s) => (
            <option key={s.key} value={s.key}>
              {s.label}
            </option>
          ))}
        </select>
        <span className="vek-muted">{CONTACTS.count(shown.length)}</span>
      </div>
      <div className="vek-lg-cards">
        <section className="vek-lg-card">
          <h2>{CONTACTS.customers}</h2>
          <strong>{summary.customers}</strong>
          <span>{CONTACTS.totalIn(formatMoneyMinor(summary.totalIn, base))}</span>
        </section>
        <section className="vek-lg-card">
          <h2>{CONTACTS.suppliers}</h2>
          <strong>{summary.suppliers}</strong>
          <span>{CONTACTS.totalOut(formatMoneyMinor(summary.totalOut, base))}</span>
        </section>
        <section className="vek-lg-card">
          <h2>{CONTACTS.mixed}</h2>
          <strong>{summary.mixed}</strong>
          <span>{CONTACTS.mixedLine}</span>
        </section>
      </div>
      {shown.length === 0 ? (
        <p className="vek-lg-empty">{emptyContactsText(search)}</p>
      ) : (
        <ul className="vek-lg-contacts">
          {shown.map((c) => (
            <li key={c.name}>
              <button type="button" className="vek-lg-contact" aria-expanded={open === c.name} onClick={() => setOpen((o) => (o === c.name ? null : c.name))}>
                <span className="vek-lg-initial" aria-hidden="true">
                  {initialOf(c.name)}
                </span>
                <span className="vek-lg-who">
                  <strong>{c.name}</strong>
                  <span className="vek-muted">
                    <span className={`vek-lg-kind vek-lg-kind-${c.kind}`}>{kindWords[c.kind]}</span> {contactLine(c)}
                  </span>
                </span>
                <span className="vek-lg-net">
                  <strong>{signed(c.totalIn - c.totalOut, c.currency)}</strong>
                  <span className="vek-muted">{CONTACTS.net}</span>
                </span>
              </button>
              {open === c.name ? <ContactDetails c={c} /> : null}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function ContactDetails({ c }: { c: Contact }) {
  return (
    <div className="vek-lg-contact-open">
      <dl className="vek-lg-stats">
        <div>
          <dt>{CONTACTS.sumIn}</dt>
          <dd>{formatMoneyMinor(c.totalIn, c.currency)}</dd>
        </div>
        <div>
          <dt>{CONTACTS.sumOut}</dt>
          <dd>{formatMoneyMinor(c.totalOut, c.currency)}</dd>
        </div>
        <div>
          <dt>{CONTACTS.confirmed}</dt>
          <dd>{CONTACTS.percent(percentOf(c.confirmed, c.count))}</dd>
        </div>
        <div>
          <dt>{CONTACTS.withReceipt}</dt>
          <dd>{CONTACTS.percent(percentOf(c.withReceipt, c.count))}</dd>
        </div>
      </dl>
      <h3>{CONTACTS.recent}</h3>
      <ul className="vek-plain">
        {c.recent.slice(0, CONTACT_SHOWN).map((t) => (
          <li key={t.id} className="vek-row vek-between">
            <span>
              {entryTitle(t)}
              <span className="vek-muted">{CONTACTS.recentLine(wordsForCode(t.category_code), dayText(t.occurred_at))}</span>
            </span>
            <span>{CONTACTS.recentAmount(t.type === "income", formatMoneyMinor(t.amount_minor, t.currency))}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
