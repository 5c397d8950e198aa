// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, render, screen } from "@testing-library/react";
import { getWebToken, setWebToken } from "../api/web-token";
import {
  ACCOUNT_FALLBACK_ERROR,
  OFFLINE_NOTICE,
  homePath,
  loadAuthSession,
  provideAccountSource,
  requirementRedirect,
  signOutWebPages,
  useAuthSession,
  type Account,
  type AuthState,
} from "./auth-session";

const withBusiness: Account = { user: { id: "u1" }, active_business: { id: "b1" } };
const noBusiness: Account = { user: { id: "u1" }, active_business: null };

function source(parts: { me?: () => Promise<Account>; cached?: Account | null }) {
  const purged: string[] = [];
  provideAccountSource({
    fetchMe: parts.me ?? (() => Promise.resolve(withBusiness)),
    cachedMe: () => parts.cached ?? null,
    purgeCache: (t) => purged.push(t),
  });
  return purged;
}

async function run(req: Parameters<typeof loadAuthSession>[0] = {}): Promise<AuthState> {
  let state: AuthState = { token: null, session: null, isLoading: true, error: null };
  await loadAuthSession(req, (patch) => {
    state = { ...state, ...patch };
  });
  return state;
}

afterEach(() => {
  setWebToken(null);
  window.history.replaceState(null, "", "/light/bills");
  vi.restoreAllMocks();
});

describe("home path", () => {
  it.each<[Account | null, string]>([
    [null, "/login"],
    [{ preferred_home: "/light/brief", active_business: null }, "/light/brief"],
    [withBusiness, "/home"],
    [{ practice: { id: "p" } }, "/accountant"],
    [{ pending_practice_invites: [{}] }, "/accountant"],
    [{ pending_practice_invites: [], pending_custodial_claims: [{}] }, "/claim"],
    [{ pending_custodial_claims: [] }, "/onboarding/business"],
  ])("%j belongs on %s", (account, path) => {
    expect(homePath(account)).toBe(path);
  });

  it.each<[Account, Parameters<typeof requirementRedirect>[1], string | null]>([
    [noBusiness, { requireBusiness: true }, "/onboarding/business"],
    [withBusiness, { requireBusiness: true }, null],
    [withBusiness, { redirectIfBusinessExists: true }, "/home"],
    [{ ...withBusiness, preferred_home: "/light" }, { redirectIfBusinessExists: true }, "/light"],
    [noBusiness, { redirectIfBusinessExists: true }, null],
    [noBusiness, {}, null],
  ])("%j with %j goes to %s", (account, req, to) => {
    expect(requirementRedirect(account, req)).toBe(to);
  });
});

describe("account check", () => {
  it("sends a page without a token to sign-in", async () => {
    source({});
    const state = await run();
    expect(state.session).toBeNull();
    expect(window.location.pathname).toBe("/login");
  });

  it("shows the account, or moves a page whose business requirement it misses", async () => {
    setWebToken("t");
    source({});
    expect((await run({ requireBusiness: true })).session).toEqual(withBusiness);
    source({ me: () => Promise.resolve(noBusiness) });
    await run({ requireBusiness: true });
    expect(window.location.pathname).toBe("/onboarding/business");
  });

  it("signs the pages out as expired on 401 and 403, keeping the cache", async () => {
    for (const status of [401, 403]) {
      setWebToken("t");
      const purged = source({ me: () => Promise.reject({ status, message: "Not authenticated" }) });
      window.history.replaceState(null, "", "/light/bills");
      const state = await run();
      expect(state).toMatchObject({ token: null, session: null, error: "Not authenticated" });
      expect(getWebToken()).toBeNull();
      expect(purged).toEqual([]);
      expect(window.location.pathname).toBe("/login");
    }
  });

  it("falls back on the saved account when the server cannot answer", async () => {
    setWebToken("t");
    vi.spyOn(navigator, "onLine", "get").mockReturnValue(false);
    source({ me: () => Promise.reject({ status: 0, message: "Failed to fetch" }), cached: withBusiness });
    expect(await run({ requireBusiness: true })).toMatchObject({ session: withBusiness, error: OFFLINE_NOTICE });
    source({ me: () => Promise.reject({ status: 0, message: "Failed to fetch" }), cached: noBusiness });
    await run({ requireBusiness: true });
    expect(window.location.pathname).toBe("/onboarding/business");
  });

  it("shows the failure's text, or the fallback without one", async () => {
    setWebToken("t");
    source({ me: () => Promise.reject({ status: 500, message: "Server busy" }) });
    expect((await run()).error).toBe("Server busy");
    source({ me: () => Promise.reject(new TypeError("")) });
    expect((await run()).error).toBe(ACCOUNT_FALLBACK_ERROR);
  });

  it("purges the token's cached answers on an ordinary sign-out only", () => {
    setWebToken("t1");
    const purged = source({});
    signOutWebPages({ expired: true });
    setWebToken("t2");
    signOutWebPages();
    expect(purged).toEqual(["t2"]);
    expect(getWebToken()).toBeNull();
  });
});

function AccountLine() {
  const { session, isLoading, error } = useAuthSession({ requireBusiness: true });
  if (isLoading) return <p>loading</p>;
  return <p>{`${(session?.active_business as { id?: string } | undefined)?.id ?? "none"} ${error ?? ""}`}</p>;
}

describe("the account hook", () => {
  it("loads, then loads again when the workspace changes", async () => {
    setWebToken("t");
    let business = "b1";
    source({ me: () => Promise.resolve({ active_business: { id: business } }) });
    render(<AccountLine />);
    expect(screen.getByText("loading")).toBeTruthy();
    expect(await screen.findByText("b1")).toBeTruthy();
    business = "b2";
    await act(async () => {
      window.dispatchEvent(new Event("vek:workspace-changed"));
    });
    expect(await screen.findByText("b2")).toBeTruthy();
  });
});
