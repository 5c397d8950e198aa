import { describe, expect, it } from "vitest";
import { chooseBusiness, endSession, gateScreen, submitSignIn, type WebSession } from "./session-flows";

type View = { business: string };

function signInDeps(opts: { base: string | null; answered: string; refuse?: string; refuseWeb?: boolean }) {
  const calls: string[] = [];
  return {
    calls,
    deps: {
      signIn: async (args: { email: string; password: string; serverUrl: string | null }) => {
        calls.push(`signIn ${JSON.stringify(args)}`);
        if (opts.refuse) throw opts.refuse;
        return { business: "b1" };
      },
      webSession: async (): Promise<WebSession> => {
        calls.push("webSession");
        if (opts.refuseWeb) throw new Error("no web session");
        return { token: "t", server_url: opts.answered };
      },
      currentApiBase: () => opts.base,
      storeWebSession: (ws: WebSession) => calls.push(`store ${ws.server_url}`),
      reload: () => calls.push("reload"),
      handOver: (s: View) => calls.push(`handOver ${s.business}`),
    },
  };
}

const form = { email: "ama@example.com", password: "pw", server: "https://api.example.com/v1" };

describe("submitSignIn", () => {
  it("hands the session to the gate when the server stays the same", async () => {
    const { calls, deps } = signInDeps({ base: "https://api.example.com/v1", answered: "https://api.example.com/v1/" });
    await expect(submitSignIn(form, deps)).resolves.toEqual({ kind: "signed-in" });
    expect(calls).toEqual([
      `signIn {"email":"ama@example.com","password":"pw","serverUrl":"https://api.example.com/v1"}`,
      "webSession",
      "store https://api.example.com/v1/",
      "handOver b1",
    ]);
  });

  it("reloads once for another server, and not without a base yet", async () => {
    const other = signInDeps({ base: "https://api.example.com/v1", answered: "https://eu.example.com/v1" });
    await expect(submitSignIn(form, other.deps)).resolves.toEqual({ kind: "reloading" });
    expect(other.calls.slice(2)).toEqual(["store https://eu.example.com/v1", "reload"]);
    const first = signInDeps({ base: null, answered: "https://eu.example.com/v1" });
    await expect(submitSignIn(form, first.deps)).resolves.toEqual({ kind: "signed-in" });
  });

  it("sends no server address for an empty field", async () => {
    const { calls, deps } = signInDeps({ base: null, answered: "https://api.example.com/v1" });
    await submitSignIn({ ...form, server: "" }, deps);
    expect(calls[0]).toBe(`signIn {"email":"ama@example.com","password":"pw","serverUrl":null}`);
  });

  it("stores nothing when a call is refused", async () => {
    const refused = signInDeps({ base: null, answered: "x", refuse: "Wrong email or password." });
    await expect(submitSignIn(form, refused.deps)).resolves.toEqual({ kind: "error", error: "Wrong email or password." });
    expect(refused.calls).toHaveLength(1);
    const noWeb = signInDeps({ base: null, answered: "x", refuseWeb: true });
    expect((await submitSignIn(form, noWeb.deps)).kind).toBe("error");
    expect(noWeb.calls).toHaveLength(2);
  });
});

function switchDeps(refuse?: string) {
  const calls: string[] = [];
  return {
    calls,
    deps: {
      pauseLink: () => calls.push("pause"),
      resumeLink: () => calls.push("resume"),
      switchBusiness: async (id: string): Promise<View> => {
        calls.push(`switch ${id}`);
        if (refuse) throw refuse;
        return { business: id };
      },
      adoptCacheOwner: (s: View) => calls.push(`owner ${s.business}`),
      setSession: (s: View) => calls.push(`set ${s.business}`),
      close: () => calls.push("close"),
      fire: (e: string) => calls.push(e),
    },
  };
}

describe("chooseBusiness", () => {
  it("switches in order and tells every page", async () => {
    const { calls, deps } = switchDeps();
    await expect(chooseBusiness("b2", "b1", deps)).resolves.toEqual({ ok: true });
    expect(calls).toEqual(["pause", "switch b2", "owner b2", "set b2", "resume", "close", "vek:workspace-changed", "vek:refresh"]);
  });

  it("only closes the list for the current business", async () => {
    const { calls, deps } = switchDeps();
    await chooseBusiness("b1", "b1", deps);
    expect(calls).toEqual(["close"]);
  });

  it("keeps the list open with the error and resumes the scanners", async () => {
    const { calls, deps } = switchDeps("You're not a member of that business.");
    await expect(chooseBusiness("b2", "b1", deps)).resolves.toEqual({ ok: false, error: "You're not a member of that business." });
    expect(calls).toEqual(["pause", "switch b2", "resume"]);
  });
});

describe("endSession", () => {
  function deps(refuse = false) {
    const calls: string[] = [];
    return {
      calls,
      deps: {
        pauseLink: () => calls.push("pause"),
        resumeLink: () => calls.push("resume"),
        signOut: async () => {
          calls.push("signOut");
          if (refuse) throw "internal error: x";
        },
        applyWebSession: (ws: WebSession) => calls.push(`web ${ws.server_url} ${ws.token}`),
        refresh: async () => calls.push("refresh"),
      },
    };
  }

  it("signs out, drops the web token and refreshes the view", async () => {
    const d = deps();
    await expect(endSession("https://api.example.com/v1", d.deps)).resolves.toEqual({ ok: true });
    expect(d.calls).toEqual(["pause", "signOut", "web https://api.example.com/v1 null", "refresh"]);
  });

  it("keeps everything when the native sign-out fails", async () => {
    const d = deps(true);
    await expect(endSession("https://api.example.com/v1", d.deps)).resolves.toEqual({ ok: false, error: "internal error: x" });
    expect(d.calls).toEqual(["pause", "signOut", "resume"]);
  });
});

describe("gateScreen", () => {
  it.each([
    [null, null, "waiting"],
    [null, "Command session not found", "not-in-app"],
    [{ signed_in: true }, "bridge gone", "not-in-app"],
    [{ signed_in: false }, null, "sign-in"],
    [{ signed_in: true }, null, "workspace"],
  ] as const)("%o with error %s shows %s", (session, error, screen) => {
    expect(gateScreen(session, error)).toBe(screen);
  });
});
