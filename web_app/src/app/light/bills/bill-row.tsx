// One bill in the list: its line, its check box and buttons, its details
// when opened, and its right-click menu.
import { memo } from "react";
import type { MenuEntry } from "@ui/shared/menu-items";
import { contextMenuProps } from "@ui/shared/menus";
import { formatMoneyMinor } from "@web/lib/page-helpers";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import { isPending, isVoid, type Bill, type BillRepeat } from "./bill-form/bill-types";
import { choosable, dueText, menuLabel, noPaymentOn, payable, shortDate } from "./bills-logic";
import { ROW } from "./bills-texts";

export interface BillActions {
  toggle: (b: Bill) => void;
  choose: (b: Bill, on: boolean) => void;
  pay: (b: Bill) => void;
  schedule: (b: Bill) => void;
  open: (b: Bill) => void;
  billAgain: (b: Bill) => void;
  repeat: (b: Bill) => void;
  seeRepeat: () => void;
  cancel: (b: Bill) => void;
  bringBack: (b: Bill) => void;
  approve: (b: Bill) => void;
  reject: (b: Bill) => void;
  payNow: (b: Bill, scheduleId: string) => void;
  cancelSchedule: (b: Bill, scheduleId: string) => void;
  newFrom: (b: Bill) => void;
  allFrom: (b: Bill) => void;
  copyNumber: (b: Bill) => void;
}

export function rowMenu(b: Bill, a: BillActions): MenuEntry[] {
  const item = (label: string, onSelect: () => void, danger = false): MenuEntry => ({ kind: "item", label, onSelect, danger });
  const out: MenuEntry[] = [];
  if (payable(b)) out.push(item(ROW.pay, () => a.pay(b)), item(ROW.schedulePayment, () => a.schedule(b)));
  if (isPending(b) && b.balance_due_minor > 0) out.push(item(ROW.approveToPay, () => a.toggle(b)));
  out.push(item(ROW.openBill, () => a.open(b)), item(ROW.share, () => a.open(b)), { kind: "separator" }, item(ROW.billAgain, () => a.billAgain(b)));
  if (!isVoid(b) && !b.repeat_id) out.push(item(ROW.repeat, () => a.repeat(b)));
  if (b.repeat_id) out.push(item(ROW.seeRepeat, a.seeRepeat));
  if (b.supplier_id) out.push(item(menuLabel(ROW.newFrom(b.supplier_name)), () => a.newFrom(b)));
  out.push(item(menuLabel(ROW.allFrom(b.supplier_name)), () => a.allFrom(b)), item(ROW.copyNumber, () => a.copyNumber(b)), { kind: "separator" });
  if (!isVoid(b) && noPaymentOn(b)) out.push(item(ROW.cancelBillMenu, () => a.cancel(b), true));
  if (isVoid(b)) out.push(item(ROW.bringBackMenu, () => a.bringBack(b)));
  return out;
}

export interface BillRowProps {
  bill: Bill;
  currency: string;
  repeat: BillRepeat | null;
  now: Date;
  opened: boolean;
  chosen: boolean;
  waiting: boolean;
  busy: boolean;
  actions: BillActions;
}

