// Till mode: kiosk (full screen, straight onto the till) and start at login.
import { useEffect, useState } from "react";
import { AppWindow, autostart } from "../platform";
import { kioskStartPath } from "../desktop-shell/routes";
import { navigate } from "../shared/router";
import { errorText } from "../start/bridge";
import { Section, Switch } from "./section-kit";

export const KIOSK_KEY = "vek.kiosk";

export function kioskOn(): boolean {
  try {
    return localStorage.getItem(KIOSK_KEY) === "1";
  } catch {
    return false;
  }
}

// At every workspace start: a kiosk computer goes full screen, and from the
// home page (the start document included) straight onto the till. Returns the
// path to replace the current one with, or null.
export function applyKioskAtStart(path: string): string | null {
  if (!kioskOn()) return null;
  void AppWindow.current()
    .setFullscreen(true)
    .catch(() => {});
  return kioskStartPath(path);
}

export function TillModeSection() {
  const [kiosk, setKiosk] = useState(kioskOn);
  const [atLogin, setAtLogin] = useState<boolean | null>(null);
  const [error, setError] = useState<string | null>(null);

  const readAtLogin = () =>
    autostart.isEnabled().then(
      (on) => setAtLogin(on),
      () => setAtLogin(null),
    );

  useEffect(() => {
    void readAtLogin();
  }, []);

  const flipKiosk = (on: boolean) => {
    setKiosk(on);
    try {
      localStorage.setItem(KIOSK_KEY, on ? "1" : "0");
    } catch {
      // Kiosk then lasts this run only.
    }
    void AppWindow.current()
      .setFullscreen(on)
      .catch(() => {});
    if (on) navigate("/till");
  };

  const flipAtLogin = async () => {
    setError(null);
    try {
      if (atLogin) await autostart.disable();
      else await autostart.enable();
    } catch (e) {
      setError(errorText(e));
    }
    await readAtLogin();
  };

  return (
    <Section eyebrow="Till mode" label="Till mode">
      <Switch
        title="Kiosk"
        text="Full screen, and straight onto the till every time it opens. For a computer that is only ever a till. Switch it off here."
        checked={kiosk}
        onChange={flipKiosk}
      />
      <Switch
        title="Start with the computer"
        text="After a power cut and a restart, the till opens by itself as soon as the computer signs in."
        checked={atLogin ?? false}
        disabled={atLogin === null}
        onChange={() => void flipAtLogin()}
      />
      {error ? (
        <p className="device-message device-message--error" role="alert">
          {error}
        </p>
      ) : null}
      <p className="device-muted">Ctrl Shift Space opens Wendari from any app on this computer.</p>
    </Section>
  );
}
