// The banner after a new payment: what was paid, by whom, where it went and
// what is left, with the receipt to print or send.
import type { BusinessRecord } from "@web/lib/page-kit/data";
import { money, paymentWhatsApp } from "./credit-logic";
import { openInNewWindow, printReceipt, whatsappLink } from "./credit-output";
import type { PaidReceipt } from "./credit-printables";
import { BANNER } from "./credit-texts";

export function PaymentBanner({ paid, business, onDismiss }: { paid: PaidReceipt; business: BusinessRecord | null; onDismiss: () => void }) {
  const amount = money(paid.amount_minor, paid.currency);
  const link = whatsappLink(paid.phone, paymentWhatsApp(paid.name, amount, paid.new_minor, paid.currency), business);
  return (
    <div className="vek-cb-banner" role="status">
      <p>
        <strong>{BANNER.recorded}</strong> {amount} {BANNER.from} {paid.name}
        {paid.account ? BANNER.into(paid.account) : ""}.{" "}
        {paid.new_minor > 0 ? BANNER.remaining(money(paid.new_minor, paid.currency)) : BANNER.settled}
      </p>
      <div className="vek-cb-row">
        <button type="button" onClick={() => printReceipt(paid, business)}>
          {BANNER.print}
        </button>
        {link ? (
          <button type="button" onClick={() => openInNewWindow(link)}>
            {BANNER.whatsapp}
          </button>
        ) : null}
        <button type="button" onClick={onDismiss}>
          {BANNER.dismiss}
        </button>
      </div>
    </div>
  );
}
