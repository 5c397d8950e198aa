// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installFakeIpc } from "../platform/fake-ipc";
import { LegacyCard } from "./legacy-card";
import { LEGACY_DISMISSED_KEY, LegacyPrompt } from "./legacy-prompt";
import { settle } from "../shared/test-support";

const summary = {
  path: "/home/a/.local/share/vek/till.db",
  business_id: "b1",
  queued_sales: 0,
  queued_other: 2,
  failed: 1,
  held: 1,
  printer: "10.0.0.9:9100",
  signed_in_as: "ann@shop.ug",
};
const report = { sales: 4, other_writes: 2, held: 1, already_here: 2, printer: true, renamed_to: "/home/a/till.db.moved" };


beforeEach(() => localStorage.clear());
afterEach(() => {
  delete window.__VEK_FAKE__;
});

describe("older till prompt", () => {
  it("offers the import, keeps the card on a rejection and shows the result", async () => {
    const fake = installFakeIpc({ answers: { legacy_inspect: summary } });
    fake.fail("legacy_import", "The old VEK Desktop is still open. Close it, then try again.");
    render(<LegacyPrompt />);
    expect(await screen.findByRole("heading", { name: "Bring your old till across?" })).toBeTruthy();
    expect(screen.getByText("The previous VEK Desktop left this on the computer (signed in as ann@shop.ug):")).toBeTruthy();
    expect(screen.getByText("0").tagName).toBe("STRONG");
    expect(screen.getByText("1 held ticket")).toBeTruthy();
    expect(screen.getByText("Later: it stays under Desktop settings.")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Bring it across" }));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "The old VEK Desktop is still open. Close it, then try again.");

    // While the import runs the card cannot be put off.
    let finish: (r: unknown) => void = () => {};
    fake.handle("legacy_import", () => new Promise((r) => (finish = r)));
    fireEvent.click(screen.getByRole("button", { name: "Bring it across" }));
    expect(await screen.findByRole("button", { name: "Bringing it across…" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "Later" })).toHaveProperty("disabled", true);
    fireEvent.click(screen.getByRole("button", { name: "Later" }));
    expect(localStorage.getItem(LEGACY_DISMISSED_KEY)).toBeNull();
    finish(report);
    expect(await screen.findByRole("heading", { name: "Your old till is here" })).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText("✓ 4 sales queued to sync (2 were already here)")).toBeTruthy();
    expect(screen.getByText(/ The old file is kept as \/home\/a\/till\.db\.moved\.$/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(localStorage.getItem(LEGACY_DISMISSED_KEY)).toBeNull();
  });

  it("remembers Later and then never shows the prompt", async () => {
    installFakeIpc({ answers: { legacy_inspect: summary } });
    const first = render(<LegacyPrompt />);
    fireEvent.click(await screen.findByRole("button", { name: "Later" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(localStorage.getItem(LEGACY_DISMISSED_KEY)).toBe("1");
    first.unmount();

    render(<LegacyPrompt />);
    await settle();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows nothing when the question fails or nothing is found", async () => {
    installFakeIpc({ errors: { legacy_inspect: "boom" } });
    render(<LegacyPrompt />);
    await settle();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("leaves Later and Done out of the settings card", async () => {
    installFakeIpc({ answers: { legacy_import: report } });
    render(<LegacyCard summary={summary} />);
    expect(screen.queryByRole("button", { name: "Later" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Bring it across" }));
    await screen.findByRole("heading", { name: "Your old till is here" });
    expect(screen.queryByRole("button", { name: "Done" })).toBeNull();
  });
});
