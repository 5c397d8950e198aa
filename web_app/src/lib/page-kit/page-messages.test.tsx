// @vitest-environment jsdom
// PageMessages with useNotice: a notice that times out leaves an unseen line
// of the same text in its place (no status, hidden from assistive technology),
// until the next notice or a clear.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { NOTICE_MS, useNotice } from "./notice";
import { PageMessages } from "./page-messages";

afterEach(() => vi.useRealTimers());

function Harness() {
  const [notice, setNotice, faded] = useNotice();
  return (
    <>
      <button type="button" onClick={() => setNotice("Saved.")}>Save</button>
      <button type="button" onClick={() => setNotice("Sent.")}>Send</button>
      <button type="button" onClick={() => setNotice(null)}>Clear</button>
      <div data-testid="lines">
        <PageMessages error={null} notice={notice} faded={faded} />
      </div>
    </>
  );
}
const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
const lines = () => screen.getByTestId("lines");

it("keeps a timed-out notice's line unseen and without a role, until the next notice or a clear", () => {
  vi.useFakeTimers();
  render(<Harness />);
  expect(lines().children).toHaveLength(0);
  press("Save");
  expect(screen.getByRole("status").textContent).toBe("Saved.");

  act(() => void vi.advanceTimersByTime(NOTICE_MS));
  expect(screen.queryByRole("status")).toBeNull();
  const unseen = lines().querySelector("p");
  expect(unseen?.textContent).toBe("Saved.");
  expect([unseen?.getAttribute("aria-hidden"), unseen?.getAttribute("role"), unseen?.style.visibility]).toEqual(["true", null, "hidden"]);

  press("Send");
  expect(screen.getByRole("status").textContent).toBe("Sent.");
  expect(lines().querySelectorAll("p")).toHaveLength(1);
  press("Clear");
  expect(lines().children).toHaveLength(0);
});

it("shows an error above the unseen line, and only the live notice when there is one", () => {
  const view = render(<PageMessages error="Not now." notice={null} faded="Saved." errorClass="vek-x-error" />);
  const ps = () => [...view.container.querySelectorAll("p")].map((p) => [p.getAttribute("role"), p.getAttribute("aria-hidden"), p.textContent]);
  expect(ps()).toEqual([
    ["alert", null, "Not now."],
    [null, "true", "Saved."],
  ]);
  view.rerender(<PageMessages error={null} notice="Sent." faded="Saved." />);
  expect(ps()).toEqual([["status", null, "Sent."]]);
});
