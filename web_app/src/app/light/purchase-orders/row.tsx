// One purchase order in the list: its line, its buttons, its menu and, when
// opened, its lines and what can be done next.
import { contextMenuProps } from "@ui/shared/menus";
import type { MenuEntry } from "@ui/shared/menu-items";
import { PageLink } from "@ui/shared/page-link";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import { lineCountText, longDate, offers, quantityText, receivedShareText, statusWord } from "./po-logic";
import { MENU, P, ROW } from "./po-texts";
import type { PurchaseOrder } from "./po-types";

export type RowAct = "approve" | "markSent" | "receive" | "send" | "again" | "bill" | "link" | "openBill" | "close" | "delete" | "cancel" | "toggle" | "copy";

// `busy`: a write of this page is running, so the writing choices wait for it.
export function rowMenu(o: PurchaseOrder, opened: boolean, act: (a: RowAct) => void, waiting: boolean, busy = false): MenuEntry[] {
  const can = offers(o);
  const item = (label: string, a: RowAct, show: boolean, extra: Partial<{ danger: boolean; writes: boolean }> = {}): MenuEntry[] =>
    show ? [{ kind: "item", label, onSelect: () => act(a), danger: extra.danger, disabled: extra.writes ? waiting || busy : false }] : [];
  return [
    ...item(MENU.receive, "receive", can.receive, { writes: true }),
    ...item(MENU.markSent, "markSent", can.markSent, { writes: true }),
    ...item(MENU.makeBill, "bill", can.bill, { writes: true }),
    ...item(MENU.close, "close", can.close, { writes: true }),
    ...item(MENU.share, "send", true),
    ...item(MENU.orderAgain, "again", true),
    ...item(opened ? MENU.hide : MENU.show, "toggle", true),
    ...item(MENU.copy, "copy", true),
    { kind: "separator" },
    ...item(MENU.delete, "delete", can.delete, { danger: true, writes: true }),
    ...item(MENU.cancel, "cancel", can.cancel, { danger: true, writes: true }),
  ];
}

export function OrderRow({ order: o, opened, waiting, busy, act }: {
  order: PurchaseOrder;
  opened: boolean;
  waiting: boolean;
  busy: boolean;
  act: (a: RowAct) => void;
}) {
  const can = offers(o);
  const writeOff = busy || waiting;
  const when = o.expected_delivery_at ? ROW.deliverBy(longDate(o.expected_delivery_at)) : lineCountText(o.lines.length);
  const button = (label: string, a: RowAct, writes = true) => (
    <button type="button" disabled={writes && writeOff} onClick={() => act(a)}>{label}</button>
  );
  return (
    <li aria-label={o.po_number} className={`vek-po-row vek-po-${o.status}`} {...contextMenuProps(rowMenu(o, opened, act, waiting, busy), o.po_number)}>
      <div className="vek-po-head">
        <button type="button" className="vek-po-number" aria-expanded={opened} onClick={() => act("toggle")}>{o.po_number}</button>
        <span className="vek-po-supplier">{o.supplier_name || P.noSupplier}</span>
        <span className="vek-po-status">{statusWord(o.status)}</span>
        <span className="vek-po-when">{when}{receivedShareText(o)}</span>
        <strong className="vek-po-total">{formatMoneyMinor(o.total_minor, o.currency)}</strong>
        <span className="vek-po-actions">
          {can.approve ? button(ROW.approve, "approve") : null}
          {can.markSent ? button(ROW.markSent, "markSent") : null}
          {can.receive ? button(ROW.receive, "receive") : null}
          {button(ROW.send, "send", false)}
          {button(ROW.orderAgain, "again", false)}
        </span>
      </div>
      {waiting ? <span className="vek-po-waiting">{WAITS_TEXT}</span> : null}
      {opened ? (
        <div className="vek-po-details">
          <ul className="vek-po-lines">
            {o.lines.map((l) => (
              <li key={l.id}>
                <span>
                  {ROW.line(l.description, quantityText(l.quantity), formatMoneyMinor(l.unit_price_minor, o.currency))}
                </span>
                <span>
                  {l.quantity_received > 0 ? ROW.arrived(quantityText(l.quantity_received)) : ""}
                  {formatMoneyMinor(l.line_total_minor, o.currency)}
                </span>
              </li>
            ))}
          </ul>
          {o.note ? <p className="vek-po-note">{o.note}</p> : null}
          <div className="vek-po-actions">
            {can.bill ? button(ROW.billIt, "bill") : null}
            {can.bill ? button(ROW.linkBill, "link") : null}
            {can.openBill ? button(ROW.openBill, "openBill", false) : null}
            {can.close ? button(ROW.close, "close") : null}
            {can.delete ? button(ROW.delete, "delete") : null}
            {can.cancel ? button(ROW.cancel, "cancel") : null}
          </div>
          {can.stockHint ? (
            <p className="vek-po-hint">
              {ROW.hintBefore} <PageLink href="/light/products">{ROW.hintLink}</PageLink>.
            </p>
          ) : null}
        </div>
      ) : null}
    </li>
  );
}
