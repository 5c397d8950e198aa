// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc } from "../platform/fake-ipc";
import { PinLockScreen } from "./pin-lock-screen";
import { settle } from "../shared/test-support";

// The native PIN commands over a remembered PIN, as the local store keeps it.
function fakePinStore(initial: string | null) {
  let pin = initial;
  const fake = installFakeIpc();
  fake.handle("lock_has_pin", () => pin !== null);
  fake.handle("lock_set_pin", (a) => {
    if (pin !== null) throw "The current PIN is wrong.";
    if (!/^\d{4,8}$/.test(String(a.pin))) throw "Use 4 to 8 digits.";
    pin = String(a.pin);
    return null;
  });
  fake.handle("lock_unlock", (a) => {
    if (a.pin !== pin) throw "That's not the PIN.";
    return null;
  });
  return fake;
}

const key = (k: string) => fireEvent.keyDown(window, { key: k });
const typeDigits = (digits: string) => {
  for (const d of digits) key(d);
};

afterEach(() => {
  delete window.__VEK_FAKE__;
});

describe("PIN lock screen", () => {
  it("chooses, confirms and then asks for the PIN", async () => {
    const fake = fakePinStore(null);
    const unlocked = vi.fn();
    render(<PinLockScreen businessName="Acme Shop" onUnlocked={unlocked} />);
    expect(await screen.findByRole("heading", { name: "Choose a PIN for this computer" })).toBeTruthy();
    expect(screen.getByText("Acme Shop")).toBeTruthy();
    expect(screen.getByText("Sales keep syncing while the screen is locked.")).toBeTruthy();

    typeDigits("1234");
    key("Enter");
    await settle();
    expect(screen.getByRole("heading", { name: "Confirm the PIN" })).toBeTruthy();
    expect(screen.getByText("Type it once more to confirm.")).toBeTruthy();

    typeDigits("9999");
    key("Enter");
    await settle();
    expect(screen.getByText("Those didn't match. Choose a PIN again.")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Choose a PIN for this computer" })).toBeTruthy();

    for (const round of [0, 1]) {
      for (const d of "123456") fireEvent.click(screen.getByRole("button", { name: d }));
      fireEvent.click(screen.getByRole("button", { name: "Enter" }));
      await settle();
      if (round === 0) expect(screen.getByText("Type it once more to confirm.")).toBeTruthy();
    }
    expect(fake.callsOf("lock_set_pin")).toEqual([{ pin: "123456", current: null }]);
    expect(screen.getByText("PIN saved. The screen is locked: type it to come back in.")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Locked" })).toBeTruthy();
    expect(unlocked).not.toHaveBeenCalled();

    typeDigits("123456");
    key("Enter");
    await settle();
    expect(fake.callsOf("lock_unlock")).toEqual([{ pin: "123456" }]);
    expect(unlocked).toHaveBeenCalledOnce();
  });

  it("shows a wrong PIN's rejection, clears the entry and ignores short or long entries", async () => {
    const fake = fakePinStore("4321");
    const unlocked = vi.fn();
    render(<PinLockScreen businessName={null} onUnlocked={unlocked} />);
    await screen.findByRole("heading", { name: "Locked" });

    typeDigits("123");
    key("Enter");
    await settle();
    expect(fake.callsOf("lock_unlock")).toEqual([]);
    expect(screen.getByLabelText("Digits typed: 3").children).toHaveLength(4);

    typeDigits("456789");
    expect(screen.getByLabelText("Digits typed: 8").children).toHaveLength(8);
    key("Backspace");
    expect(screen.getByLabelText("Digits typed: 7")).toBeTruthy();
    key("Enter");
    await settle();
    expect(fake.callsOf("lock_unlock")).toEqual([{ pin: "1234567" }]);
    expect(screen.getByText("That's not the PIN.")).toBeTruthy();
    expect(screen.getByLabelText("Digits typed: 0")).toBeTruthy();
    expect(unlocked).not.toHaveBeenCalled();
  });

  it("treats a failed PIN question as no PIN and shows the set rejection", async () => {
    const fake = installFakeIpc({ errors: { lock_has_pin: "database locked", lock_set_pin: "The current PIN is wrong." } });
    render(<PinLockScreen businessName={null} onUnlocked={() => {}} />);
    await screen.findByRole("heading", { name: "Choose a PIN for this computer" });
    for (let i = 0; i < 2; i++) {
      typeDigits("1111");
      key("Enter");
      await settle();
    }
    expect(fake.callsOf("lock_set_pin")).toHaveLength(1);
    expect(screen.getByText("The current PIN is wrong.")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Confirm the PIN" })).toBeTruthy();
  });

  it("keeps every key from the page underneath", async () => {
    fakePinStore("4321");
    const seen: string[] = [];
    const underneath = (e: KeyboardEvent) => seen.push(e.key);
    document.addEventListener("keydown", underneath);
    const { container } = render(
      <>
        <input aria-label="Scan or search" />
        <PinLockScreen businessName={null} onUnlocked={() => {}} />
      </>,
    );
    await screen.findByRole("heading", { name: "Locked" });
    const scanBox = screen.getByLabelText("Scan or search") as HTMLInputElement;
    const press = fireEvent.keyDown(scanBox, { key: "7" });
    fireEvent.keyDown(scanBox, { key: "l", ctrlKey: true });
    document.removeEventListener("keydown", underneath);
    expect(press).toBe(false); // default prevented: nothing is typed
    expect(seen).toEqual([]);
    expect(scanBox.value).toBe("");
    expect(container.ownerDocument.querySelector(".pin-lock")).toBeTruthy();
    expect(screen.getByLabelText("Digits typed: 1")).toBeTruthy();
  });
});
