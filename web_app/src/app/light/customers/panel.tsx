// A customer's panel: their details, and what they were billed and still owe
// per currency from the business's invoices.
import { amountText } from "@web/lib/page-helpers";
import { listOf, useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { SidePanel } from "@web/lib/page-kit/side-panel";
import { PANEL as T } from "./customers-texts";
import { figuresByCurrency, invoicesOf, type CustomerRow, type InvoiceFacts } from "./sheet";

export function CustomerPanel({ account, customer, onClose, onEdit, onInvoices }: {
  account: PageAccount;
  customer: CustomerRow;
  onClose: () => void;
  onEdit: () => void;
  onInvoices: () => void;
}) {
  const answer = useBusinessData<unknown>(account, "/invoices");
  // a failed load reads as no invoices
  const looking = answer.isLoading && answer.data === null;
  const mine = invoicesOf(listOf<InvoiceFacts>(answer.data), customer.id);
  const figures = figuresByCurrency(mine);
  const details: Array<[string, string | null | undefined]> = [
    [T.email, customer.email],
    [T.tin, customer.tin],
    [T.address, customer.address],
    [T.notes, customer.notes],
  ];
  const shown = details.filter(([, v]) => typeof v === "string" && v !== "");
  const phone = customer.phone?.trim();

  return (
    <SidePanel
      className="vek-cus-panel"
      label={customer.name}
      title={customer.name}
      subtitle={phone ? <a href={`tel:${phone.replace(/\s+/g, "")}`}>{phone}</a> : undefined}
      onClose={onClose}
    >
      {shown.length > 0 ? (
        <section>
          <h3>{T.details}</h3>
          <dl className="vek-cus-details">
            {shown.map(([label, value]) => (
              <div key={label}>
                <dt>{label}</dt>
                <dd>{value}</dd>
              </div>
            ))}
          </dl>
        </section>
      ) : null}
      <section>
        <h3>{T.invoices}</h3>
        {looking ? (
          <p className="vek-muted">{T.looking}</p>
        ) : mine.length === 0 ? (
          <p className="vek-muted">{T.nothingBilled}</p>
        ) : (
          <>
            {figures.map((f) => (
              <dl key={f.currency} className="vek-cus-figures">
                <div>
                  <dt>{T.billed(f.currency)}</dt>
                  <dd>{amountText(f.billed, f.currency)}</dd>
                </div>
                <div>
                  <dt>{T.owed}</dt>
                  <dd className={f.owed > 0 ? "vek-cus-owed" : undefined}>{amountText(f.owed, f.currency)}</dd>
                </div>
              </dl>
            ))}
            <p className="vek-muted">{T.onFile(mine.length)}</p>
          </>
        )}
      </section>
      <footer className="vek-row">
        <button type="button" onClick={onEdit}>
          {T.edit}
        </button>
        <button type="button" onClick={onInvoices}>
          {T.theirInvoices}
        </button>
      </footer>
    </SidePanel>
  );
}
