// The sign-in screen's rules: the server address it shows and sends, and when a
// successful sign-in must reload the page. The password never passes through
// here.

export const SIGN_IN_TEXTS = {
  brand: "Desktop",
  maker: "Corvessa",
  headline: "Sell all day.",
  subline: "Even when the internet doesn't.",
  pitch:
    "Your products and accounts live on this computer, encrypted. Every sale is recorded here first, then sent to your books the moment there's a line.",
  closeGlyph: "✕",
  close: "Close",
  eyebrow: "Sign in",
  title: "Welcome back",
  lead: "Use the email and password you use on the web.",
  email: "Email",
  password: "Password",
  server: "Server",
  submit: "Sign in",
  submitting: "Signing in…",
  keyringNote:
    "Your session is kept in this computer's keyring, not in a file. Sign in once and the till starts straight away, online or not.",
} as const;

// "https://api.example.com/v1" → "api.example.com/v1".
export function withoutWebScheme(url: string): string {
  return url.replace(/^https?:\/\//i, "");
}

// The small button that stands for the hidden server field.
export function connectingLabel(server: string): string {
  return `Connecting to ${withoutWebScheme(server)}`;
}

// The server field's first value: the session's address when it has one.
export function initialServer(sessionServerUrl: string | null | undefined, builtInDefault: string): string {
  return sessionServerUrl ? sessionServerUrl : builtInDefault;
}

// What `sign_in` receives as `serverUrl`: nothing for an empty field, so the
// native side falls back to its configured or built-in address.
export function serverUrlArgument(server: string): string | null {
  return server.trim() === "" ? null : server;
}

// After sign-in: a page already talking to one server must restart against
// another one, so every module picks up the new base.
export function needsReload(currentApiBase: string | null, answeredServerUrl: string): boolean {
  if (!currentApiBase) return false;
  const answered = answeredServerUrl.endsWith("/") ? answeredServerUrl.slice(0, -1) : answeredServerUrl;
  return answered !== currentApiBase;
}
