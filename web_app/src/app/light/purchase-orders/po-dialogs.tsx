// The order's dialogs: receiving goods, linking a bill already entered, and
// sending the order by WhatsApp, e-mail, print or copy.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { copyText } from "@ui/shared/menus";
import { formatMoneyMinor, mailtoLink, whatsappNumberFor, whatsappShareLink } from "@web/lib/page-helpers";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { billChoices, quantityText, receivePlan } from "./po-logic";
import { orderText } from "./po-print";
import { LINK, RECEIVE, SEND } from "./po-texts";
import type { BillChoice, PurchaseOrder, Supplier } from "./po-types";

const Failure = ({ error }: { error: string | null }) => (error ? <p role="alert" className="vek-danger">{error}</p> : null);

export function ReceiveDialog({ order, saving, error, onClose, onReceive }: {
  order: PurchaseOrder;
  saving: boolean;
  error: string | null;
  onClose: () => void;
  onReceive: (body: { status: string; quantities_received: Record<string, number> }) => void;
}) {
  const [typed, setTyped] = useState<Record<string, string>>(() => Object.fromEntries(order.lines.map((l) => [l.id, quantityText(l.quantity)])));
  const plan = receivePlan(order.lines, typed);
  return (
    <ModalDialog title={RECEIVE.title(order.po_number)} onClose={onClose}>
      <form
        className="vek-po-dialog"
        onSubmit={(e) => {
          e.preventDefault();
          if (!saving) onReceive({ status: plan.status, quantities_received: plan.quantities_received });
        }}
      >
        <p className="vek-muted">{RECEIVE.intro}</p>
        {order.lines.map((l) => (
          <label key={l.id}>
            <span>
              {l.description}{" "}
              <span className="vek-muted">
                {RECEIVE.ordered(quantityText(l.quantity), l.quantity_received > 0 ? quantityText(l.quantity_received) : null)}
              </span>
            </span>
            <input className="vek-num" inputMode="decimal" value={typed[l.id] ?? ""} onChange={(e) => setTyped({ ...typed, [l.id]: e.target.value })} />
          </label>
        ))}
        <Failure error={error} />
        <div className="vek-po-buttons">
          <button type="button" onClick={onClose}>{RECEIVE.cancel}</button>
          <button type="submit" className="vek-primary" disabled={saving}>{plan.button}</button>
        </div>
      </form>
    </ModalDialog>
  );
}

export function LinkBillDialog({ order, bills, loadError, saving, error, onClose, onLink }: {
  order: PurchaseOrder;
  // null until the bills have come
  bills: BillChoice[] | null;
  // why the bills did not come, when they failed
  loadError: string | null;
  saving: boolean;
  error: string | null;
  onClose: () => void;
  onLink: (billId: string) => void;
}) {
  const [chosen, setChosen] = useState("");
  return (
    <ModalDialog title={LINK.title(order.po_number)} onClose={onClose}>
      <form
        className="vek-po-dialog"
        onSubmit={(e) => {
          e.preventDefault();
          if (chosen && !saving) onLink(chosen);
        }}
      >
        <p className="vek-muted">{LINK.intro}</p>
        <label>
          {LINK.bill}
          <select value={chosen} onChange={(e) => setChosen(e.target.value)}>
            <option value="">{bills === null && !loadError ? LINK.loading : LINK.choose}</option>
            {billChoices(bills ?? []).map((b) => (
              <option key={b.id} value={b.id}>{LINK.choice(b.bill_number, b.supplier_name ?? "", formatMoneyMinor(b.total_minor, b.currency))}</option>
            ))}
          </select>
        </label>
        <p className="vek-muted">{LINK.none}</p>
        <Failure error={bills === null ? loadError : null} />
        <Failure error={error} />
        <div className="vek-po-buttons">
          <button type="button" onClick={onClose}>{LINK.cancel}</button>
          <button type="submit" className="vek-primary" disabled={saving || chosen === ""}>{LINK.link}</button>
        </div>
      </form>
    </ModalDialog>
  );
}

export function SendDialog({ order, supplier, businessName, country, error, onClose, onPrint }: {
  order: PurchaseOrder;
  supplier: Supplier | null;
  businessName: string | null;
  country: string;
  error: string | null;
  onClose: () => void;
  onPrint: () => void;
}) {
  const [copied, setCopied] = useState(false);
  const whatsappText = orderText(order, supplier, businessName, "whatsapp");
  const emailText = orderText(order, supplier, businessName, "email");
  const name = supplier?.name ?? order.supplier_name;
  const email = supplier?.email?.trim() || "";
  return (
    <ModalDialog title={SEND.title(order.po_number)} onClose={onClose} wide>
      <div className="vek-po-dialog">
        <p>{name ? SEND.to(name) : SEND.noSupplier}</p>
        <div className="vek-po-buttons vek-po-send">
          <button type="button" onClick={() => void openWhatsApp(async () => whatsappShareLink(whatsappNumberFor(supplier?.phone, country), whatsappText)).catch(() => {})}>
            {SEND.whatsapp}
          </button>
          <button type="button" onClick={() => window.location.assign(mailtoLink(email, SEND.subject(order.po_number), emailText))}>{SEND.email}</button>
          <button type="button" onClick={onPrint}>{SEND.print}</button>
          <button type="button" onClick={() => void copyText(emailText).then(() => setCopied(true), () => {})}>{copied ? SEND.copied : SEND.copy}</button>
        </div>
        <pre className="vek-po-preview" aria-label={SEND.preview}>{whatsappText}</pre>
        <Failure error={error} />
        <div className="vek-po-buttons">
          <button type="button" onClick={onClose}>{SEND.close}</button>
        </div>
      </div>
    </ModalDialog>
  );
}
