// The customer display window: what is rung up, the amount to pay and, after
// payment, the change and a thank-you. It only listens to "display:state";
// it makes no command or server call.
import { useEffect, useState } from "react";
import { subscribe } from "../platform/ipc";
import {
  DISPLAY_EVENT,
  IDLE_TEXT,
  IDLE_TITLE,
  readDisplayState,
  shownLines,
  THANK_YOU,
  toPayLabel,
  type DisplayState,
} from "../till/display-state";
import "./display-page.css";

export function DisplayPage() {
  const [state, setState] = useState<DisplayState>({ kind: "idle", business: "" });
  useEffect(
    () =>
      subscribe(DISPLAY_EVENT, (payload) => {
        const next = readDisplayState(payload);
        if (next) setState(next);
      }),
    [],
  );
  return (
    <main className="cd" aria-label="Customer display" data-kind={state.kind}>
      <header className="cd-head">
        <svg className="cd-logo" viewBox="8 8 240 240" aria-hidden="true">
          <rect x="8" y="8" width="240" height="240" fill="#172b28" />
          <path d="M66 74 L128 184 L190 74" fill="none" stroke="#fbf6ea" strokeWidth="30" strokeLinecap="round" strokeLinejoin="round" />
          <circle cx="190" cy="184" r="17" fill="#e0a458" />
        </svg>
        <span className="cd-business">{state.business}</span>
      </header>
      {state.kind === "idle" && (
        <section className="cd-centre">
          <p className="cd-huge">{IDLE_TITLE}</p>
          <p className="cd-text">{IDLE_TEXT}</p>
        </section>
      )}
      {state.kind === "ticket" && (
        <section className="cd-ticket">
          <ul className="cd-lines">
            {shownLines(state).map((line, i) => (
              <li key={i}>
                <span>
                  <span className="cd-qty">{line.qty}</span> {line.name}
                </span>
                <span>{line.total}</span>
              </li>
            ))}
          </ul>
          <div className="cd-card">
            <p className="cd-text">{toPayLabel(state.items)}</p>
            <p className="cd-huge">{state.total}</p>
          </div>
        </section>
      )}
      {state.kind === "paid" && (
        <section className="cd-centre">
          <p className="cd-stamp">PAID</p>
          <p className="cd-big">{state.total}</p>
          <p className="cd-text">{state.method}</p>
          {state.change !== null && (
            <div className="cd-card">
              <p className="cd-text">Your change</p>
              <p className="cd-huge">{state.change}</p>
            </div>
          )}
          <p className="cd-text">{THANK_YOU}</p>
        </section>
      )}
    </main>
  );
}
