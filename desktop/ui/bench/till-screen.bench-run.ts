// The till screen with 20,000 products beside an empty catalog in the same
// run: a keystroke in the search to the result list rendered, a scan to the
// line rendered, and the payment sheet opening.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { createElement } from "react";
import { it } from "vitest";
import { installFakeIpc, removeFakeIpc } from "../src/platform/fake-ipc";
import { SessionProvider } from "../src/shared/session";
import { signedInSession } from "../src/shared/test-session";
import { catalogProduct } from "../src/till/test-fixtures";
import { TillScreen } from "../src/till/till-screen";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)]!;
}

const session = signedInSession({ user: null });

interface Figures {
  keystroke: number;
  scan: number;
  sheet: number;
}

async function measure(count: number): Promise<Figures> {
  // The scanned product is always there, so the empty run measures the screen alone.
  const products = [catalogProduct(0), ...Array.from({ length: count }, (_, i) => catalogProduct(i + 1))];
  installFakeIpc({
    answers: {
      session,
      products,
      money_locations: [{ id: "cash", type: "cash", label: "Cash drawer", currency: "UGX", balance_minor: 0 }],
      customers: [],
      device_setting_get: null,
      cash_rounding: 0,
      holds: [],
      recent_sales: [],
      "window:get_all_windows": ["main"],
    },
  });
  render(createElement(SessionProvider, null, createElement(TillScreen)));
  await act(async () => {
    for (let i = 0; i < 5; i++) await new Promise((r) => setTimeout(r, 0));
  });
  const search = screen.getByLabelText("Search or scan");
  const keys: number[] = [];
  const scans: number[] = [];
  const sheets: number[] = [];
  for (let round = 0; round < 15; round++) {
    let text = "";
    for (const ch of "item 0") {
      text += ch;
      const t0 = performance.now();
      act(() => void fireEvent.change(search, { target: { value: text } }));
      keys.push(performance.now() - t0);
    }
    act(() => void fireEvent.change(search, { target: { value: "6000000000000" } }));
    const before = document.querySelectorAll(".till-line").length;
    let t0 = performance.now();
    act(() => void fireEvent.keyDown(search, { key: "Enter" }));
    scans.push(performance.now() - t0);
    if (round === 0 && document.querySelectorAll(".till-line").length === before) throw new Error("the scan drew no line");
    t0 = performance.now();
    act(() => void fireEvent.keyDown(window, { key: "F12" }));
    sheets.push(performance.now() - t0);
    if (!screen.queryByRole("dialog", { name: "Payment" })) throw new Error("the sheet did not open");
    act(() => void fireEvent.keyDown(window, { key: "Escape" }));
  }
  cleanup();
  removeFakeIpc();
  return { keystroke: median(keys), scan: median(scans), sheet: median(sheets) };
}

it("till screen, 20,000 products against an empty catalog", async () => {
  const empty = await measure(0);
  const full = await measure(20_000);
  const f = (n: number) => `${n.toFixed(2)} ms`;
  const rows = [
    `| Till search keystroke to the result list rendered, 20,000 products (React development build, jsdom) | ${f(full.keystroke)} | empty catalog ${f(empty.keystroke)} | ≤ 16 ms |`,
    `| Till scan (Enter) to the line rendered (the page of tiles comes back a frame later), 20,000 products | ${f(full.scan)} | empty catalog ${f(empty.scan)} | ≤ 16 ms |`,
    `| Till payment sheet open (F12), 20,000 products | ${f(full.sheet)} | empty catalog ${f(empty.sheet)} | ≤ 50 ms |`,
  ];
  console.log(["", "| What | Median | Limit/ratio | Budget |", "|---|---|---|---|", ...rows].join("\n"));
});
