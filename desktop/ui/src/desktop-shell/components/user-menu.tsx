// The title bar's user menu: settings, the web pages, and signing out (with a
// warning while sales wait to be sent).
import { useReducer } from "react";
import { initials } from "../../shared/formats";
import { signOutWebPages } from "../../shared/auth-session";
import { navigate } from "../../shared/router";
import { useSession } from "../../shared/session";
import { bridge, errorText } from "../../start/bridge";
import { installWebSession } from "../../start/install-web-session";
import { signOutWarning, userMark, userMenuRoleLine, USER_MENU_TEXTS } from "../frame-texts";
import { endSession } from "../session-flows";
import { openOnWeb } from "./page-loader";
import { USER_MENU_CLOSED, userMenuReducer } from "./title-bar-state";
import { usePopover } from "./use-popover";
import { useFeatures } from "./workspace-state";

export function UserMenu() {
  const { session, refresh } = useSession();
  const { scannerLink } = useFeatures();
  const [{ open, warning, error }, send] = useReducer(userMenuReducer, USER_MENU_CLOSED);
  const close = () => send({ type: "close" });
  const ref = usePopover(open, close);
  if (!session) return null;
  const user = session.user;
  const name = user?.display_name?.trim() || user?.email || "You";

  const signOut = async () => {
    send({ type: "signingOut" });
    const result = await endSession(session.server_url, {
      pauseLink: () => scannerLink?.pause(),
      resumeLink: () => scannerLink?.resume(),
      signOut: bridge.signOut,
      applyWebSession: (ws) => {
        signOutWebPages();
        installWebSession(ws.server_url, ws.token);
      },
      refresh,
    });
    if (result.ok) navigate("/");
    else send({ type: "failed", error: errorText(result.error) });
  };

  const askSignOut = () => {
    const text = signOutWarning(session.queue.queued);
    if (text && warning === null) send({ type: "warn", text });
    else void signOut();
  };

  const go = (path: string) => {
    close();
    navigate(path);
  };

  return (
    <div className="vek-popover-anchor" ref={ref}>
      <button
        type="button"
        className="vek-user-mark"
        aria-label={name}
        aria-expanded={open}
        onClick={() => (open ? close() : send({ type: "open" }))}
      >
        {userMark(user, initials)}
      </button>
      {open ? (
        <div className="vek-popover vek-popover-right" role="dialog" aria-label={name}>
          <p className="vek-list-name">{name}</p>
          <p className="vek-muted">{userMenuRoleLine(session.business?.membership_role, session.server_url)}</p>
          <div className="vek-menu-list">
            <button type="button" className="vek-menu-item" onClick={() => go("/light/settings")}>
              {USER_MENU_TEXTS.businessSettings}
            </button>
            <button type="button" className="vek-menu-item" onClick={() => go("/device")}>
              {USER_MENU_TEXTS.desktopSettings}
            </button>
            <button
              type="button"
              className="vek-menu-item"
              onClick={() => {
                close();
                openOnWeb("/light");
              }}
            >
              {USER_MENU_TEXTS.openOnWeb}
            </button>
            {warning ? (
              <div className="vek-warning" role="alert">
                <p>{warning}</p>
                <button type="button" className="vek-button vek-danger" onClick={() => void signOut()}>
                  {USER_MENU_TEXTS.signOutAnyway}
                </button>
              </div>
            ) : (
              <button type="button" className="vek-menu-item is-danger" onClick={askSignOut}>
                {USER_MENU_TEXTS.signOut}
              </button>
            )}
            {error ? (
              <p className="vek-error" role="alert">
                {error}
              </p>
            ) : null}
          </div>
        </div>
      ) : null}
    </div>
  );
}
