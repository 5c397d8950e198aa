// The tax page's read-only parts: the figures, what is owed, the checks before
// filing, and the two lists behind their toggles.
import { useState } from "react";
import { PageLink } from "@ui/shared/page-link";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { checkDetail, openChecks, rateLine, sourceLine, filedLine, taxName, uncoveredLink } from "./tax-logic";
import { PAGE } from "./tax-texts";
import type { TaxWorkspace } from "./tax-types";
import { shownAmount } from "@web/lib/page-kit/answer";

type Money = (minor: number) => string;

export function Figures({ w, money }: { w: TaxWorkspace; money: Money }) {
  const name = taxName(w);
  const tiles: Array<[string, number]> = [
    [`${name} charged`, w.summary.output_tax_minor],
    [`${name} you paid`, w.summary.input_tax_minor],
    [`Net ${name}`, w.summary.net_vat_minor],
    ["Withheld", w.summary.withholding_minor],
  ];
  return (
    <dl className="vek-tx-figures">
      {tiles.map(([label, v]) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>{money(v)}</dd>
        </div>
      ))}
    </dl>
  );
}

export function Owed({ w, money }: { w: TaxWorkspace; money: Money }) {
  return (
    <section className="vek-tx-card" aria-label={PAGE.owe}>
      <h2>{PAGE.owe}</h2>
      <p className="vek-tx-due">{money(w.summary.estimated_total_due_minor)}</p>
      <p className="vek-muted">{rateLine(w)}</p>
      <ul className="vek-tx-lines">
        {w.filing_lines.map((l) => (
          <li key={l.key}>
            <span>
              <strong>{l.label}</strong> <span className="vek-muted">{l.detail}</span>
            </span>
            <span className="vek-tx-amount">{money(l.amount_minor)}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

export function Checks({ w, money }: { w: TaxWorkspace; money: Money }) {
  const open = openChecks(w.compliance_checks);
  if (open.length === 0) return null;
  return (
    <section className="vek-tx-card" aria-label={PAGE.before}>
      <h2>{PAGE.before}</h2>
      <ul className="vek-tx-checks">
        {open.map((c) => {
          const link = uncoveredLink(c.uncovered_category_codes);
          return (
            <li key={c.key}>
              <strong>{c.label}</strong>
              <span>{checkDetail(c, money)}</span>
              {link ? <PageLink href={PAGE.categoriesPath}>{link}</PageLink> : null}
            </li>
          );
        })}
      </ul>
    </section>
  );
}

export function Sources({ w, money }: { w: TaxWorkspace; money: Money }) {
  const [open, setOpen] = useState(false);
  return (
    <section className="vek-tx-card" aria-label={PAGE.showSources}>
      <button type="button" aria-expanded={open} onClick={() => setOpen((v) => !v)}>
        {open ? PAGE.hideSources : PAGE.showSources}
      </button>
      {open ? (
        w.category_breakdown.length === 0 ? (
          <p className="vek-muted">{PAGE.noSources}</p>
        ) : (
          <ul className="vek-tx-lines">
            {w.category_breakdown.map((c) => (
              <li key={`${c.category_code}:${c.direction}`}>
                <span>{sourceLine(c)}</span>
                <span className="vek-tx-amount">{money(c.tax_minor)}</span>
              </li>
            ))}
          </ul>
        )
      ) : null}
    </section>
  );
}

export function History({ w }: { w: TaxWorkspace }) {
  const [open, setOpen] = useState(false);
  return (
    <section className="vek-tx-card" aria-label={PAGE.showFiled}>
      <button type="button" aria-expanded={open} onClick={() => setOpen((v) => !v)}>
        {open ? PAGE.hideFiled : PAGE.showFiled}
      </button>
      {open ? (
        w.filings_history.length === 0 ? (
          <p className="vek-muted">{PAGE.noFiled}</p>
        ) : (
          <ul className="vek-tx-lines">
            {w.filings_history.map((f) => (
              <li key={f.id}>
                <span>{filedLine(f)}</span>
                <span className="vek-tx-amount">{shownAmount(f.summary.estimated_total_due_minor, (m) => formatMoneyMinor(m, f.currency))}</span>
              </li>
            ))}
          </ul>
        )
      ) : null}
    </section>
  );
}
