// Updates: the version, the updater's state and the one action it allows.
import { useEffect, useState } from "react";
import { getVersion, openUrl } from "../platform";
import { relativeTime } from "../shared/formats";
import { Section } from "./section-kit";
import { useUpdateState } from "./update-service";
import { updateStatusLine, type UpdateController } from "./update-state";

function setting(value: unknown, fallback: string): string {
  return typeof value === "string" && value.trim() !== "" ? value.trim().replace(/\/$/, "") : fallback;
}

// The maker's documentation site (a build setting) and its desktop-update guide.
export const DOCS_SITE_URL = setting(import.meta.env.VITE_VEK_DOCS_URL, "https://docs.corvessa.com");
export const UPDATE_GUIDE_URL = `${DOCS_SITE_URL}/guide/desktop-update`;

export function UpdatesSection({ controller }: { controller: UpdateController }) {
  const state = useUpdateState(controller);
  const [version, setVersion] = useState("");

  useEffect(() => {
    getVersion().then(setVersion, () => {});
  }, []);

  const kind = state.phase.kind;
  const working = kind === "checking" || kind === "downloading" || kind === "installing";
  return (
    <Section eyebrow="Updates" label="Updates">
      <h2 className="device-section__title">VEK Desktop {version}</h2>
      <p role="status">{updateStatusLine(state.phase)}</p>
      {state.checkedAt && kind !== "checking" ? <p className="device-muted">Last checked {relativeTime(state.checkedAt)}</p> : null}
      <div className="device-actions">
        <button type="button" className="device-link" onClick={() => void openUrl(UPDATE_GUIDE_URL).catch(() => {})}>
          How updates work on Linux, Windows & macOS ↗
        </button>
        {kind === "ready" ? (
          <button type="button" className="device-button device-button--primary" onClick={() => void controller.install()}>
            Restart to update
          </button>
        ) : (
          <button type="button" className="device-button" disabled={working} onClick={() => void controller.check(true)}>
            Check for updates
          </button>
        )}
      </div>
    </Section>
  );
}
