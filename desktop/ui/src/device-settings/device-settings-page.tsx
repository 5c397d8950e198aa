// The "/device" page: the settings that belong to this computer.
import { useEffect, useState } from "react";
import { inspectLegacy, LegacyCard } from "../legacy-import/legacy-card";
import type { LegacySummary } from "../legacy-import/legacy-texts";
import { relativeTime } from "../shared/formats";
import { useSession } from "../shared/session";
import { bridge } from "../start/bridge";
import { BackupSection } from "./backup-section";
import { FilingSection } from "./filing-section";
import { LayoutSection, type LayoutControls, type LayoutPrefs } from "./layout-section";
import { formFromStored, type PrinterForm } from "./printer-form";
import { PrinterSection } from "./printer-section";
import { Section } from "./section-kit";
import { TillModeSection } from "./till-mode-section";
import { windowUpdates } from "./update-service";
import type { UpdateController } from "./update-state";
import { UpdatesSection } from "./updates-section";
import "./device-settings.css";
import { useLatest } from "../shared/use-latest";

export interface DeviceSettingsPageProps {
  // The workspace's launcher preferences (dock or sidebar, hidden or not).
  layout: LayoutPrefs;
  layoutControls: LayoutControls;
  // The window's update state; the banner reads the same one.
  updates?: UpdateController;
}

export function DeviceSettingsPage({ layout, layoutControls, updates }: DeviceSettingsPageProps) {
  const { session } = useSession();
  const businessName = session?.business?.name ?? null;
  const [printer, setPrinter] = useState<PrinterForm | null>(null);
  const [legacy, setLegacy] = useState<LegacySummary | null>(null);

  useEffect(() => {
    let live = true;
    void inspectLegacy().then((s) => live && setLegacy(s));
    return () => {
      live = false;
    };
  }, []);

  // Read once the session is known: with nothing stored, the heading is the business's name.
  const known = session !== null;
  const name = useLatest(businessName);
  useEffect(() => {
    if (!known) return;
    let live = true;
    bridge.deviceSettingGet({ key: "printer" }).then(
      (stored) => live && setPrinter(formFromStored(stored, name.current)),
      () => live && setPrinter(formFromStored(null, name.current)),
    );
    return () => {
      live = false;
    };
  }, [known, name]);

  if (!printer) return null;

  return (
    <div className="device-page">
      <div className="device-eyebrow">This computer</div>
      <h1 className="device-page__title">Desktop settings</h1>
      <p className="device-muted">
        How this computer looks, where it automatically files your receipts and reports, and what hardware is plugged in.
        Business settings are under Settings in the app list.
      </p>
      <LayoutSection prefs={layout} controls={layoutControls} />
      <FilingSection />
      <BackupSection />
      <TillModeSection />
      <UpdatesSection controller={updates ?? windowUpdates()} />
      {legacy ? (
        <section className="device-section device-section--bare" aria-label="The older version's till">
          <LegacyCard summary={legacy} />
        </section>
      ) : null}
      <PrinterSection initial={printer} businessName={businessName} />
      <Section eyebrow="This computer" label="This computer">
        <dl className="device-facts">
          <dt>Signed in as</dt>
          <dd>{session?.user?.display_name || session?.user?.email || ""}</dd>
          <dt>Business</dt>
          <dd>
            {session?.business
              ? `${session.business.name} · ${session.business.base_currency ?? ""} · ${session.business.membership_role ?? ""}`
              : ""}
          </dd>
          <dt>Server</dt>
          <dd className="device-selectable">{session?.server_url ?? ""}</dd>
          <dt>Last synced</dt>
          <dd>{relativeTime(session?.last_sync_at ?? null)}</dd>
          <dt>Local database</dt>
          <dd className="device-selectable">{session?.data_dir ?? ""}</dd>
        </dl>
        <p className="device-muted">The local database is encrypted. Its key and your session live in this computer's keyring.</p>
      </Section>
    </div>
  );
}
