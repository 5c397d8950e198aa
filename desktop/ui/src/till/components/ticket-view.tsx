// The ticket side of the till: customer picker, lines with their editor and
// menu, the flash line, discount, hold and clear, totals and payment buttons.
import { memo, useCallback, useEffect, useRef, useState } from "react";
import {
  fromCustomer,
  newCustomerLabel,
  offersNewCustomer,
  pickerHead,
  pickerList,
  pickerRowDetail,
  pickOnEnter,
  PICKER_EMPTY,
} from "../customer-picker";
import { discountButtonLabel, keepPercentInput, LINE_DISCOUNTS, parseOtherPercent, TICKET_DISCOUNTS } from "../discounts";
import type { SelectedCustomer } from "../holds";
import { lineMenu, NOTE_PLACEHOLDER, noteFromText, percentOff, perUnitText, priceFromText, qtyBadgeText, qtyFromText } from "../line-editor";
import type { Customer, MoneyLocation } from "../records";
import { lineTotal, totalLabel, unitPrice, ticketTotals, cutNote, type Ticket, type TicketLine } from "../ticket";
import { NO_ACCOUNTS, paymentButtons, savedText, type PaymentButton } from "../ticket-panel";
import { tillFormats as F } from "../till-formats";
import { ContextMenu, type MenuAt } from "./context-menu";
import { useLatest } from "../../shared/use-latest";

export interface Flash {
  text: string;
  tone: "good" | "bad";
}

export interface TicketViewProps {
  ticket: Ticket;
  currency: string;
  customers: readonly Customer[];
  customer: SelectedCustomer | null;
  onCustomer: (c: SelectedCustomer | null) => void;
  accounts: readonly MoneyLocation[];
  flash: Flash | null;
  onQty: (key: string, n: number) => void;
  onLine: (key: string, change: Partial<Pick<TicketLine, "price" | "note">>) => void;
  onRemove: (key: string) => void;
  onDiscount: (pct: number) => void;
  onHold: () => void;
  onClear: () => void;
  onPay: (button: PaymentButton) => void;
}

// Drawn again only when one of its props changes: a keystroke in the search
// box leaves it alone.
export const TicketView = memo(function TicketView(p: TicketViewProps) {
  const { ticket, currency } = p;
  const totals = ticketTotals(ticket);
  const empty = ticket.lines.length === 0;
  const [editing, setEditing] = useState<string | null>(null);
  const [menu, setMenu] = useState<MenuAt | null>(null);
  const [discountOpen, setDiscountOpen] = useState(false);
  const saved = savedText(totals.saved, currency, F.formatAmount);
  const buttons = paymentButtons(p.accounts, totals.total, currency, p.customer, empty, F.formatAmount);

  const openMenu = (e: React.MouseEvent, line: TicketLine) => {
    e.preventDefault();
    const run: Record<string, () => void> = {
      "One more": () => p.onQty(line.key, line.qty + 1),
      "One fewer": () => p.onQty(line.key, line.qty - 1),
      "Change price, quantity or note": () => setEditing(line.key),
      "Remove from the sale": () => p.onRemove(line.key),
    };
    setMenu({ x: e.clientX, y: e.clientY, items: lineMenu(line).map((item) => ({ ...item, run: run[item.label]! })) });
  };
  const latestMenu = useLatest(openMenu);
  const onLineMenu = useCallback((e: React.MouseEvent, line: TicketLine) => latestMenu.current(e, line), [latestMenu]);

  return (
    <section className="till-ticket">
      <CustomerPicker customers={p.customers} customer={p.customer} currency={currency} onPick={p.onCustomer} />
      <div className="till-lines">
        {empty ? (
          <div className="till-clean">
            <p>
              <strong>A clean ticket</strong>
            </p>
            <p className="till-muted">
              Tap a product, scan a barcode, or press a quick key. Type <b>3*</b> first to sell three.
            </p>
          </div>
        ) : (
          ticket.lines.map((line) =>
            editing === line.key ? (
              <LineEditor key={line.key} line={line} {...p} onDone={() => setEditing(null)} />
            ) : (
              <LineRow
                key={line.key}
                line={line}
                discountPct={ticket.discountPct}
                currency={currency}
                onOpen={setEditing}
                onMenu={onLineMenu}
              />
            ),
          )
        )}
      </div>
      <p className={`till-flash ${p.flash?.tone === "good" ? "till-good" : "till-danger"}`} role="status">
        {p.flash?.text ?? ""}
      </p>
      <div className="till-actions">
        <div className="till-popover-anchor">
          <button type="button" className="till-button" disabled={empty} onClick={() => setDiscountOpen((o) => !o)}>
            {discountButtonLabel(ticket.discountPct)}
          </button>
          {discountOpen && (
            <DiscountChoices
              onPick={(pct) => {
                p.onDiscount(pct);
                setDiscountOpen(false);
              }}
              onClose={() => setDiscountOpen(false)}
            />
          )}
        </div>
        <button type="button" className="till-button" title="F8" disabled={empty} onClick={p.onHold}>
          Hold
        </button>
        <button type="button" className="till-button" disabled={empty} onClick={p.onClear}>
          Clear
        </button>
      </div>
      {saved && (
        <>
          <p className="till-row">
            <span>Subtotal</span>
            <span>{`${currency} ${F.formatAmount(totals.subtotal, currency)}`}</span>
          </p>
          <p className="till-row">
            <span>Discount</span>
            <span>{saved}</span>
          </p>
        </>
      )}
      <p className="till-row till-total">
        <span>{totalLabel(totals.items)}</span>
        <span>
          <span className="till-muted">{currency}</span> <strong data-testid="ticket-total">{F.formatAmount(totals.total, currency)}</strong>
        </span>
      </p>
      {p.accounts.length === 0 ? (
        <p className="till-note">{NO_ACCOUNTS}</p>
      ) : (
        <div className="till-pay">
          {buttons.map((b, i) => (
            <button
              key={`${b.mode}-${b.accountId ?? ""}`}
              type="button"
              className={i === 0 ? "till-primary till-wide" : "till-button"}
              title={b.title ?? undefined}
              disabled={b.disabled}
              onClick={() => p.onPay(b)}
            >
              {b.label}
            </button>
          ))}
        </div>
      )}
      {menu && <ContextMenu menu={menu} onClose={() => setMenu(null)} />}
    </section>
  );
});

