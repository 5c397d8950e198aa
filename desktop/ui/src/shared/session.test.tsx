// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { act, render, screen } from "@testing-library/react";
import { installFakeIpc, removeFakeIpc } from "../platform/fake-ipc";
import type { SessionView } from "../start/native-types";
import { SessionProvider, useSession, useSessionData } from "./session";
import { signedInSession } from "./test-session";

function view(patch: Partial<SessionView> = {}): SessionView {
  return signedInSession({ last_sync_at: "2026-01-05T10:00:00Z", ...patch });
}

afterEach(() => {
  removeFakeIpc();
});

function Gate() {
  const { session, bridgeError } = useSession();
  if (bridgeError) return <p>{`error: ${bridgeError}`}</p>;
  return <p>{session ? `business ${session.business?.id ?? "none"}` : "waiting"}</p>;
}

let loads = 0;

function Products() {
  const [data, , error] = useSessionData(async () => {
    loads++;
    if (loads === 3) throw "local database: busy";
    return `load ${loads}`;
  }, "nothing yet");
  return <p>{`${data} ${error ?? ""}`.trim()}</p>;
}

describe("session store", () => {
  it("asks once, then follows the session event", async () => {
    const fake = installFakeIpc({ answers: { session: view() } });
    render(
      <SessionProvider>
        <Gate />
      </SessionProvider>,
    );
    expect(await screen.findByText("business b1")).toBeTruthy();
    act(() => fake.fire("session", view({ business: null })));
    expect(screen.getByText("business none")).toBeTruthy();
    expect(fake.callsOf("session")).toHaveLength(1);
  });

  it("keeps the bridge's failure text", async () => {
    removeFakeIpc();
    render(
      <SessionProvider>
        <Gate />
      </SessionProvider>,
    );
    expect(await screen.findByText("error: the native bridge is not available")).toBeTruthy();
  });

  it("reloads data when the sync or the queue moves, keeping the last data on failure", async () => {
    loads = 0;
    const fake = installFakeIpc({ answers: { session: view() } });
    render(
      <SessionProvider>
        <Products />
      </SessionProvider>,
    );
    expect(await screen.findByText("load 1")).toBeTruthy();
    act(() => fake.fire("session", view({ last_sync_at: "2026-01-05T10:00:20Z" })));
    expect(await screen.findByText("load 2")).toBeTruthy();
    act(() => fake.fire("session", view({ last_sync_at: "2026-01-05T10:00:20Z", queue: { queued: 1, failed: 0, oldest_queued_at: null } })));
    expect(await screen.findByText("load 2 local database: busy")).toBeTruthy();
    act(() => fake.fire("session", view({ last_sync_at: "2026-01-05T10:00:20Z", business: null, queue: { queued: 1, failed: 0, oldest_queued_at: null } })));
    expect(loads).toBe(3);
  });

  it("starts a reload after the next frame, but a new business's first load at once", async () => {
    loads = 10;
    const fake = installFakeIpc({ answers: { session: view() } });
    render(
      <SessionProvider>
        <Products />
      </SessionProvider>,
    );
    expect(await screen.findByText("load 11")).toBeTruthy();
    act(() => fake.fire("session", view({ queue: { queued: 1, failed: 0, oldest_queued_at: null } })));
    expect(loads).toBe(11);
    await act(() => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0))));
    expect(loads).toBe(12);
    act(() => fake.fire("session", view({ business: { ...view().business!, id: "b2" } })));
    expect(loads).toBe(13);
  });
});
