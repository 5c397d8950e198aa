// The till's "Shift" tab: open a shift with a float, record money in and out
// of the drawer (queued in the native outbox, so it survives being offline),
// close with the counted cash, and print X and Z reports.
import { useCallback, useEffect, useReducer } from "react";
import { apiRequest } from "../api";
import { formatAmount, formatMoney } from "../shared/formats";
import { useSession } from "../shared/session";
import { bridge, errorText, type ShiftReportArg } from "../start/bridge";
import { readPrinterSetting } from "../start/native-read";
import {
  activeShiftSince,
  activeShiftTitle,
  closedText,
  closeShiftRequest,
  loadFailedText,
  movementRow,
  openShiftRequest,
  printReportArgs,
  recentShiftRows,
  reportPrintedText,
  reportRequest,
  SHIFT_TEXTS as T,
  shiftCurrency,
  WORKSPACE_REQUEST,
  type ServerRequest,
  type Workspace,
  type ZOutcome,
} from "./shift-flows";
import { CloseForm, MoneyForm, OpenForm } from "./shift-forms";
import { SHIFT_PANEL_START, shiftPanelReducer, type Busy } from "./shift-panel-state";
import { BRAND, button, card, DANGER, SUCCESS } from "./shift-styles";

function send<T>(req: ServerRequest): Promise<T> {
  return apiRequest<T>(req.path, { method: req.method, body: req.body });
}

export function ShiftPanel() {
  const { session } = useSession();
  const [{ workspace, loadError, locations, printer, busy, message }, dispatch] = useReducer(shiftPanelReducer, SHIFT_PANEL_START);
  const setMessage = (m: { text: string; ok: boolean } | null) => dispatch({ type: "message", message: m });

  const load = useCallback(async () => {
    try {
      dispatch({ type: "loaded", workspace: await send<Workspace>(WORKSPACE_REQUEST) });
    } catch (e) {
      dispatch({ type: "loadFailed", text: loadFailedText(errorText(e)) });
    }
  }, []);

  const lastSync = session?.last_sync_at ?? null;
  useEffect(() => {
    void load();
  }, [load, lastSync]);

  useEffect(() => {
    bridge.moneyLocations().then(
      (list) => dispatch({ type: "locations", list }),
      () => dispatch({ type: "locations", list: [] }),
    );
    bridge.deviceSettingGet({ key: "printer" }).then(
      (value) => dispatch({ type: "printer", printer: readPrinterSetting(value) }),
      () => dispatch({ type: "printer", printer: null }),
    );
  }, []);

  // Runs one action: its busy word shows, the message is replaced by its
  // outcome, and a success loads the workspace again.
  const act = async (which: Busy, work: () => Promise<string>) => {
    dispatch({ type: "busy", busy: which });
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
      dispatch({ type: "busy", busy: null });
    }
  };

  const printReport = async (shiftId: string): Promise<string> => {
    const report = await send<ShiftReportArg>(reportRequest(shiftId));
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
            onBusy={(on) => dispatch({ type: "busy", busy: on ? "move" : null })}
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
      <div style={{ fontSize: 12, color: "#6b6054" }}>{under}</div>
    </div>
  );
}
