// @vitest-environment jsdom
import { act, render, screen } from "@testing-library/react";
import { beforeEach, expect, it } from "vitest";
import { accountSource } from "@ui/api";
import { freshPage, ME, signIn, type Page, type SeenRequest } from "@ui/api/test-support";
import { provideAccountSource } from "@ui/shared/auth-session";
import ReceiptsPage from "./page";

let page: Page;
const receipt = {
  id: "rc1", number: "KLA-R00001", display_number: "KLA-R00001", status: "issued", is_fiscal: true, backfilled: false,
  customer_name: "<img src=x onerror=alert(1)>", customer_phone: null, customer_email: null, notes: null, currency: "UGX",
  total_minor: 30_000, discount_minor: 0, issued_at: "2026-12-16T08:00:00Z", invoice_id: null, source_label: "Sale", source: null,
  details: null, payment_methods: [{ label: "Cash drawer", amount_minor: 30_000 }], operator_name: "Amina", lines: [], fiscal: null,
  business: { name: "Nakato General Store" }, replaced_by_id: null, replaces_id: null, history: [],
};

function serve(req: SeenRequest) {
  if (req.path === "/auth/me") return { status: 200, json: ME };
  if (req.path.startsWith("/issued-receipts?")) return { status: 200, json: { items: [receipt], total: 1, page_size: 50, totals: [], counts: { all: 1, till: 0, invoices: 0, other: 1, voided: 0 } } };
  if (req.path === "/issued-receipts/rc1") return { status: 200, json: receipt };
  if (req.path === "/issued-receipts/templates") return { status: 200, json: { templates: [{ id: "t1", name: "Classic" }] } };
  if (req.path.startsWith("/issued-receipts/rc1/html")) return { status: 200, json: { html: "<p>hi</p><script>parent.x=1</script>", share_url: null, template_id: "t1" } };
  return { status: 404, json: { detail: "Not found" } };
}

beforeEach(() => {
  page = freshPage();
  signIn("tok");
  provideAccountSource(accountSource);
  page.server.handler = serve;
});

const settle = () => act(async () => void (await new Promise((r) => setTimeout(r, 0))));

it("opens a receipt from the address, shows server HTML only in a sandboxed frame and names as text", async () => {
  window.history.replaceState(null, "", "/light/receipts?open=rc1");
  render(<ReceiptsPage />);
  for (let i = 0; i < 5; i++) await settle();
  const panel = screen.getByRole("complementary", { name: "Receipt KLA-R00001" });
  const frame = panel.querySelector("iframe")!;
  expect(frame.getAttribute("sandbox")).toBe("");
  expect(frame.getAttribute("srcdoc")).toContain("<script>");
  expect(panel.querySelector("img")).toBeNull();
  expect(panel.textContent).toContain("<img src=x onerror=alert(1)>");
  // A fiscal receipt offers neither a change of money nor a void.
  expect(screen.queryByRole("button", { name: "Change the money" })).toBeNull();
  expect(screen.queryByRole("button", { name: "Void" })).toBeNull();
  expect(panel.textContent).toContain("Filed with URA (EFRIS).");
});
