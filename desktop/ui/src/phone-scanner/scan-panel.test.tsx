// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { BinaryBitmap, HybridBinarizer, QRCodeReader, RGBLuminanceSource } from "@zxing/library";
import { afterEach, describe, expect, it, vi } from "vitest";

import { AUTO_RENEW_GAP_MS, createScanController, type ScanDeps } from "./controller";
import { serverClock } from "./server-clock";
import { QrCode } from "./qr-card";
import { PhoneScannerWidget } from "./scan-button";
import { ApiRequestError } from "../api/errors";

// Reads the drawn code back the way a phone's camera would: the SVG's modules
// painted into a grey image, then decoded.
function decodeDrawnQr(svg: SVGSVGElement): string {
  const [, , w] = svg.getAttribute("viewBox")!.split(" ").map(Number);
  const size = w!;
  const scale = 4;
  const px = size * scale;
  const grey = new Uint8ClampedArray(px * px).fill(255);
  const d = svg.querySelector("path")!.getAttribute("d")!;
  for (const m of d.matchAll(/M(\d+) (\d+)h1v1h-1z/g)) {
    const x = Number(m[1]);
    const y = Number(m[2]);
    for (let dy = 0; dy < scale; dy++) grey.fill(0, (y * scale + dy) * px + x * scale, (y * scale + dy) * px + (x + 1) * scale);
  }
  const source = new RGBLuminanceSource(grey, px, px);
  return new QRCodeReader().decode(new BinaryBitmap(new HybridBinarizer(source))).getText();
}

it("the drawn join code decodes to the pairing's address", () => {
  const url = "http://127.0.0.1:41234/v1/scan/join/Zm9vYmFyYmF6cXV4";
  const { container } = render(<QrCode text={url} />);
  const svg = container.querySelector("svg")!;
  expect([svg.getAttribute("width"), svg.querySelector("path")!.getAttribute("fill")]).toEqual(["140", "#172b28"]);
  expect(decodeDrawnQr(svg)).toBe(url);
});

type Answer = unknown | ApiRequestError;

// An answer may be a function, called for each request (a server that makes a new code each time).
function controller(answers: Record<string, Answer>, change: Partial<ScanDeps> = {}) {
  const calls: Array<[string, string, unknown]> = [];
  const deps: ScanDeps = {
    request: async (method, path, body) => {
      calls.push([method, path, body]);
      const key = Object.keys(answers).find((k) => `${method} ${path}`.startsWith(k));
      const given = key === undefined ? {} : answers[key];
      const answer = typeof given === "function" ? (given as () => unknown)() : given;
      if (answer instanceof ApiRequestError) throw answer;
      return answer;
    },
    native: {
      products: async () => [],
      holds: async () => [],
      holdSave: async () => null,
      holdTake: async () => null,
      syncNow: async () => null,
    },
    storage: { getItem: () => null, setItem: () => undefined, removeItem: () => undefined },
    ticker: { setInterval: () => 1, clearInterval: () => undefined },
    now: () => Date.parse("2026-12-16T10:00:00Z"),
    navigate: () => undefined,
    chime: () => undefined,
    fireEvent: () => undefined,
    baseCurrency: () => "UGX",
    ...change,
  };
  return { scanner: createScanController(deps), calls };
}

const NOW = () => Date.parse("2026-12-16T10:00:00Z");
const pairing = {
  pairing_id: "scn-1",
  join_url: "http://127.0.0.1/v1/scan/join/abc",
  join_expires_at: "2026-12-16T10:02:05Z",
  expires_at: "2026-12-16T22:00:00Z",
};
const pendingPhone = {
  id: "phone-1",
  name: "Grace",
  status: "pending",
  user_agent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36",
  created_at: "2026-12-16T09:58:00Z",
  last_seen_at: "2026-12-16T09:58:00Z",
  event_count: 0,
  can_sell: false,
  can_stock: false,
};

