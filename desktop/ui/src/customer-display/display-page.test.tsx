// @vitest-environment jsdom
import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeIpc, removeFakeIpc } from "../platform/fake-ipc";
import { DisplayPage } from "./display-page";

afterEach(() => removeFakeIpc());

async function page() {
  const fake = installFakeIpc({ label: "display" });
  render(<DisplayPage />);
  await act(async () => undefined);
  return fake;
}

describe("the customer display page", () => {
  it("starts idle and makes no command call", async () => {
    const fake = await page();
    expect(screen.getByText("Karibu")).toBeTruthy();
    expect(screen.getByText("Welcome. Your items will appear here.")).toBeTruthy();
    expect(fake.calls.map((c) => c.cmd)).toEqual([]);
  });

  it("shows the last eight of twelve lines and the amount to pay", async () => {
    const fake = await page();
    const lines = Array.from({ length: 12 }, (_, i) => ({ name: `Item ${i + 1}`, qty: "1 ×", total: "1,000" }));
    act(() => fake.fire("display:state", { kind: "ticket", business: "Duka", currency: "UGX", items: 12, total: "UGX 12,000", lines }));
    const shown = Array.from(document.querySelectorAll(".cd-lines li")).map((li) => li.textContent);
    expect(shown).toHaveLength(8);
    expect(shown[0]).toContain("Item 5");
    expect(shown[7]).toContain("Item 12");
    expect(screen.getByText("To pay · 12 items")).toBeTruthy();
    expect(screen.getByText("UGX 12,000")).toBeTruthy();
    expect(screen.getByText("Duka")).toBeTruthy();
  });

  it.each([
    ["UGX 650", true],
    [null, false],
  ])("shows the paid state with change %s", async (change, card) => {
    const fake = await page();
    act(() => fake.fire("display:state", { kind: "paid", business: "Duka", total: "UGX 12,350", method: "Cash drawer", change }));
    expect(screen.getByText("PAID")).toBeTruthy();
    expect(screen.getByText("Thank you. Webale nnyo. Asante.")).toBeTruthy();
    expect(screen.queryByText("Your change") !== null).toBe(card);
  });

  it("keeps its state when a payload has no known kind", async () => {
    const fake = await page();
    act(() => fake.fire("display:state", { kind: "party" }));
    expect(screen.getByText("Karibu")).toBeTruthy();
  });
});
