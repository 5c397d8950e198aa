// The box over every screen of the main window once an update is downloaded.
import { bannerShown, type UpdateController } from "./update-state";
import { useUpdateState } from "./update-service";
import "./device-settings.css";

export function UpdateBanner({ controller }: { controller: UpdateController }) {
  const state = useUpdateState(controller);
  if (!bannerShown(state)) return null;
  const phase = state.phase;
  const version = phase.kind === "ready" || phase.kind === "installing" ? phase.version : "";
  return (
    <div className="update-banner" role="status" aria-label="Update ready">
      <strong>Update ready</strong>
      <div>VEK Desktop {version}</div>
      {phase.kind === "installing" ? (
        <p>Installing… the app will open again by itself.</p>
      ) : (
        <>
          <p>Downloaded and checked. Restart when it suits you — nothing waiting to sync is lost.</p>
          <div className="device-actions">
            <button type="button" className="device-button device-button--primary" onClick={() => void controller.install()}>
              Restart to update
            </button>
            <button type="button" className="device-button" onClick={() => controller.dismissBanner()}>
              Later
            </button>
          </div>
        </>
      )}
    </div>
  );
}
