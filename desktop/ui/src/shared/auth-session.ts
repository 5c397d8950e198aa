// The business pages' account: the server's "/auth/me" answer for the web
// token the native side handed over, with the redirects the pages rely on.
import { useEffect, useState } from "react";
import { getWebToken, setWebToken } from "../api/web-token";
import { apiBase } from "../start/web-session";
import { navigate } from "./router";

export interface Account {
  user?: { id?: string } & Record<string, unknown>;
  active_business?: ({ id?: string } & Record<string, unknown>) | null;
  preferred_home?: string | null;
  practice?: unknown;
  pending_practice_invites?: unknown[] | null;
  pending_custodial_claims?: unknown[] | null;
  [key: string]: unknown;
}

// A failed "/auth/me": status 0 when no answer came.
export interface AccountError {
  status: number;
  message: string;
}

// Where the account comes from. The web API client provides the real source
// (offline cache, queue); without one, a plain request is made.
export interface AccountSource {
  fetchMe(token: string): Promise<Account>;
  cachedMe(token: string): Account | null;
  purgeCache(token: string): void;
}

export const OFFLINE_NOTICE = "Offline mode is active. Showing the last saved workspace on this device.";
export const ACCOUNT_FALLBACK_ERROR = "Unable to load your account.";

async function plainFetchMe(token: string): Promise<Account> {
  let res: Response;
  try {
    res = await fetch(`${apiBase()}/auth/me`, { headers: { Authorization: `Bearer ${token}` } });
  } catch (e) {
    throw { status: 0, message: e instanceof Error ? e.message : "" } satisfies AccountError;
  }
  const body: unknown = await res.json().catch(() => null);
  if (!res.ok) {
    const detail = (body as { detail?: unknown } | null)?.detail;
    throw { status: res.status, message: typeof detail === "string" ? detail : res.statusText } satisfies AccountError;
  }
  return (body ?? {}) as Account;
}

let source: AccountSource = {
  fetchMe: plainFetchMe,
  cachedMe: () => null,
  purgeCache: () => {},
};

export function provideAccountSource(next: AccountSource): void {
  source = next;
}

// Signs the web pages out: the token goes, and unless the session merely
// expired, so do the answers cached under it.
export function signOutWebPages({ expired = false }: { expired?: boolean } = {}): void {
  const token = getWebToken();
  setWebToken(null);
  if (!expired && token) source.purgeCache(token);
}

function hasItems(v: unknown): boolean {
  return Array.isArray(v) && v.length > 0;
}

// The page an account belongs on.
export function homePath(account: Account | null | undefined): string {
  if (!account) return "/login";
  if (account.preferred_home) return account.preferred_home;
  if (account.active_business) return "/home";
  if (account.practice || hasItems(account.pending_practice_invites)) return "/accountant";
  if (hasItems(account.pending_custodial_claims)) return "/claim";
  return "/onboarding/business";
}

export interface AuthRequirements {
  requireBusiness?: boolean;
  redirectIfBusinessExists?: boolean;
}

// Where a page with these requirements sends this account, or null to stay.
export function requirementRedirect(account: Account, req: AuthRequirements): string | null {
  const business = Boolean(account.active_business);
  if (req.requireBusiness && !business) return homePath(account);
  if (req.redirectIfBusinessExists && business) return account.preferred_home || "/home";
  return null;
}

function errorOf(e: unknown): AccountError {
  if (typeof e === "object" && e !== null) {
    const status = typeof (e as { status?: unknown }).status === "number" ? (e as { status: number }).status : 0;
    const message = (e as { message?: unknown }).message;
    return { status, message: typeof message === "string" ? message : "" };
  }
  return { status: 0, message: typeof e === "string" ? e : "" };
}

export interface AuthState {
  token: string | null;
  session: Account | null;
  isLoading: boolean;
  error: string | null;
}

function offline(): boolean {
  return typeof navigator !== "undefined" && navigator.onLine === false;
}

// One run of the account check; `show` receives each state the page should see.
export async function loadAuthSession(req: AuthRequirements, show: (patch: Partial<AuthState>) => void): Promise<void> {
  const token = getWebToken();
  if (!token) {
    show({ token: null, session: null, isLoading: false });
    navigate("/login", { replace: true });
    return;
  }
  const cached = source.cachedMe(token);
  if (cached && requirementRedirect(cached, req) === null) {
    show({ token, session: cached, isLoading: false, error: offline() ? OFFLINE_NOTICE : null });
  }
  try {
    const account = await source.fetchMe(token);
    const to = requirementRedirect(account, req);
    if (to !== null) {
      navigate(to, { replace: true });
      return;
    }
    show({ token, session: account, isLoading: false, error: null });
  } catch (e) {
    const failure = errorOf(e);
    if (failure.status === 401 || failure.status === 403) {
      signOutWebPages({ expired: true });
      show({ token: null, session: null, isLoading: false, error: failure.message || null });
      navigate("/login", { replace: true });
      return;
    }
    if (cached) {
      const to = requirementRedirect(cached, req);
      if (to !== null) {
        navigate(to, { replace: true });
        return;
      }
      show({ token, session: cached, isLoading: false, error: offline() ? OFFLINE_NOTICE : null });
      return;
    }
    show({ token, isLoading: false, error: failure.message || ACCOUNT_FALLBACK_ERROR });
  }
}

export function useAuthSession(req: AuthRequirements = {}): AuthState {
  const { requireBusiness = false, redirectIfBusinessExists = false } = req;
  const [state, setState] = useState<AuthState>({ token: getWebToken(), session: null, isLoading: true, error: null });

  useEffect(() => {
    let current = true;
    const run = () => {
      setState((s) => (s.session ? s : { ...s, isLoading: true }));
      void loadAuthSession({ requireBusiness, redirectIfBusinessExists }, (patch) => {
        if (current) setState((s) => ({ ...s, ...patch }));
      });
    };
    run();
    window.addEventListener("vek:workspace-changed", run);
    return () => {
      current = false;
      window.removeEventListener("vek:workspace-changed", run);
    };
  }, [requireBusiness, redirectIfBusinessExists]);

  return state;
}
