// The card over the till after a charge: what was paid, the lines, reprint,
// WhatsApp, and "Next sale ▸"; a typed key closes it and starts the next search.
import { useEffect, useRef, useState } from "react";
import { openUrl } from "../../platform/shell";
import { bridge, errorText } from "../../start/bridge";
import type { Customer, LocalSale } from "../records";
import {
  changeDue,
  NEXT_SALE_LABEL,
  PANEL_FOOTER,
  panelKey,
  panelLines,
  printButtonText,
  printedText,
  receiptLine,
  receiptPhone,
  reprintArgs,
  roundingLine,
  stamp,
  whatsappTitle,
  type PrinterSettingsView,
} from "../sale-done";
import { tillFormats as F } from "../till-formats";
import { whatsappLink, whatsappNumber, whatsappText } from "../whatsapp";
import { useLatest } from "../../shared/use-latest";

export interface SaleDonePanelProps {
  sale: LocalSale;
  printer: PrinterSettingsView | null;
  selectedPhone: string | null;
  customers: readonly Customer[];
  businessName: string | null;
  countryCode: string | null;
  // Closing clears the customer; `seed` starts the next search.
  onClose: (seed: string) => void;
}

export function SaleDonePanel(p: SaleDonePanelProps) {
  const { sale } = p;
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const [openedAt] = useState(() => performance.now());
  const next = useRef<HTMLButtonElement>(null);
  const onClose = useLatest(p.onClose);

  useEffect(() => {
    next.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.defaultPrevented) return;
      const key = panelKey(e, openedAt, performance.now());
      if (key.action === "ignore") {
        // The Enter that charged must not press a panel button either.
        if (e.key === "Enter") e.preventDefault();
        return;
      }
      e.preventDefault();
      onClose.current(key.seed);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onClose, openedAt]);

  const print = async () => {
    setBusy(true);
    setMessage(null);
    try {
      await bridge.printSale(reprintArgs(sale, F.formatDateTime));
      setMessage(printedText(p.printer));
    } catch (e) {
      setMessage(errorText(e));
    } finally {
      setBusy(false);
    }
  };

  const phone = receiptPhone(p.selectedPhone, sale, p.customers);
  const share = () => {
    const link = whatsappLink(whatsappNumber(phone, p.countryCode), whatsappText(sale, p.businessName, F));
    void openUrl(link).catch((e: unknown) => setMessage(errorText(e)));
  };

  const code = sale.currency;
  const rounding = roundingLine(sale, F.formatAmount);
  const change = changeDue(sale);
  return (
    <section className="till-done" role="dialog" aria-label="Sale done">
      <p className="till-stamp">{stamp(sale)}</p>
      <p className="till-muted">{sale.money_location_label}</p>
      <p className="till-done-total">{`${code} ${F.formatAmount(sale.total_minor, code)}`}</p>
      {rounding && <p className="till-muted">{rounding}</p>}
      {change !== null && (
        <p className="till-change">
          <span>Change due</span> <strong>{F.formatAmount(change, code)}</strong>
        </p>
      )}
      <ul className="till-done-lines">
        {panelLines(sale, F.formatAmount).map((line, i) => (
          <li key={i}>
            <span className="till-qty">{line.qty}</span> {line.name}
            <span className="till-muted">{line.detail}</span>
            <span className="till-amount">{line.total}</span>
          </li>
        ))}
      </ul>
      <p className="till-muted">{receiptLine(sale)}</p>
      {message && <p className="till-note">{message}</p>}
      <div className="till-chips">
        <button type="button" className="till-button" disabled={busy} onClick={() => void print()}>
          {printButtonText(p.printer, busy)}
        </button>
        <button type="button" className="till-button" title={whatsappTitle(phone)} onClick={share}>
          WhatsApp
        </button>
        <button ref={next} type="button" className="till-primary" onClick={() => p.onClose("")}>
          {NEXT_SALE_LABEL}
        </button>
      </div>
      <p className="till-muted till-small">{PANEL_FOOTER}</p>
    </section>
  );
}
