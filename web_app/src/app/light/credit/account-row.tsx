// One customer of the list: initials, name and marks, the facts line, the
// quick buttons and the balance; pressing it opens or closes the customer.
import type { BusinessRecord } from "@web/lib/page-kit/data";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import { ageMark, entriesText, initials, isOwing, isSettled, money, rowFacts } from "./credit-logic";
import { openInNewWindow, reminderLink } from "./credit-output";
import { LIST } from "./credit-texts";
import type { CreditAccount, EntryType } from "./credit-types";

export function AccountRow({ a, open, waiting, business, onToggle, onEntry }: {
  a: CreditAccount;
  open: boolean;
  waiting: boolean;
  business: BusinessRecord | null;
  onToggle: () => void;
  onEntry: (type: EntryType) => void;
}) {
  const mark = ageMark(a);
  const remind = isOwing(a) ? reminderLink(a, business) : null;
  const stop = (fn: () => void) => (e: React.MouseEvent) => {
    e.stopPropagation();
    fn();
  };
  return (
    // A group, not a button: its quick buttons may not sit inside another
    // control. The name is the row's own button; a click anywhere else opens it too.
    <div
      className={`vek-cb-row-card${open ? " vek-cb-open" : ""}`}
      role="group"
      aria-label={a.customer_name}
      onClick={onToggle}
    >
      <span className="vek-cb-initials" aria-hidden="true">
        {initials(a.customer_name)}
      </span>
      <div className="vek-cb-who">
        <div className="vek-cb-name">
          <button type="button" className="vek-cb-name-button" aria-expanded={open} onClick={stop(onToggle)}>
            <strong>{a.customer_name}</strong>
          </button>
          {a.is_over_limit ? <span className="vek-cb-tag vek-cb-tag-danger">{LIST.overLimit}</span> : null}
          {mark ? <span className={`vek-cb-tag vek-cb-tag-${mark.tone}`}>{mark.text}</span> : null}
          {isSettled(a) ? <span className="vek-cb-tag vek-cb-tag-ok">{LIST.settled}</span> : null}
          {waiting ? <span className="vek-cb-tag vek-cb-tag-muted">{WAITS_TEXT}</span> : null}
        </div>
        <div className="vek-muted vek-cb-facts">{rowFacts(a, new Date()).join(" · ")}</div>
      </div>
      <div className="vek-cb-quick">
        <button type="button" onClick={stop(() => onEntry("credit"))}>
          {LIST.giveCredit}
        </button>
        {isOwing(a) ? (
          <button type="button" onClick={stop(() => onEntry("payment"))}>
            {LIST.pay}
          </button>
        ) : null}
        {remind ? (
          <button type="button" title={LIST.remindTip} onClick={stop(() => openInNewWindow(remind))}>
            {LIST.remind}
          </button>
        ) : null}
      </div>
      <div className="vek-cb-owed">
        <strong className={isOwing(a) ? "vek-cb-owing" : undefined}>{money(a.balance_minor, a.currency)}</strong>
        <span className="vek-muted">{a.entry_count > 0 ? entriesText(a.entry_count) : LIST.openLedger}</span>
      </div>
    </div>
  );
}
