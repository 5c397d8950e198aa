// The "Shift" tab's forms: open a shift with a float, record money in or out
// of the drawer (queued in the native outbox), and close with the count.
import { useReducer, useState, type FormEvent } from "react";
import { bridge, errorText } from "../start/bridge";
import {
  amountLabel,
  canOpenShift,
  countedDifference,
  countedLabel,
  drawerChoices,
  floatLabel,
  movementEnqueue,
  movementRecordedText,
  MOVEMENTS,
  movementWords,
  readFloat,
  SHIFT_TEXTS as T,
  VARIANCE_REASONS,
  varianceText,
  type MoneyLocation,
} from "./shift-flows";
import { MONEY_FORM_START, moneyFormReducer, type Busy } from "./shift-panel-state";
import { button, card, DANGER, field, label, primary, SUCCESS } from "./shift-styles";

export function OpenForm(props: { currency: string; locations: MoneyLocation[]; busy: Busy; onOpen: (id: string, float: number) => void }) {
  const choices = drawerChoices(props.locations);
  const [drawer, setDrawer] = useState<string>("");
  const [float, setFloat] = useState("");
  const chosen = drawer || choices[0]?.id || "";
  const ready = canOpenShift(chosen, float, props.currency) && props.busy === null;
  const submit = (e: FormEvent) => {
    e.preventDefault();
    const minor = readFloat(float, props.currency);
    if (ready && minor !== null) props.onOpen(chosen, minor);
  };
  return (
    <form style={card} onSubmit={submit}>
      <p style={{ margin: 0, fontSize: 12, color: "#6b6054", textTransform: "uppercase", letterSpacing: 1 }}>{T.noShift}</p>
      <h2 style={{ margin: "2px 0 4px", fontSize: 18 }}>{T.openTitle}</h2>
      <p style={{ margin: 0, color: "#5c544a" }}>{T.openHelp}</p>
      <label style={label}>
        {T.drawer}
        <select style={field} value={chosen} onChange={(e) => setDrawer(e.target.value)}>
          {choices.map((l) => (
            <option key={l.id} value={l.id}>
              {l.label}
            </option>
          ))}
        </select>
      </label>
      <label style={label}>
        {floatLabel(props.currency)}
        <input style={field} inputMode="decimal" placeholder="0" value={float} onChange={(e) => setFloat(e.target.value)} />
      </label>
      <button type="submit" style={{ ...primary, marginTop: 12 }} disabled={!ready}>
        {props.busy === "open" ? T.opening : T.openButton}
      </button>
    </form>
  );
}

export function MoneyForm(props: {
  shiftId: string;
  currency: string;
  onRecorded: (text: string) => void;
  onStart: () => void;
  onBusy: (on: boolean) => void;
}) {
  const [{ kind, amount, reason, error, busy }, dispatch] = useReducer(moneyFormReducer, MONEY_FORM_START);
  const words = movementWords(kind);

  const submit = async (e?: FormEvent) => {
    e?.preventDefault();
    if (busy) return;
    props.onStart();
    const checked = movementEnqueue(props.shiftId, kind, amount, reason, props.currency);
    if (!checked.ok) {
      dispatch({ type: "refused", error: checked.error });
      return;
    }
    dispatch({ type: "sending" });
    props.onBusy(true);
    try {
      await bridge.outboxEnqueue(checked.value);
      dispatch({ type: "recorded" });
      props.onRecorded(movementRecordedText(kind, checked.value.payload.amount_minor, props.currency));
    } catch (err) {
      dispatch({ type: "failed", error: errorText(err) });
    } finally {
      dispatch({ type: "done" });
      props.onBusy(false);
    }
  };

  return (
    <form style={card} onSubmit={(e) => void submit(e)}>
      <h2 style={{ margin: "0 0 8px", fontSize: 16 }}>{T.moneyTitle}</h2>
      <div role="group" aria-label={T.moneyTitle} style={{ display: "flex", gap: 8 }}>
        {MOVEMENTS.map((m) => (
          <button key={m.kind} type="button" aria-pressed={m.kind === kind} style={m.kind === kind ? primary : button} onClick={() => dispatch({ type: "kind", kind: m.kind })}>
            {m.button}
          </button>
        ))}
      </div>
      <label style={label}>
        {amountLabel(props.currency)}
        <input style={field} inputMode="decimal" value={amount} onChange={(e) => dispatch({ type: "amount", text: e.target.value })} />
      </label>
      <input
        style={{ ...field, marginTop: 8 }}
        aria-label="Reason"
        placeholder={words.placeholder}
        value={reason}
        onChange={(e) => dispatch({ type: "reason", text: e.target.value })}
      />
      {error ? (
        <p role="alert" style={{ color: DANGER, margin: "6px 0 0" }}>
          {error}
        </p>
      ) : null}
      <button type="submit" style={{ ...primary, marginTop: 10 }} disabled={busy}>
        {T.record}
      </button>
    </form>
  );
}

export function CloseForm(props: { currency: string; expected: number; busy: Busy; onClose: (counted: number, reason: string | null) => void }) {
  const [counted, setCounted] = useState("");
  const [reason, setReason] = useState<string | null>(null);
  const difference = countedDifference(counted, props.expected, props.currency);
  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (difference === null || props.busy !== null) return;
    props.onClose(props.expected + difference, reason);
  };
  return (
    <form style={card} onSubmit={submit}>
      <h2 style={{ margin: "0 0 4px", fontSize: 16 }}>{T.closeTitle}</h2>
      <p style={{ margin: 0, color: "#5c544a" }}>{T.closeHelp}</p>
      <label style={label}>
        {countedLabel(props.currency)}
        <input style={field} inputMode="decimal" value={counted} onChange={(e) => setCounted(e.target.value)} />
      </label>
      {difference !== null ? (
        <p style={{ fontWeight: 600, color: difference === 0 ? SUCCESS : DANGER }}>{varianceText(difference, props.currency)}</p>
      ) : null}
      {difference !== null && difference !== 0 ? (
        <label style={label}>
          {T.whyNoMatch}
          <select style={field} value={reason ?? ""} onChange={(e) => setReason(e.target.value || null)}>
            <option value="" />
            {VARIANCE_REASONS.map((r) => (
              <option key={r.value} value={r.value}>
                {r.label}
              </option>
            ))}
          </select>
        </label>
      ) : null}
      <button type="submit" style={{ ...primary, marginTop: 10 }} disabled={difference === null || props.busy !== null}>
        {props.busy === "close" ? T.closing : T.closeButton}
      </button>
    </form>
  );
}