interface LineRowProps {
  line: TicketLine;
  discountPct: number;
  currency: string;
  onOpen: (key: string) => void;
  onMenu: (e: React.MouseEvent, line: TicketLine) => void;
}

// Lines are values: a scan draws only the line it added or changed.
const LineRow = memo(function LineRow(p: LineRowProps) {
  const { line, discountPct, currency } = p;
  const unit = unitPrice(line, discountPct);
  const shelf = line.product.price_minor;
  return (
    <div
      className="till-line"
      role="button"
      tabIndex={0}
      onClick={() => p.onOpen(line.key)}
      onContextMenu={(e) => p.onMenu(e, line)}
      data-line={line.key}
    >
      <span className="till-qty">{qtyBadgeText(line)}</span>
      <span className="till-line-main">
        <span className="till-name">{line.product.name}</span>
        <span className="till-muted till-small">
          {unit !== shelf && <s>{F.formatAmount(shelf, currency)}</s>} {F.formatAmount(unit, currency)} {perUnitText(line.product)}
          {line.note ? ` · ${line.note}` : ""}
          {line.by && <span className="till-via">{`via ${line.by}`}</span>}
        </span>
      </span>
      <span className="till-amount">{F.formatAmount(lineTotal(line, discountPct), currency)}</span>
    </div>
  );
});

function LineEditor(p: TicketViewProps & { line: TicketLine; onDone: () => void }) {
  const { line, currency } = p;
  const [qtyText, setQtyText] = useState(String(line.qty));
  const [priceText, setPriceText] = useState(line.price === null ? "" : F.formatAmount(line.price, currency));
  const [noteText, setNoteText] = useState(line.note ?? "");
  // The texts follow a quantity or price changed elsewhere (set while rendering, as React advises).
  const [shownQty, setShownQty] = useState(line.qty);
  if (shownQty !== line.qty) {
    setShownQty(line.qty);
    setQtyText(String(line.qty));
  }
  const [shownPrice, setShownPrice] = useState({ price: line.price, currency });
  if (shownPrice.price !== line.price || shownPrice.currency !== currency) {
    setShownPrice({ price: line.price, currency });
    setPriceText(line.price === null ? "" : F.formatAmount(line.price, currency));
  }

  const applyPrice = () => p.onLine(line.key, { price: priceFromText(priceText, line.product, currency, F.parseAmount) });
  const applyNote = () => p.onLine(line.key, { note: noteFromText(noteText) });
  return (
    <div className="till-editor" data-line={line.key}>
      <p className="till-name">{line.product.name}</p>
      <label className="till-label">Quantity</label>
      <div className="till-chips">
        <button type="button" className="till-chip" aria-label="One fewer" onClick={() => p.onQty(line.key, line.qty - 1)}>
          −
        </button>
        <input
          className="till-input till-narrow"
          aria-label="Quantity"
          value={qtyText}
          onChange={(e) => {
            const digits = e.target.value.replace(/\D/g, "");
            setQtyText(digits);
            const n = qtyFromText(digits);
            if (n !== null) p.onQty(line.key, n);
          }}
        />
        <button type="button" className="till-chip" aria-label="One more" onClick={() => p.onQty(line.key, line.qty + 1)}>
          +
        </button>
        <button type="button" className="till-chip" onClick={() => p.onRemove(line.key)}>
          Remove
        </button>
      </div>
      <label className="till-label">Price</label>
      <div className="till-chips">
        <input
          className="till-input till-narrow"
          aria-label="Price"
          placeholder={F.formatAmount(line.product.price_minor, currency)}
          value={priceText}
          onChange={(e) => setPriceText(e.target.value)}
          onBlur={applyPrice}
          onKeyDown={(e) => e.key === "Enter" && applyPrice()}
        />
        {LINE_DISCOUNTS.map((pct) => (
          <button key={pct} type="button" className="till-chip" onClick={() => p.onLine(line.key, { price: percentOff(line.product, pct) })}>
            {`−${pct}%`}
          </button>
        ))}
      </div>
      <label className="till-label">Note</label>
      <input
        className="till-input"
        aria-label="Note"
        placeholder={NOTE_PLACEHOLDER}
        value={noteText}
        onChange={(e) => setNoteText(cutNote(e.target.value))}
        onBlur={applyNote}
        onKeyDown={(e) => {
          if (e.key === "Enter") {
            applyNote();
            p.onDone();
          }
        }}
      />
    </div>
  );
}

