// The sign-in screen: e-mail and password of the web account, and the server
// the application talks to. The password stays in this form's state only and
// is cleared once the sign-in succeeded.
import { useState, type FormEvent } from "react";
import { useSession } from "../../shared/session";
import { AppWindow } from "../../platform/window";
import { bridge, errorText } from "../../start/bridge";
import { installWebSession } from "../../start/install-web-session";
import { DEFAULT_API_BASE, PUBLIC_SITE_URL } from "../../start/settings";
import { apiBase } from "../../start/web-session";
import { submitSignIn } from "../session-flows";
import { connectingLabel, initialServer, SIGN_IN_TEXTS as T, withoutWebScheme } from "../sign-in";
import { dragWindow, Logo } from "./icons";

export function SignInScreen({ reload = () => window.location.reload() }: { reload?: () => void }) {
  const { session, set } = useSession();
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [server, setServer] = useState(() => initialServer(session?.server_url, DEFAULT_API_BASE));
  const [showServer, setShowServer] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (ev: FormEvent) => {
    ev.preventDefault();
    setBusy(true);
    setError(null);
    const result = await submitSignIn(
      { email, password, server },
      {
        signIn: bridge.signIn,
        webSession: bridge.webSession,
        currentApiBase: () => apiBase() || null,
        storeWebSession: (ws) => installWebSession(ws.server_url, ws.token),
        reload,
        handOver: set,
      },
    );
    if (result.kind === "error") setError(errorText(result.error));
    else setPassword("");
    setBusy(false);
  };

  return (
    <div className="vek-signin">
      <aside className="vek-signin-side" onMouseDown={dragWindow}>
        <div className="vek-brand">
          <Logo />
          <span className="vek-brand-name">{T.brand}</span>
          <span className="vek-brand-maker">{T.maker}</span>
        </div>
        <h2 className="vek-signin-headline">{T.headline}</h2>
        <p className="vek-signin-subline">{T.subline}</p>
        <p className="vek-signin-pitch">{T.pitch}</p>
        <p className="vek-signin-foot">{`The same account as on ${withoutWebScheme(PUBLIC_SITE_URL)}.`}</p>
      </aside>
      <main className="vek-signin-main">
        <div className="vek-signin-strip" onMouseDown={dragWindow}>
          <button
            type="button"
            className="vek-icon-button"
            aria-label={T.close}
            title={T.close}
            onClick={() => void AppWindow.current().close().catch(() => {})}
          >
            {T.closeGlyph}
          </button>
        </div>
        <form className="vek-signin-form" onSubmit={(ev) => void submit(ev)}>
          <p className="vek-eyebrow">{T.eyebrow}</p>
          <h1>{T.title}</h1>
          <p className="vek-muted">{T.lead}</p>
          <label className="vek-field">
            <span>{T.email}</span>
            <input type="email" required autoFocus autoComplete="username" value={email} onChange={(e) => setEmail(e.target.value)} />
          </label>
          <label className="vek-field">
            <span>{T.password}</span>
            <input
              type="password"
              required
              autoComplete="current-password"
              value={password}
              onChange={(e) => setPassword(e.target.value)}
            />
          </label>
          {showServer ? (
            <label className="vek-field">
              <span>{T.server}</span>
              <input type="text" value={server} onChange={(e) => setServer(e.target.value)} />
            </label>
          ) : (
            <button type="button" className="vek-link-button" onClick={() => setShowServer(true)}>
              {connectingLabel(server)}
            </button>
          )}
          {error ? (
            <p className="vek-error" role="alert">
              {error}
            </p>
          ) : null}
          <button type="submit" className="vek-button vek-primary" disabled={busy}>
            {busy ? T.submitting : T.submit}
          </button>
          <p className="vek-note">{T.keyringNote}</p>
        </form>
      </main>
    </div>
  );
}
