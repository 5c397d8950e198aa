// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { initialScanState, type ScanController, type ScanState } from "../../phone-scanner/controller";
import { installFakeIpc, removeFakeIpc } from "../../platform/fake-ipc";
import { navigate } from "../../shared/router";
import { SessionProvider } from "../../shared/session";
import { installWebSession } from "../../start/install-web-session";
import { PhoneScanners, scannerFeatures } from "./phone-scanners";
import { sessionView } from "./test-support";
import { Workspace } from "./workspace";
import { FeaturesProvider, OsProvider, useOs } from "./workspace-state";

// A scanner that only records what the workspace asks of it.
function fakeScanner() {
  let state: ScanState = initialScanState();
  const listeners = new Set<() => void>();
  const set = (patch: Partial<ScanState>) => {
    state = { ...state, ...patch };
    for (const fn of listeners) fn();
  };
  const withdraw = vi.fn();
  const scanner = {
    getState: () => state,
    subscribe: (fn: () => void) => {
      listeners.add(fn);
      return () => void listeners.delete(fn);
    },
    setPanelOpen: vi.fn((panelOpen: boolean) => set({ panelOpen })),
    setLocked: vi.fn(),
    suspend: vi.fn(async () => undefined),
    resume: vi.fn(async () => undefined),
    registerTill: vi.fn((_ops: unknown) => withdraw),
  };
  return { scanner, controller: scanner as unknown as ScanController, withdraw };
}

beforeEach(() => {
  window.history.replaceState(null, "", "/light");
  window.localStorage.clear();
  installWebSession("http://127.0.0.1:9/v1", "tok-1");
  installFakeIpc({
    answers: {
      session: sessionView(),
      money_locations: [{ id: "cash", type: "cash", label: "Cash drawer", currency: "UGX", balance_minor: 0 }],
      products: [],
      customers: [],
      holds: [],
      recent_sales: [],
      printer_settings: null,
      cash_rounding: 0,
    },
  });
});

afterEach(() => {
  removeFakeIpc();
});

async function workspace(controller: ScanController) {
  render(
    <SessionProvider>
      <Workspace features={scannerFeatures(controller)} />
    </SessionProvider>,
  );
  await screen.findByRole("button", { name: "Kofi Stores" });
}

describe("phones as scanners in the workspace", () => {
  it("resumes on start and shows the button; the palette entry opens the panel", async () => {
    const { scanner, controller } = fakeScanner();
    await workspace(controller);
    expect(scanner.resume).toHaveBeenCalledTimes(1);
    expect(screen.getByTitle("Scan & Sell: sell and stock in from phones")).toBeTruthy();
    fireEvent.keyDown(document.body, { key: "k", ctrlKey: true });
    fireEvent.change(screen.getByPlaceholderText(/Jump to an app/), { target: { value: "Scan & Sell" } });
    const entry = screen.getAllByRole("option").find((o) => o.textContent?.includes("Use phones as scanners"));
    fireEvent.click(entry!);
    await waitFor(() => expect(scanner.setPanelOpen).toHaveBeenCalledWith(true));
    await waitFor(() =>
      expect(screen.getByTitle("Scan & Sell: sell and stock in from phones").getAttribute("aria-expanded")).toBe("true"),
    );
  });

  it("the shell's link suspends and resumes the scanner", () => {
    const { scanner, controller } = fakeScanner();
    const link = scannerFeatures(controller).scannerLink!;
    link.pause();
    expect(scanner.suspend).toHaveBeenCalledTimes(1);
    link.resume();
    expect(scanner.resume).toHaveBeenCalledTimes(1);
  });

  it("the till lends itself while on screen and withdraws when it leaves", async () => {
    const { scanner, controller, withdraw } = fakeScanner();
    await workspace(controller);
    expect(scanner.registerTill).not.toHaveBeenCalled();
    act(() => navigate("/till"));
    await waitFor(() => expect(scanner.registerTill).toHaveBeenCalledTimes(1));
    const ops = scanner.registerTill.mock.calls[0]![0] as { ticket: () => { items: number } };
    expect(ops.ticket()).toMatchObject({ items: 0 });
    act(() => navigate("/light"));
    await waitFor(() => expect(withdraw).toHaveBeenCalledTimes(1));
  });

  it("a locked workspace hides the button and tells the scanner", async () => {
    const { scanner, controller } = fakeScanner();
    function LockToggle() {
      const os = useOs();
      return (
        <button type="button" onClick={() => os.setLocked(!os.locked)}>
          toggle lock
        </button>
      );
    }
    render(
      <SessionProvider>
        <FeaturesProvider features={scannerFeatures(controller)}>
          <OsProvider>
            <LockToggle />
            <PhoneScanners />
          </OsProvider>
        </FeaturesProvider>
      </SessionProvider>,
    );
    const button = () => screen.queryByTitle("Scan & Sell: sell and stock in from phones");
    await waitFor(() => expect(button()).toBeTruthy());
    expect(scanner.setLocked.mock.calls).toEqual([[false]]);
    fireEvent.click(screen.getByText("toggle lock"));
    expect(button()).toBeNull();
    fireEvent.click(screen.getByText("toggle lock"));
    expect(button()).toBeTruthy();
    expect(scanner.setLocked.mock.calls).toEqual([[false], [true], [false]]);
  });
});
