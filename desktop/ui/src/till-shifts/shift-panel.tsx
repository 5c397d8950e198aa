// The till's "Shift" tab: open a shift with a float, record money in and out
// of the drawer (queued in the native outbox, so it survives being offline),
// close with the counted cash, and print X and Z reports.
import { useCallback, useEffect, useRef, useState, type CSSProperties, type FormEvent } from "react";
import { apiRequest } from "../api";
import { formatAmount, formatMoney } from "../shared/formats";
import { useSession } from "../shared/session";
import { bridge, errorText } from "../start/bridge";
import {
  activeShiftSince,
  activeShiftTitle,
  amountLabel,
  canOpenShift,
  closedText,
  closeShiftRequest,
  countedDifference,
  countedLabel,
  drawerChoices,
  floatLabel,
  loadFailedText,
  movementEnqueue,
  movementRecordedText,
  movementRow,
  MOVEMENTS,
  movementWords,
  openShiftRequest,
  printReportArgs,
  readFloat,
  recentShiftRows,
  reportPrintedText,
  reportRequest,
  SHIFT_TEXTS as T,
  shiftCurrency,
  VARIANCE_REASONS,
  varianceText,
  WORKSPACE_REQUEST,
  type MoneyLocation,
  type MovementKind,
  type PrinterSetting,
  type ServerRequest,
  type Workspace,
  type ZOutcome,
} from "./shift-flows";

const BRAND = "#1f4f47";
const DANGER = "#b42318";
const SUCCESS = "#1d6b46";

const card: CSSProperties = { background: "#fff", border: "1px solid #e2dbd0", borderRadius: 12, padding: 16, marginBottom: 12 };
const field: CSSProperties = { padding: "8px 10px", borderRadius: 8, border: "1px solid #d6cfc4", boxSizing: "border-box", width: "100%" };
const button: CSSProperties = { borderRadius: 8, padding: "8px 14px", border: "1px solid #d6cfc4", background: "#fff", cursor: "pointer" };
const primary: CSSProperties = { ...button, background: BRAND, borderColor: BRAND, color: "#fff" };
const label: CSSProperties = { display: "block", fontWeight: 600, fontSize: 13, margin: "10px 0 4px" };

function send<T>(req: ServerRequest): Promise<T> {
  return apiRequest<T>(req.path, { method: req.method, body: req.body });
}

type Busy = "open" | "close" | "report" | "move" | null;

