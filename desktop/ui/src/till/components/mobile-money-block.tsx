// The phone payment request shown for a mobile-money account: the customer's
// number and network, then the request's progress until it is paid.
import { useEffect, useRef, useState } from "react";
import { getWebToken } from "../../api/web-token";
import { apiBase } from "../../start/web-session";
import { mobileMoneyApi, type DirectFetch } from "../mobile-money-api";
import {
  ALREADY_SENT_TEXT,
  APPROVE_TEXT,
  canRequest,
  EXPIRED_TEXT,
  FAILED_TEXT,
  FORM_TITLE,
  LOADING_TEXT,
  MobileMoney,
  PAID_TEXT,
  pendingText,
  PHONE_PLACEHOLDER,
  requestButtonText,
  WAITING_TEXT,
  type MobileMoneyApi,
  type MobileMoneyState,
} from "../mobile-money";
import { PAYMENT as T } from "../payment-sheet-texts";
import type { MoneyLocation } from "../records";
import { useLatest } from "../../shared/use-latest";
import { tillFormats as F } from "../till-formats";

const directFetch: DirectFetch = (url, init) => fetch(url, init);

function defaultMobileMoneyApi(): MobileMoneyApi {
  return mobileMoneyApi({ apiBase: apiBase(), token: getWebToken(), fetch: directFetch });
}

export function MobileMoneyBlock(p: {
  api: MobileMoneyApi | null;
  account: MoneyLocation;
  total: number;
  currency: string;
  phone: string;
  onPaid: (ref: string) => void;
}) {
  const [state, setState] = useState<MobileMoneyState>({ kind: "loading" });
  const [phone, setPhone] = useState(p.phone);
  const [correspondent, setCorrespondent] = useState("");
  // The block reads these as they are when it starts; only the account makes a new one.
  const latest = useLatest({ api: p.api, label: p.account.label, onPaid: p.onPaid });
  const mm = useRef<MobileMoney | null>(null);

  useEffect(() => {
    const block = new MobileMoney({
      api: latest.current.api ?? defaultMobileMoneyApi(),
      clock: { setTimeout: (fn, ms) => window.setTimeout(fn, ms), clearTimeout: (h) => window.clearTimeout(h as number) },
      accountId: p.account.id,
      accountLabel: latest.current.label,
      onChange: (s) => {
        setState(s);
        if (s.kind === "form") setCorrespondent((c) => c || s.channels[0]?.correspondent || "");
      },
      onPaid: (ref) => latest.current.onPaid(ref),
    });
    mm.current = block;
    void block.start();
    return () => block.stop();
    // One block per account shown.
  }, [p.account.id, latest]);

  const total = F.formatAmount(p.total, p.currency);
  if (state.kind === "loading") return <p className="till-muted">{LOADING_TEXT}</p>;
  if (state.kind === "unavailable") return <p className="till-note">{state.message}</p>;
  if (state.kind === "pending") {
    return (
      <div className="till-mm" aria-live="polite">
        <p>
          <strong>{WAITING_TEXT}</strong>
        </p>
        <p>{pendingText(state.request, p.currency, total)}</p>
        <p className="till-muted">{APPROVE_TEXT}</p>
        <button type="button" className="till-button" onClick={() => mm.current?.cancel()}>
          {T.cancelRequest}
        </button>
      </div>
    );
  }
  if (state.kind === "paid") return <p className="till-good">{PAID_TEXT}</p>;
  if (state.kind === "expired" || state.kind === "failed") {
    return (
      <div className="till-mm">
        <p className="till-danger">{state.kind === "expired" ? EXPIRED_TEXT : FAILED_TEXT}</p>
        <button type="button" className="till-button" onClick={() => mm.current?.tryAgain()}>
          {T.tryAgain}
        </button>
      </div>
    );
  }
  const send = () => void mm.current?.send(phone, correspondent, p.total);
  return (
    <div className="till-mm">
      <p>
        <strong>{FORM_TITLE}</strong>
      </p>
      <input
        className="till-input"
        aria-label={T.phone}
        placeholder={PHONE_PLACEHOLDER}
        value={phone}
        onChange={(e) => setPhone(e.target.value)}
      />
      <select className="till-input" aria-label={T.network} value={correspondent} onChange={(e) => setCorrespondent(e.target.value)}>
        {state.channels.map((c) => (
          <option key={c.correspondent} value={c.correspondent}>
            {c.correspondent_label}
          </option>
        ))}
      </select>
      <button type="button" className="till-button" disabled={state.sending || !canRequest(phone)} onClick={send}>
        {requestButtonText(state.sending, p.currency, total)}
      </button>
      {state.error && <p className="till-danger">{state.error}</p>}
      <p className="till-muted">{ALREADY_SENT_TEXT}</p>
    </div>
  );
}
