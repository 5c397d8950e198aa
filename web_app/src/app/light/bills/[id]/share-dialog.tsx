// Sharing a bill with its supplier: what was received or a payment advice, by
// WhatsApp, e-mail, the system's share sheet, print or a copy.
import { useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { copyText } from "@ui/shared/menus";
import { mailtoLink, whatsappNumberFor, whatsappShareLink } from "@web/lib/page-helpers";
import { useBusiness, type PageAccount } from "@web/lib/page-kit/data";
import type { Bill } from "../bill-form/bill-types";
import { defaultKind, partyOf, SHARE, shareDetail, shareSubject, shareText, somethingPaid, type ShareKind } from "./bill-output";

export function ShareDialog({ account, bill, onPrint, onClose }: { account: PageAccount; bill: Bill; onPrint: () => void; onClose: () => void }) {
  const business = useBusiness(account).data;
  const [kind, setKind] = useState<ShareKind>(() => defaultKind(bill));
  const [copied, setCopied] = useState(false);
  const party = partyOf(bill);
  const name = business?.name ?? "";
  const whatsapp = shareText(bill, kind, name, "whatsapp");
  const email = shareText(bill, kind, name, "email");
  const subject = shareSubject(bill, kind);
  const number = whatsappNumberFor(party.phone, business?.country_code || "UG");
  const paid = somethingPaid(bill);
  const canShare = typeof navigator !== "undefined" && typeof navigator.share === "function";

  return (
    <ModalDialog title={SHARE.title(bill.bill_number)} onClose={onClose}>
      <p className="vek-muted">{shareDetail(bill)}</p>
      <div role="radiogroup" className="vek-row vek-wrap">
        <label>
          <input type="radio" name="share-kind" checked={kind === "received"} onChange={() => setKind("received")} />
          {SHARE.received}
        </label>
        <label title={paid ? undefined : SHARE.nothingPaid}>
          <input type="radio" name="share-kind" disabled={!paid} checked={kind === "advice"} onChange={() => setKind("advice")} />
          {SHARE.advice}
          {paid ? null : <small className="vek-muted"> {SHARE.nothingPaid}</small>}
        </label>
      </div>
      <pre className="vek-bill-preview" aria-label="Message">
        {whatsapp}
      </pre>
      {!party.phone && !party.email ? <p className="vek-muted">{SHARE.noContact}</p> : null}
      <div className="vek-row vek-wrap">
        <a className="vek-bp-linkbutton" href={whatsappShareLink(number, whatsapp)} target="_blank" rel="noopener noreferrer">
          WhatsApp
        </a>
        <a className="vek-bp-linkbutton" href={mailtoLink(party.email ?? "", subject, email)}>
          Email
        </a>
        {canShare ? (
          <button type="button" onClick={() => void navigator.share({ title: subject, text: email }).catch(() => {})}>
            Share…
          </button>
        ) : null}
        <button type="button" onClick={onPrint}>
          Print / PDF
        </button>
        <button type="button" onClick={() => void copyText(email).then(() => setCopied(true), () => {})}>
          {copied ? SHARE.copied : "Copy"}
        </button>
      </div>
    </ModalDialog>
  );
}
