// Phones paired as scanners, plugged into the signed-in workspace: the shell's
// link (pause and resume around sign-out and a business switch), the palette's
// entry, the lock, the till's lending and the floating button.
import { useEffect } from "react";
import type { ScanController } from "../../phone-scanner/controller";
import { PhoneScannerWidget } from "../../phone-scanner/scan-button";
import type { StockAccount } from "../../phone-scanner/scan-panel";
import { useSession, useSessionData } from "../../shared/session";
import { bridge } from "../../start/bridge";
import { useFeatures, useOs, type WorkspaceFeatures } from "./workspace-state";

export function scannerFeatures(scanner: ScanController): WorkspaceFeatures {
  return {
    phoneScanner: scanner,
    openScanners: () => scanner.setPanelOpen(true),
    scannerLink: { pause: () => void scanner.suspend(), resume: () => void scanner.resume() },
  };
}

async function stockAccounts(): Promise<StockAccount[]> {
  const rows = await bridge.moneyLocations();
  return rows.map((a) => ({ id: a.id, label: a.label }));
}

// The button and its panel while the workspace is not locked; a locked
// workspace also refuses what phones send.
export function PhoneScanners() {
  const { phoneScanner } = useFeatures();
  const { locked } = useOs();
  const { session } = useSession();
  const [accounts] = useSessionData(stockAccounts, []);

  useEffect(() => phoneScanner?.setLocked(locked), [phoneScanner, locked]);

  const currency = session?.business?.base_currency;
  if (!phoneScanner || locked || !currency) return null;
  return <PhoneScannerWidget scanner={phoneScanner} accounts={accounts} currency={currency} now={phoneScanner.serverNow} />;
}