export const BillRow = memo(function BillRow({ bill: b, currency, repeat, now, opened, chosen, waiting, busy, actions: a }: BillRowProps) {
  const money = (m: number) => formatMoneyMinor(m, currency);
  const voided = isVoid(b);
  const owing = b.balance_due_minor > 0;
  const pending = isPending(b);
  const partly = b.amount_paid_minor > 0 && owing;
  const schedules = b.payment_schedules.filter((s) => s.status === "scheduled");
  const second = voided ? `${ROW.cancelledOn(shortDate(b.voided_at))}${b.void_reason ? ROW.reason(b.void_reason) : ""}` : `${dueText(b, now)}${partly ? ROW.paidSoFar(money(b.amount_paid_minor)) : ""}`;
  const late = !voided && owing && second.includes("late");
  return (
    <li className={`vek-bill-row${opened ? " is-open" : ""}`} {...contextMenuProps(rowMenu(b, a), `${b.supplier_name} ${b.bill_number}`)}>
      <div className="vek-bill-line">
        <span className="vek-bill-check">
          {choosable(b) ? <input type="checkbox" aria-label={ROW.choose(b.supplier_name, b.bill_number)} checked={chosen} onChange={(e) => a.choose(b, e.target.checked)} /> : null}
        </span>
        <button type="button" className="vek-bill-main" aria-expanded={opened} onClick={() => a.toggle(b)}>
          <span className="vek-bill-supplier">{b.supplier_name}</span>
          <span className="vek-bill-number">
            {b.bill_number}
            {b.supplier_reference ? ROW.their(b.supplier_reference) : ""}
          </span>
          <span className="vek-bill-badges">
            {pending ? <span className="vek-bill-badge is-warn">{b.approval_status === "pending_second" ? ROW.second : ROW.waiting}</span> : null}
            {voided ? <span className="vek-bill-badge">{ROW.cancelled}</span> : null}
            {b.repeat_id ? <span className="vek-bill-badge">{repeat?.status === "paused" ? ROW.repeatStopped : ROW.repeats(repeat?.cadence_label ?? "")}</span> : null}
            {schedules.length > 0 ? <span className="vek-bill-badge">{ROW.scheduled}</span> : null}
            {waiting ? <span className="vek-bill-badge is-waiting">{WAITS_TEXT}</span> : null}
          </span>
          <span className={`vek-bill-due${late ? " is-late" : ""}`}>{second}</span>
        </button>
        <span className="vek-bill-amount">
          <strong>{money(owing ? b.balance_due_minor : b.total_minor)}</strong>
          {partly ? <small>{ROW.of(money(b.total_minor))}</small> : null}
        </span>
        <span className="vek-bill-buttons">
          {owing && !pending && !voided ? (
            <>
              <button type="button" disabled={busy || waiting} onClick={() => a.schedule(b)}>{ROW.schedule}</button>
              <button type="button" className="vek-primary" disabled={busy || waiting} onClick={() => a.pay(b)}>{ROW.pay}</button>
            </>
          ) : null}
          {owing && pending && !voided ? <button type="button" onClick={() => a.toggle(b)}>{ROW.approveToPay}</button> : null}
          {voided ? <button type="button" disabled={busy || waiting} onClick={() => a.bringBack(b)}>{ROW.bringBack}</button> : null}
        </span>
      </div>
      {opened ? (
        <div className="vek-bill-details">
          <div className="vek-bill-detail-actions">
            <button type="button" onClick={() => a.open(b)}>{ROW.openBill}</button>
            <button type="button" onClick={() => a.billAgain(b)}>{ROW.billAgain}</button>
            {!voided && !b.repeat_id ? <button type="button" onClick={() => a.repeat(b)}>{ROW.repeat}</button> : null}
            {b.repeat_id ? <button type="button" onClick={a.seeRepeat}>{ROW.seeRepeat}</button> : null}
            {!voided && noPaymentOn(b) ? <button type="button" className="vek-danger-button" disabled={busy || waiting} onClick={() => a.cancel(b)}>{ROW.cancelBill}</button> : null}
            {b.approval_status === "pending_owner" && !voided ? (
              <>
                <button type="button" className="vek-primary" disabled={busy} onClick={() => a.approve(b)}>{ROW.approve}</button>
                <button type="button" disabled={busy} onClick={() => a.reject(b)}>{ROW.reject}</button>
              </>
            ) : null}
          </div>
          <dl className="vek-bill-facts">
            <dt>{ROW.category}</dt>
            <dd>{(b.expense_category_code ?? "").replace(/_/g, " ")}</dd>
            <dt>{ROW.issued}</dt>
            <dd>{shortDate(b.issued_at)}</dd>
            {b.note ? (
              <>
                <dt>{ROW.note}</dt>
                <dd>{b.note}</dd>
              </>
            ) : null}
          </dl>
          {b.payments.length > 0 ? (
            <section aria-label={ROW.payments}>
              <h4>{ROW.payments}</h4>
              <ul>
                {b.payments.map((p) => (
                  <li key={p.id}>
                    <span>{`${shortDate(p.occurred_at)}${p.note ? ` · ${p.note}` : ""}`}</span> <strong>{money(p.amount_minor)}</strong>
                  </li>
                ))}
              </ul>
            </section>
          ) : null}
          {schedules.length > 0 ? (
            <section aria-label={ROW.scheduledHead}>
              <h4>{ROW.scheduledHead}</h4>
              <ul>
                {schedules.map((s) => (
                  <li key={s.id}>
                    <span>{ROW.scheduledLine(money(s.amount_minor), shortDate(s.scheduled_for))}</span>{" "}
                    <button type="button" disabled={busy} onClick={() => a.payNow(b, s.id)}>{ROW.payNow}</button>{" "}
                    <button type="button" disabled={busy} onClick={() => a.cancelSchedule(b, s.id)}>{ROW.cancel}</button>
                  </li>
                ))}
              </ul>
            </section>
          ) : null}
        </div>
      ) : null}
    </li>
  );
});
