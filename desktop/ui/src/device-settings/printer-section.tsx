// Receipt printer: where receipts print, on what paper, and a test page.
import { useEffect, useState } from "react";
import { formatDateTime } from "../shared/formats";
import { bridge } from "../start/bridge";
import {
  portDigits,
  portProblem,
  previewTestPageHtml,
  storedValue,
  targetFromForm,
  targetLabel,
  type PrinterForm,
  type PrinterKind,
} from "./printer-form";
import { MessageLine, Section, Switch, useSectionAction } from "./section-kit";

const KINDS: { kind: PrinterKind; label: string }[] = [
  { kind: "preview", label: "Print window / PDF" },
  { kind: "network", label: "Network (IP)" },
  { kind: "cups", label: "System printer" },
  { kind: "device", label: "USB / serial port" },
];

export function PrinterSection({ initial, businessName }: { initial: PrinterForm; businessName: string | null }) {
  const [form, setForm] = useState(initial);
  const [queues, setQueues] = useState<string[]>([]);
  const action = useSectionAction();
  const { busy, run, setMessage } = action;
  const change = (patch: Partial<PrinterForm>) => setForm((f) => ({ ...f, ...patch }));
  const preview = form.kind === "preview";

  const refreshQueues = () => {
    bridge.listPrinters().then(setQueues, () => {});
  };
  useEffect(refreshQueues, []);

  // Says what is wrong with the port and answers false when it cannot be used.
  const portUsable = () => {
    const problem = portProblem(form);
    if (problem) setMessage({ text: problem, tone: "error" });
    return problem === null;
  };

  const save = () => {
    if (!portUsable()) return;
    const target = targetFromForm(form);
    if (!preview && !target) {
      setMessage({ text: "Say where the printer is first, or choose Print window / PDF.", tone: "error" });
      return;
    }
    void run(
      "save",
      () => bridge.deviceSettingSet({ key: "printer", value: storedValue(form, target) }),
      () =>
        preview
          ? "Saved. Receipts open in the Desktop Print window (for any system printer or PDF) and auto-save to Receipts/."
          : "Saved. Receipts print on this hardware printer from the next sale.",
    );
  };

  const testPage = () => {
    if (preview) {
      const html = previewTestPageHtml({ header: form.header, footer: form.footer, businessName, nowText: formatDateTime(new Date()) });
      void run(
        "test",
        () =>
          bridge.openPrintPreview({
            html,
            title: "Printer Test",
            activity: "receipts",
            route: "/device",
            width: 500,
            height: 680,
            triggerPrint: true,
            preparing: false,
          }),
        () => "Opened test receipt in the print window.",
      );
      return;
    }
    if (!portUsable()) return;
    const target = targetFromForm(form);
    if (!target) {
      setMessage({ text: "Say where the printer is first.", tone: "error" });
      return;
    }
    void run(
      "test",
      () =>
        bridge.printTestPage({
          target,
          label: targetLabel(target),
          printedAt: formatDateTime(new Date()),
          paper: form.paper,
          kickDrawer: false,
        }),
      () => "Test page sent. The number ruler should fill one line exactly.",
    );
  };

  const drawer = () => {
    if (!portUsable()) return;
    const target = targetFromForm(form);
    if (!target) {
      setMessage({ text: "Connect a hardware receipt printer first to kick a cash drawer.", tone: "error" });
      return;
    }
    void run("drawer", () => bridge.openDrawer({ target }), () => "Drawer pulse sent.");
  };

  return (
    <Section eyebrow="Receipt printer · this till" label="Receipt printer">
      <p className="device-muted">
        Use an ESC/POS thermal printer (network, USB, or system queue on Windows/macOS/Linux), or Print window / PDF when
        using an office printer or paperless till.
      </p>
      <div className="device-kinds" role="group" aria-label="Printer kind">
        {KINDS.map((k) => (
          <button
            key={k.kind}
            type="button"
            aria-pressed={form.kind === k.kind}
            className={form.kind === k.kind ? "device-kind device-kind--on" : "device-kind"}
            onClick={() => change({ kind: k.kind })}
          >
            {k.label}
          </button>
        ))}
      </div>

      {form.kind === "preview" ? (
        <p className="device-muted">
          No thermal printer needed: pressing Print opens VEK Desktop's print preview window so you can print to any
          A4/office printer or save as PDF, while receipts still file automatically to your Receipts folder.
        </p>
      ) : null}
      {form.kind === "network" ? (
        <div className="device-row">
          <label className="device-field">
            <span className="device-label">Printer address</span>
            <input className="device-input" placeholder="192.168.1.50" value={form.host} onChange={(e) => change({ host: e.target.value })} />
          </label>
          <label className="device-field">
            <span className="device-label">Port</span>
            <input
              className="device-input"
              inputMode="numeric"
              value={form.port}
              onChange={(e) => change({ port: portDigits(e.target.value) })}
            />
          </label>
        </div>
      ) : null}
      {form.kind === "device" ? (
        <label className="device-field">
          <span className="device-label">Device</span>
          <input className="device-input" value={form.path} onChange={(e) => change({ path: e.target.value })} />
          <span className="device-muted">
            Linux/macOS: /dev/usb/lp0, /dev/ttyUSB0 or /dev/cu.usbserial…. On Windows, choose “System printer” above.
          </span>
        </label>
      ) : null}
      {form.kind === "cups" ? (
        <div className="device-row">
          <label className="device-field">
            <span className="device-label">Installed system printer</span>
            <select className="device-input" value={form.queue} onChange={(e) => change({ queue: e.target.value })}>
              <option value="">{queues.length === 0 ? "No system printers found" : "Choose a printer…"}</option>
              {queues.map((q) => (
                <option key={q} value={q}>
                  {q}
                </option>
              ))}
            </select>
          </label>
          <button type="button" className="device-button" onClick={refreshQueues}>
            Refresh list
          </button>
        </div>
      ) : null}

      <fieldset className="device-fieldset" disabled={preview}>
        <legend className="device-label">Thermal roll width</legend>
        <label className="device-radio">
          <input type="radio" name="paper" checked={form.paper === "mm80"} onChange={() => change({ paper: "mm80" })} />
          80 mm (48 characters)
        </label>
        <label className="device-radio">
          <input type="radio" name="paper" checked={form.paper === "mm58"} onChange={() => change({ paper: "mm58" })} />
          58 mm (32 characters)
        </label>
      </fieldset>
      <Switch title="Print on thermal roll after every sale" checked={form.autoPrint} disabled={preview} onChange={(v) => change({ autoPrint: v })} />
      <Switch title="Open the cash drawer on cash sales" checked={form.kickDrawer} disabled={preview} onChange={(v) => change({ kickDrawer: v })} />
      <div className="device-row">
        <label className="device-field">
          <span className="device-label">Receipt heading</span>
          <input className="device-input" placeholder="VEK RECEIPT" value={form.header} onChange={(e) => change({ header: e.target.value })} />
        </label>
        <label className="device-field">
          <span className="device-label">Receipt footer</span>
          <input className="device-input" placeholder="Thank you!" value={form.footer} onChange={(e) => change({ footer: e.target.value })} />
        </label>
      </div>
      <div className="device-actions">
        <button type="button" className="device-button device-button--primary" disabled={busy !== null} onClick={save}>
          {busy === "save" ? "Saving…" : "Save"}
        </button>
        <button type="button" className="device-button" disabled={busy !== null} onClick={testPage}>
          {busy === "test" ? "Opening…" : "Print a test page"}
        </button>
        {preview ? null : (
          <button type="button" className="device-button" disabled={busy !== null} onClick={drawer}>
            {busy === "drawer" ? "Opening…" : "Open the drawer"}
          </button>
        )}
      </div>
      <MessageLine message={action.message} />
    </Section>
  );
}
