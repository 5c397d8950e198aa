// @vitest-environment jsdom
// The café (KES) against the real demo server: a delivery received in the
// product editor survives the editor's save, stock at cost counts kilos as
// kilos, and an increase edited unchanged leaves the balance where it was.
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { accountSource, configureApiEnv, setWebToken } from "@ui/api";
import { freshPage } from "@ui/api/test-support";
import { provideAccountSource } from "@ui/shared/auth-session";
import CreditPage from "./credit/page";
import ProductsPage from "./products/page";

interface DemoProduct { id: string; business_id: string; name: string; stock_qty: number; unit_scale?: number; track_stock: boolean; cost_price_minor?: number | null; is_active: boolean }
interface DemoServer {
  url: string;
  credentials: { email: string; password: string };
  state: {
    products: DemoProduct[];
    customers: Array<{ id: string; credit_balance_minor: number }>;
  };
  close(): Promise<void>;
}
declare const process: { cwd(): string };
const DEMO_SERVER = `${process.cwd().replace(/\/desktop\/ui\/?$/, "")}/tools/demo-server/src/index.ts`;
const CAFE = "biz-nairobi-cafe";
// a first render builds each page's modules, slow on a busy machine
vi.setConfig({ testTimeout: 30_000 });
const WAIT = { timeout: 8000 };
let server: DemoServer;
let token = "";

beforeAll(async () => {
  const demo = (await import(/* @vite-ignore */ DEMO_SERVER)) as { startDemoServer(o: unknown): Promise<DemoServer> };
  server = await demo.startDemoServer({ seed: { now: () => new Date("2026-12-16T09:00:00Z") } });
});
afterAll(async () => {
  await server.close();
});

const api = (path: string, body: unknown) =>
  fetch(`${server.url}${path}`, { method: "POST", headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` }, body: JSON.stringify(body) });

beforeEach(async () => {
  freshPage();
  configureApiEnv({ fetch: (input, init) => globalThis.fetch(input, init), now: () => Date.now(), browserOnline: () => true, randomUUID: () => crypto.randomUUID() });
  globalThis.__VEK_API_BASE__ = server.url;
  provideAccountSource(accountSource);
  const login = await fetch(`${server.url}/auth/login-email`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ device_name: "cafe-roads", email: server.credentials.email, password: server.credentials.password }),
  });
  token = ((await login.json()) as { access_token: string }).access_token;
  await api("/businesses/active", { business_id: CAFE });
  setWebToken(token);
});
afterEach(() => {
  cleanup();
  window.history.replaceState(null, "", "/");
});

const at = (path: string) => window.history.replaceState(null, "", path);
const type = (el: HTMLElement, value: string) => fireEvent.change(el, { target: { value } });
const product = (name: string) => server.state.products.find((p) => p.business_id === CAFE && p.name === name)!;

describe("café roads", () => {
  it("receives 5 mugs in the editor, then saves the editor: the stock stays 5 up", async () => {
    const mug = product("Mug, Kahawa Corner");
    const before = mug.stock_qty;
    at(`/light/products?edit=${mug.id}`);
    render(<ProductsPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Receive stock" }, WAIT));
    const receive = screen.getByRole("region", { name: "Receive stock" });
    type(within(receive).getByLabelText("How many arrived"), "5");
    fireEvent.click(within(receive).getByRole("radio", { name: /I already had them/ }));
    fireEvent.click(within(receive).getByRole("button", { name: "Receive" }));
    expect(await screen.findByText("Received 5 × Mug, Kahawa Corner.", {}, WAIT)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    expect(await screen.findByText(/Mug, Kahawa Corner (updated|saved)/, {}, WAIT)).toBeTruthy();
    expect(product("Mug, Kahawa Corner").stock_qty).toBe(before + 5);
  });

  it("stock at cost counts the coffee beans' grams as kilos of their cost per kilo", async () => {
    at("/light/products");
    render(<ProductsPage />);
    const listed = server.state.products.filter((p) => p.business_id === CAFE && p.is_active && p.track_stock && p.cost_price_minor != null);
    const want = listed.reduce((s, p) => s + Math.round((p.cost_price_minor! * Math.max(0, p.stock_qty)) / (p.unit_scale || 1)), 0);
    expect(listed.some((p) => (p.unit_scale ?? 1) > 1)).toBe(true);
    const label = await screen.findByText("Stock at cost", { exact: false }, WAIT);
    await waitFor(() => expect(label.querySelector("strong")!.textContent).toBe((want / 100).toLocaleString("en-US", { minimumFractionDigits: 2 })), WAIT);
  });

  it("an increase adjustment edited and saved unchanged leaves the balance as it was", async () => {
    await api("/customers/cus-nbo-002/credit", { entry_type: "adjustment", amount_minor: 10_000, currency: "KES", description: "Late fee", adjustment_direction: "increase" });
    const before = server.state.customers.find((c) => c.id === "cus-nbo-002")!.credit_balance_minor;
    at("/light/credit?open=cus-nbo-002");
    render(<CreditPage />);
    const panel = await screen.findByRole("region", { name: /^Otieno Motors/ }, WAIT);
    const row = (await within(panel).findByText("Late fee", {}, WAIT)).closest("tr")!;
    fireEvent.click(within(row).getByRole("button", { name: "Edit" }));
    const dialog = await screen.findByRole("dialog", { name: "Edit credit book entry" }, WAIT);
    fireEvent.click(within(dialog).getByRole("button", { name: "Save changes" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull(), WAIT);
    expect(server.state.customers.find((c) => c.id === "cus-nbo-002")!.credit_balance_minor).toBe(before);
  });
});
