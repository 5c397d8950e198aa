// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeIpc, removeFakeIpc } from "./platform/fake-ipc";
import { App } from "./app";

afterEach(() => {
  removeFakeIpc();
});

describe("App", () => {
  it("opens on the sign-in screen when nobody is signed in", async () => {
    installFakeIpc({
      answers: {
        session: {
          signed_in: false,
          server_url: "http://127.0.0.1:9/v1",
          user: null,
          business: null,
          auth_expired: false,
          catalog_ready: false,
          last_sync_at: null,
          last_sync_error: null,
          queue: { queued: 0, failed: 0, oldest_queued_at: null },
          data_dir: "/tmp/vek",
        },
      },
    });
    render(<App />);
    expect(await screen.findByRole("heading", { name: "Welcome back" })).toBeTruthy();
  });
});