export function ShiftPanel() {
  const { session } = useSession();
  const [workspace, setWorkspace] = useState<Workspace | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [locations, setLocations] = useState<MoneyLocation[]>([]);
  const [printer, setPrinter] = useState<PrinterSetting | null>(null);
  const [busy, setBusy] = useState<Busy>(null);
  const [message, setMessage] = useState<{ text: string; ok: boolean } | null>(null);
  const loaded = useRef(false);

  const load = useCallback(async () => {
    try {
      const ws = await send<Workspace>(WORKSPACE_REQUEST);
      loaded.current = true;
      setWorkspace(ws);
      setLoadError(null);
    } catch (e) {
      // A later failure keeps what is shown, without a word.
      if (!loaded.current) setLoadError(loadFailedText(errorText(e)));
    }
  }, []);

  const lastSync = session?.last_sync_at ?? null;
  useEffect(() => {
    void load();
  }, [load, lastSync]);

  useEffect(() => {
    bridge.moneyLocations().then(
      (list) => setLocations(list as MoneyLocation[]),
      () => setLocations([]),
    );
    bridge.deviceSettingGet({ key: "printer" }).then(
      (value) => setPrinter(value && typeof value === "object" ? (value as PrinterSetting) : null),
      () => setPrinter(null),
    );
  }, []);

  // Runs one action: its busy word shows, the message is replaced by its
  // outcome, and a success loads the workspace again.
  const act = async (which: Busy, work: () => Promise<string>) => {
    setBusy(which);
    setMessage(null);
    try {
      const text = await work();
      setMessage({ text, ok: true });
      void load();
      return true;
    } catch (e) {
      setMessage({ text: errorText(e), ok: false });
      return false;
    } finally {
      setBusy(null);
    }
  };

  const printReport = async (shiftId: string): Promise<string> => {
    const report = await send<Record<string, unknown>>(reportRequest(shiftId));
    const args = printReportArgs(report, printer);
    await bridge.printShiftReport(args);
    return reportPrintedText(report.kind, args.target !== null && args.target !== undefined);
  };

  if (!workspace) {
    return (
      <section style={{ padding: 16 }}>
        {loadError ? (
          <div role="alert" style={{ color: DANGER }}>
            <p>{loadError}</p>
            <button type="button" style={button} onClick={() => void load()}>
              {T.tryAgain}
            </button>
          </div>
        ) : (
          <p>{T.loading}</p>
        )}
      </section>
    );
  }

  const currency = shiftCurrency(workspace);
  const shift = workspace.active_shift;
  const recent = recentShiftRows(workspace.recent_closed_shifts ?? [], currency);

  return (
    <section style={{ padding: 16, maxWidth: 760 }}>
      {message ? (
        <p role="status" style={{ color: message.ok ? BRAND : DANGER, fontWeight: 600 }}>
          {message.text}
        </p>
      ) : null}
      {shift ? (
        <>
          <div style={card}>
            <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center" }}>
              <h2 style={{ margin: 0, fontSize: 18 }}>{activeShiftTitle(shift)}</h2>
              <span style={{ background: "#e3f1ea", color: SUCCESS, borderRadius: 999, padding: "2px 10px", fontSize: 12, fontWeight: 700 }}>{T.openChip}</span>
            </div>
            <p style={{ margin: "4px 0 12px", color: "#5c544a" }}>{activeShiftSince(shift, currency)}</p>
            <p style={{ margin: 0, fontSize: 13, color: "#5c544a" }}>{T.expected}</p>
            <p style={{ margin: "0 0 12px", fontSize: 26, fontWeight: 700 }}>{formatMoney(shift.running_expected_cash_minor, currency)}</p>
            <div style={{ display: "grid", gridTemplateColumns: "repeat(3, 1fr)", gap: 8 }}>
              <Figure title={T.sales} value={String(shift.sales_count)} under={formatMoney(shift.sales_total_minor, currency)} />
              <Figure title={T.paidOut} value={formatAmount(shift.payouts_total_minor, currency)} under={currency} />
              <Figure title={T.banked} value={formatAmount(shift.drops_total_minor, currency)} under={currency} />
            </div>
            <button
              type="button"
              style={{ ...button, marginTop: 12 }}
              disabled={busy !== null}
              onClick={() => void act("report", () => printReport(shift.id))}
            >
              {busy === "report" ? T.printing : T.printX}
            </button>
            {shift.cash_movements.length > 0 ? (
              <>
                <h3 style={{ fontSize: 14, margin: "14px 0 6px" }}>{T.movementsTitle}</h3>
                <ul style={{ listStyle: "none", margin: 0, padding: 0 }}>
                  {shift.cash_movements.map((m, i) => {
                    const row = movementRow(m, currency);
                    return (
                      <li key={m.transaction_id ?? i} style={{ display: "flex", justifyContent: "space-between", padding: "3px 0" }}>
                        <span>{row.text}</span>
                        <span>{row.amount}</span>
                      </li>
                    );
                  })}
                </ul>
              </>
            ) : null}
          </div>
          <MoneyForm
            key={shift.id}
            shiftId={shift.id}
            currency={currency}
            onRecorded={(text) => {
              setMessage({ text, ok: true });
              void load();
            }}
            onStart={() => setMessage(null)}
            onBusy={(on) => setBusy(on ? "move" : null)}
          />
          <CloseForm
            key={`close-${shift.id}`}
            currency={currency}
            expected={shift.running_expected_cash_minor}
            busy={busy}
            onClose={(counted, reason) =>
              void act("close", async () => {
                await send(closeShiftRequest(shift.id, counted, shift.running_expected_cash_minor, reason));
                let z: ZOutcome;
                try {
                  z = { ok: true, message: await printReport(shift.id) };
                } catch (e) {
                  z = { ok: false, error: errorText(e) };
                }
                return closedText(z);
              })
            }
          />
        </>
      ) : (
        <OpenForm
          currency={currency}
          locations={locations}
          busy={busy}
          onOpen={(id, float) =>
            void act("open", async () => {
              await send(openShiftRequest(id, float));
              return T.opened;
            })
          }
        />
      )}
      {recent.length > 0 ? (
        <div style={card}>
          <ul style={{ listStyle: "none", margin: 0, padding: 0 }}>
            {recent.map((r) => (
              <li key={r.id} style={{ display: "flex", gap: 12, alignItems: "center", padding: "4px 0" }}>
                <span style={{ flex: 1 }}>{r.title}</span>
                <span style={{ color: r.tone === "success" ? SUCCESS : DANGER, fontWeight: 600 }}>{r.variance}</span>
                <button type="button" style={button} disabled={busy !== null} onClick={() => void act("report", () => printReport(r.id))}>
                  {T.reprintZ}
                </button>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
    </section>
  );
}

function Figure({ title, value, under }: { title: string; value: string; under: string }) {
  return (
    <div style={{ background: "#faf7f2", borderRadius: 10, padding: 10 }}>
      <div style={{ fontSize: 12, color: "#5c544a" }}>{title}</div>
      <div style={{ fontSize: 18, fontWeight: 700 }}>{value}</div>
      <div style={{ fontSize: 12, color: "#7a6f62" }}>{under}</div>
    </div>
  );
}

function OpenForm(props: { currency: string; locations: MoneyLocation[]; busy: Busy; onOpen: (id: string, float: number) => void }) {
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
      <p style={{ margin: 0, fontSize: 12, color: "#7a6f62", textTransform: "uppercase", letterSpacing: 1 }}>{T.noShift}</p>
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

function MoneyForm(props: {
  shiftId: string;
  currency: string;
  onRecorded: (text: string) => void;
  onStart: () => void;
  onBusy: (on: boolean) => void;
}) {
  const [kind, setKind] = useState<MovementKind>("payout");
  const [amount, setAmount] = useState("");
  const [reason, setReason] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const words = movementWords(kind);

  const submit = async (e?: FormEvent) => {
    e?.preventDefault();
    if (busy) return;
    props.onStart();
    const checked = movementEnqueue(props.shiftId, kind, amount, reason, props.currency);
    if (!checked.ok) {
      setError(checked.error);
      return;
    }
    setError(null);
    setBusy(true);
    props.onBusy(true);
    try {
      await bridge.outboxEnqueue(checked.value);
      setAmount("");
      setReason("");
      props.onRecorded(movementRecordedText(kind, checked.value.payload.amount_minor, props.currency));
    } catch (err) {
      setError(errorText(err));
    } finally {
      setBusy(false);
      props.onBusy(false);
    }
  };

  return (
    <form style={card} onSubmit={(e) => void submit(e)}>
      <h2 style={{ margin: "0 0 8px", fontSize: 16 }}>{T.moneyTitle}</h2>
      <div role="group" aria-label={T.moneyTitle} style={{ display: "flex", gap: 8 }}>
        {MOVEMENTS.map((m) => (
          <button key={m.kind} type="button" aria-pressed={m.kind === kind} style={m.kind === kind ? primary : button} onClick={() => setKind(m.kind)}>
            {m.button}
          </button>
        ))}
      </div>
      <label style={label}>
        {amountLabel(props.currency)}
        <input style={field} inputMode="decimal" value={amount} onChange={(e) => setAmount(e.target.value)} />
      </label>
      <input
        style={{ ...field, marginTop: 8 }}
        aria-label="Reason"
        placeholder={words.placeholder}
        value={reason}
        onChange={(e) => setReason(e.target.value)}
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

function CloseForm(props: { currency: string; expected: number; busy: Busy; onClose: (counted: number, reason: string | null) => void }) {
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