describe("panel", () => {
  it("off: explains the feature; the switch turns it on and shows the code with its countdown", async () => {
    const { scanner } = controller({ "POST /pos/scanners": pairing });
    scanner.setPanelOpen(true);
    render(<PhoneScannerWidget scanner={scanner} accounts={[]} currency="UGX" now={NOW} />);
    expect(screen.getByText("Phones as scanners for this till")).toBeTruthy();
    expect(screen.getByText(/The code works for 3 minutes and only to ask/)).toBeTruthy();
    expect(screen.getByTitle("Scan & Sell: sell and stock in from phones").textContent).toContain("Scan & Sell");
    await act(() => fireEvent.click(screen.getByTitle("Turn on")));
    expect(screen.getByText("On · phones can ask to connect")).toBeTruthy();
    expect(screen.getByText("New code in 2:05")).toBeTruthy();
    expect(screen.getByText("Hide code")).toBeTruthy();
    expect(decodeDrawnQr(document.querySelector<SVGSVGElement>("svg.scan-qr")!)).toBe(pairing.join_url);
    expect(screen.getByTitle("Scan & Sell: sell and stock in from phones").textContent).toContain("Waiting for a phone");
  });

  it("a waiting phone: Allow needs a right, sends the rights, and a refusal shows on the card", async () => {
    const { scanner, calls } = controller({
      "POST /pos/scanners/scn-1/devices": new ApiRequestError("This phone is no longer waiting.", 409),
      "GET /pos/scanners/scn-1": { devices: [pendingPhone], events: [] },
      "POST /pos/scanners": pairing,
    });
    await scanner.enable();
    await scanner.tick();
    render(<PhoneScannerWidget scanner={scanner} accounts={[]} currency="UGX" now={NOW} />);
    expect(screen.getByText("“Grace” wants to connect")).toBeTruthy();
    expect(screen.getByText("Pixel 8 · Android · asked 2 min ago. Only allow a phone you can see.")).toBeTruthy();
    expect(screen.getByTitle("Scan & Sell: sell and stock in from phones").textContent).toContain("1 wants to connect");

    const allow = screen.getByText("Allow") as HTMLButtonElement;
    fireEvent.click(screen.getByLabelText("Sell"));
    expect(allow.disabled).toBe(true);
    fireEvent.click(screen.getByLabelText("Stock in"));
    await act(async () => fireEvent.click(allow));
    expect(calls.at(-1)).toEqual([
      "POST",
      "/pos/scanners/scn-1/devices/phone-1",
      { action: "approve", can_sell: false, can_stock: true },
    ]);
    expect(screen.getByText("This phone is no longer waiting.")).toBeTruthy();
  });

  it("Escape and the minimise button close the panel", async () => {
    const { scanner } = controller({});
    scanner.setPanelOpen(true);
    render(<PhoneScannerWidget scanner={scanner} accounts={[]} currency="UGX" now={NOW} />);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => scanner.setPanelOpen(true));
    fireEvent.click(screen.getByTitle("Minimise"));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("button", () => {
  afterEach(() => vi.useRealTimers());

  it("shows the newest activity above the closed button for 4 seconds, and counts the tray", async () => {
    const approved = { ...pendingPhone, status: "approved", can_stock: true };
    const event = {
      seq: 1,
      kind: "scan",
      device_name: "Grace",
      barcode: "6009876543210",
      qty: 2,
      product: { id: "kla-016", name: "Sugar 1kg" },
      ticket: null,
      mode: "stock",
      at: "2026-12-16T10:00:00Z",
    };
    const { scanner } = controller({
      "GET /pos/scanners/scn-1": { devices: [approved], events: [event] },
      "POST /pos/scanners": pairing,
    });
    await scanner.enable();
    scanner.setPanelOpen(false);
    vi.useFakeTimers();
    render(<PhoneScannerWidget scanner={scanner} accounts={[]} currency="UGX" now={NOW} />);
    await act(() => scanner.tick());
    expect(screen.getByText("Grace · Stock in: 2 × Sugar 1kg")).toBeTruthy();
    const button = screen.getByTitle("Scan & Sell: sell and stock in from phones");
    expect(button.textContent).toBe("1 phone scanning1");
    act(() => vi.advanceTimersByTime(4_000));
    expect(screen.queryByText("Grace · Stock in: 2 × Sugar 1kg")).toBeNull();
  });
});

describe("join code", () => {
  afterEach(() => vi.useRealTimers());

  // The server's clock is 10 minutes behind this computer's: each code it makes
  // runs 3 minutes from its own time, so here it is out of date on arrival.
  const BEHIND_MS = 600_000;
  function serverBehind() {
    let local = Date.parse("2026-12-16T10:00:00Z");
    let made = 0;
    const code = () => ({
      pairing_id: "scn-1",
      join_url: `http://127.0.0.1/v1/scan/join/c${++made}`,
      // Each code a little later than the one before, as the server's clock moves on.
      join_expires_at: new Date(local - BEHIND_MS + 180_000 + made).toISOString(),
      expires_at: "2026-12-16T22:00:00Z",
    });
    const clock = serverClock(() => local);
    const { scanner, calls } = controller(
      { "POST /pos/scanners/scn-1/join-code": code, "POST /pos/scanners": code },
      { now: () => local, serverNow: clock.now },
    );
    const renewals = () => calls.filter(([, path]) => path.endsWith("/join-code")).length;
    const pass = (ms: number) => {
      local += ms;
      act(() => vi.advanceTimersByTime(ms));
    };
    return { scanner, clock, renewals, pass, local: () => local };
  }
  // Lets every answer and the renders after it settle.
  const settle = () =>
    act(async () => {
      for (let i = 0; i < 40; i++) await Promise.resolve();
    });

  it("renews a code that arrives out of date at most once every 30 seconds", async () => {
    const server = serverBehind();
    vi.useFakeTimers();
    await server.scanner.enable();
    render(<PhoneScannerWidget scanner={server.scanner} accounts={[]} currency="UGX" now={() => server.local()} />);
    await settle();
    expect(server.renewals()).toBe(1);
    server.pass(AUTO_RENEW_GAP_MS - 1_000);
    await settle();
    expect(server.renewals()).toBe(1);
    server.pass(1_000);
    await settle();
    expect(server.renewals()).toBe(2);
    // The cashier may still ask for one at once.
    fireEvent.click(screen.getByText("New now"));
    await settle();
    expect(server.renewals()).toBe(3);
  });

  it("counts down on the server's clock once an answer's Date header has told it", async () => {
    const server = serverBehind();
    server.clock.heard(new Date(server.local() - BEHIND_MS).toUTCString());
    vi.useFakeTimers();
    await server.scanner.enable();
    render(<PhoneScannerWidget scanner={server.scanner} accounts={[]} currency="UGX" now={server.scanner.serverNow} />);
    await settle();
    expect(screen.getByText("New code in 3:00")).toBeTruthy();
    expect(server.renewals()).toBe(0);
  });
});
