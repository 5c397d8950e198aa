// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { BarcodeOverlay } from "./barcode-overlay";
import { startReader, type RunningReader } from "./reader";
import { startErrorText } from "./reader-setup";

// A plain function stands in for the reader (a mock function would report the
// refused start as the test's own failure).
const fake = vi.hoisted(() => ({ calls: 0, start: null as null | typeof startReader }));
vi.mock("./reader", async (original) => ({
  ...(await original<typeof import("./reader")>()),
  startReader: (video: HTMLVideoElement, onText: (text: string) => void) => {
    fake.calls++;
    return fake.start!(video, onText);
  },
}));

function fakeTrack(torch: boolean) {
  return {
    getCapabilities: () => (torch ? { torch: true } : {}),
    applyConstraints: vi.fn(async () => undefined),
  } as unknown as MediaStreamTrack & { applyConstraints: ReturnType<typeof vi.fn> };
}

// A reader that reports whatever the test feeds it.
function fakeReader(track: MediaStreamTrack | null = null) {
  let feed: (text: string) => void = () => undefined;
  const reader = { stop: vi.fn<() => void>(), track: () => track } satisfies RunningReader;
  fake.start = async (_video, onText) => {
    feed = onText;
    return reader;
  };
  return { reader, feed: (text: string) => act(() => feed(text)) };
}

beforeEach(() => {
  fake.calls = 0;
  fake.start = null;
});

it.each([
  [new DOMException("Permission denied", "NotAllowedError"), "Camera permission denied. Please allow camera access and try again."],
  [new Error("Permission dismissed"), "Camera permission denied. Please allow camera access and try again."],
  [new DOMException("Requested device not found", "NotFoundError"), "No camera found on this device."],
  [new Error("No video input devices found"), "No camera found on this device."],
  [new Error("Could not start video source"), "Scanner error: Could not start video source"],
])("start failure %#", (error, text) => {
  expect(startErrorText(error)).toBe(text);
});

describe("overlay", () => {
  it("hands over the first code once, stops the reader, and starts anew when opened again", async () => {
    const { reader, feed } = fakeReader();
    const onDetect = vi.fn();
    const view = render(<BarcodeOverlay open onDetect={onDetect} onClose={() => undefined} />);
    expect(screen.getByRole("dialog", { name: "Barcode scanner" })).toBeTruthy();
    expect(screen.getByText("Point the camera at a barcode or QR code")).toBeTruthy();
    await act(async () => undefined);
    feed("6009876543210");
    feed("5012345678900");
    expect(onDetect.mock.calls).toEqual([["6009876543210"]]);
    expect(reader.stop).toHaveBeenCalled();

    view.rerender(<BarcodeOverlay open={false} onDetect={onDetect} onClose={() => undefined} />);
    expect(screen.queryByRole("dialog")).toBeNull();
    view.rerender(<BarcodeOverlay open onDetect={onDetect} onClose={() => undefined} hint="Scan the product's barcode" />);
    await act(async () => undefined);
    expect(screen.getByText("Scan the product's barcode")).toBeTruthy();
    feed("5012345678900");
    expect(onDetect.mock.calls).toEqual([["6009876543210"], ["5012345678900"]]);
    expect(fake.calls).toBe(2);
  });

  it("shows why the camera did not start, with Close", async () => {
    fake.start = () => Promise.reject(new DOMException("Permission denied", "NotAllowedError"));
    const onClose = vi.fn();
    render(<BarcodeOverlay open onDetect={() => undefined} onClose={onClose} />);
    await act(async () => undefined);
    expect(screen.getByText("Camera permission denied. Please allow camera access and try again.")).toBeTruthy();
    fireEvent.click(screen.getByText("Close"));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each([
    [true, "Turn off flashlight", "Light off"],
    [false, "Turn on flashlight", "Light on"],
  ])("the light button with a torch: %s", async (torch, name, shown) => {
    const track = fakeTrack(torch);
    fakeReader(track);
    render(<BarcodeOverlay open onDetect={() => undefined} onClose={() => undefined} />);
    await act(async () => undefined);
    await act(async () => fireEvent.click(screen.getByLabelText("Turn on flashlight")));
    expect(screen.getByLabelText(name).textContent).toContain(shown);
    expect(track.applyConstraints.mock.calls).toEqual(torch ? [[{ advanced: [{ torch: true }] }]] : []);
  });
});
