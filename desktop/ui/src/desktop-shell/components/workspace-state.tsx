// The signed-in workspace's shared state: the apps, their badges, the
// notifications, and which overlay is open.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { getWebToken } from "../../api/web-token";
import { loadCatalog } from "../../shared/page-catalog";
import { useSession, useSessionData } from "../../shared/session";
import { useBusinessModules } from "../../shared/business-parts";
import { setKeysLocked } from "../../pin-lock/key-guard";
import { apiBase } from "../../start/web-session";
import { appBadges, asNotifications, type Badge, type NotificationItem } from "../app-badges";
import { buildApps, NOTIFICATIONS_POLL_MS, type App } from "../launcher-apps";
import type { PaletteCustomer, PaletteProduct } from "../palette";
import type { TourRequest } from "../../start/native-types";
import type { ScanController } from "../../phone-scanner/controller";

// What later screens plug into the frame (assistant, sync sheet, lock screen,
// screenshots, phone scanners). A control whose screen is not there is not shown.
export interface WorkspaceFeatures {
  openAssistant?: () => void;
  screenshot?: () => void;
  screenshotTour?: (request: TourRequest | null) => void;
  lock?: () => void;
  openSyncSheet?: () => void;
  openScanners?: () => void;
  scannerLink?: { pause(): void; resume(): void };
  phoneScanner?: ScanController;
  raiseHandoff?: (href: string) => void;
}

const FeaturesContext = createContext<WorkspaceFeatures>({});

export function FeaturesProvider({ features, children }: { features: WorkspaceFeatures; children?: ReactNode }) {
  return <FeaturesContext.Provider value={features}>{children}</FeaturesContext.Provider>;
}

export function useFeatures(): WorkspaceFeatures {
  return useContext(FeaturesContext);
}

export interface Os {
  apps: App[];
  appsByHref: Map<string, App>;
  badges: Record<string, Badge>;
  notifications: NotificationItem[];
  outOfStock: PaletteProduct[];
  products: PaletteProduct[];
  palette: boolean;
  setPalette: (open: boolean) => void;
  shortcuts: boolean;
  setShortcuts: (open: boolean) => void;
  locked: boolean;
  setLocked: (locked: boolean) => void;
  launcher: boolean;
  setLauncher: (open: boolean) => void;
  newMenu: boolean;
  setNewMenu: (open: boolean) => void;
  refreshNotifications: () => void;
}

const OsContext = createContext<Os | null>(null);

function isRecord(v: unknown): v is Record<string, unknown> {
  return v !== null && typeof v === "object" && !Array.isArray(v);
}

function text(v: unknown): string | null {
  return typeof v === "string" ? v : null;
}

// The native catalog's rows as the palette and the badges read them.
export function asProducts(rows: unknown): PaletteProduct[] {
  if (!Array.isArray(rows)) return [];
  const out: PaletteProduct[] = [];
  for (const r of rows) {
    if (!isRecord(r) || typeof r.id !== "string" || typeof r.name !== "string") continue;
    out.push({
      id: r.id,
      name: r.name,
      category: text(r.category),
      sku: text(r.sku),
      barcode: text(r.barcode),
      price_minor: typeof r.price_minor === "number" ? r.price_minor : 0,
      currency: text(r.currency) ?? "",
      track_stock: r.track_stock === true,
      available_qty: typeof r.available_qty === "number" ? r.available_qty : 0,
    });
  }
  return out;
}

export function asCustomers(rows: unknown): PaletteCustomer[] {
  if (!Array.isArray(rows)) return [];
  const out: PaletteCustomer[] = [];
  for (const r of rows) {
    if (!isRecord(r) || typeof r.id !== "string" || typeof r.name !== "string") continue;
    out.push({ id: r.id, name: r.name, phone: text(r.phone) });
  }
  return out;
}

// An unchanged catalog keeps its list, so nothing that shows it is drawn again.
let readRows: unknown = null;
let read: PaletteProduct[] = [];
const loadProducts = async () => {
  const rows = await loadCatalog();
  if (rows !== readRows) {
    read = asProducts(rows);
    readRows = rows;
  }
  return read;
};

// A plain request with the web token, not through the offline client: the bell
// shows what the server has now or nothing new.
async function fetchNotifications(): Promise<NotificationItem[] | null> {
  const token = getWebToken();
  try {
    const res = await fetch(`${apiBase()}/notifications`, {
      headers: token ? { Authorization: `Bearer ${token}` } : {},
    });
    if (!res.ok) return null;
    return asNotifications(await res.json());
  } catch {
    return null;
  }
}

export function OsProvider({ children }: { children?: ReactNode }) {
  const { session } = useSession();
  const country = session?.business?.country_code ?? null;
  const businessId = session?.business?.id ?? null;
  const modules = useBusinessModules(session?.business ?? null);
  const apps = useMemo(() => buildApps(country, modules), [country, modules]);
  const appsByHref = useMemo(() => new Map(apps.map((a) => [a.href, a] as const)), [apps]);
  const [products] = useSessionData(loadProducts, []);
  const [notifications, setNotifications] = useState<NotificationItem[]>([]);
  const [palette, setPalette] = useState(false);
  const [shortcuts, setShortcuts] = useState(false);
  const [locked, setLockedState] = useState(false);
  const [launcher, setLauncher] = useState(false);
  const [newMenu, setNewMenu] = useState(false);

  const refreshNotifications = useCallback(() => {
    void fetchNotifications().then((list) => {
      if (list) setNotifications(list);
    });
  }, []);

  // Signing out of the business drops its notifications (set while rendering, as React advises
  // for state that follows a prop, rather than in an effect after the frame drew them).
  const [notificationsFor, setNotificationsFor] = useState(businessId);
  if (notificationsFor !== businessId) {
    setNotificationsFor(businessId);
    if (!businessId) setNotifications([]);
  }

  useEffect(() => {
    if (!businessId) return;
    refreshNotifications();
    const timer = window.setInterval(refreshNotifications, NOTIFICATIONS_POLL_MS);
    return () => window.clearInterval(timer);
  }, [businessId, refreshNotifications]);

  // Locking closes the frame's overlays (they listen to keys of their own) and
  // stops keys at once, not only once the lock screen is drawn.
  const setLocked = useCallback((on: boolean) => {
    setKeysLocked(on);
    if (on) {
      setPalette(false);
      setShortcuts(false);
      setLauncher(false);
      setNewMenu(false);
    }
    setLockedState(on);
  }, []);
  useEffect(() => {
    setKeysLocked(locked);
    return () => setKeysLocked(false);
  }, [locked]);

  const queued = session?.queue.queued ?? 0;
  const failed = session?.queue.failed ?? 0;
  const badges = useMemo(
    () => appBadges({ queue: { queued, failed }, notifications, products }),
    [queued, failed, notifications, products],
  );
  const outOfStock = useMemo(() => products.filter((p) => p.track_stock && p.available_qty <= 0), [products]);

  const value: Os = {
    apps,
    appsByHref,
    badges,
    notifications,
    outOfStock,
    products,
    palette,
    setPalette,
    shortcuts,
    setShortcuts,
    locked,
    setLocked,
    launcher,
    setLauncher,
    newMenu,
    setNewMenu,
    refreshNotifications,
  };
  return <OsContext.Provider value={value}>{children}</OsContext.Provider>;
}

export function useOs(): Os {
  const os = useContext(OsContext);
  if (!os) throw new Error("useOs needs an OsProvider");
  return os;
}