function DiscountChoices({ onPick, onClose }: { onPick: (pct: number) => void; onClose: () => void }) {
  const [other, setOther] = useState("");
  const box = useRef<HTMLDivElement>(null);
  const close = useLatest(onClose);
  useEffect(() => {
    const away = (e: MouseEvent) => !box.current?.parentElement?.contains(e.target as Node) && close.current();
    window.addEventListener("mousedown", away);
    return () => window.removeEventListener("mousedown", away);
  }, [close]);
  return (
    <div ref={box} className="till-popover" role="menu" onKeyDown={(e) => e.key === "Escape" && onClose()}>
      <button type="button" role="menuitem" onClick={() => onPick(0)}>
        None
      </button>
      {TICKET_DISCOUNTS.map((pct) => (
        <button key={pct} type="button" role="menuitem" onClick={() => onPick(pct)}>
          {`${pct}%`}
        </button>
      ))}
      <input
        className="till-input"
        aria-label="Other %"
        placeholder="Other %"
        value={other}
        onChange={(e) => setOther(keepPercentInput(e.target.value))}
        onKeyDown={(e) => {
          if (e.key !== "Enter") return;
          const v = parseOtherPercent(other);
          if (v !== null) onPick(v);
        }}
      />
    </div>
  );
}

function CustomerPicker(p: {
  customers: readonly Customer[];
  customer: SelectedCustomer | null;
  currency: string;
  onPick: (c: SelectedCustomer | null) => void;
}) {
  const [open, setOpen] = useState(false);
  const [text, setText] = useState("");
  const box = useRef<HTMLDivElement>(null);
  const head = pickerHead(p.customer, p.currency, F.formatAmount);
  const listed = open ? pickerList(p.customers, text) : [];
  useEffect(() => {
    if (!open) return;
    const away = (e: MouseEvent) => !box.current?.contains(e.target as Node) && setOpen(false);
    window.addEventListener("mousedown", away);
    return () => window.removeEventListener("mousedown", away);
  }, [open]);
  const pick = (c: SelectedCustomer | null) => {
    if (c) p.onPick(c);
    setOpen(false);
    setText("");
  };
  return (
    <div className="till-customer" ref={box}>
      <button type="button" className="till-customer-head" onClick={() => setOpen((o) => !o)}>
        <strong>{head.title}</strong>
        <span className="till-muted till-small">{head.detail}</span>
      </button>
      {p.customer && (
        <button type="button" className="till-icon" aria-label="Back to walk-in" title="Back to walk-in" onClick={() => p.onPick(null)}>
          ×
        </button>
      )}
      {open && (
        <div className="till-popover till-picker">
          <input
            className="till-input"
            autoFocus
            aria-label="Name or phone…"
            placeholder="Name or phone…"
            value={text}
            onChange={(e) => setText(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Escape") setOpen(false);
              if (e.key === "Enter") pick(pickOnEnter(listed, text));
            }}
          />
          {listed.map((c) => (
            <button key={c.id} type="button" role="option" aria-selected={false} onClick={() => pick(fromCustomer(c))}>
              <span>{c.name}</span>
              <span className="till-muted till-small">{pickerRowDetail(c, p.currency, F.formatAmount)}</span>
            </button>
          ))}
          {offersNewCustomer(listed, text) && (
            <button type="button" onClick={() => pick({ id: null, name: text.trim(), phone: null, owes: 0 })}>
              {newCustomerLabel(text)}
            </button>
          )}
          {listed.length === 0 && <p className="till-muted">{PICKER_EMPTY}</p>}
        </div>
      )}
    </div>
  );
}
