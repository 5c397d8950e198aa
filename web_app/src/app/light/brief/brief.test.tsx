// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, expect, it } from "vitest";
import { accountSource } from "@ui/api";
import { freshPage, ME, signIn, type Page, type SeenRequest } from "@ui/api/test-support";
import { provideAccountSource } from "@ui/shared/auth-session";
import BriefPage from "./page";
import { settle } from "@ui/shared/test-support";

let page: Page;
function serve(req: SeenRequest) {
  if (req.path === "/auth/me") return { status: 200, json: ME };
  if (req.path === "/ai/control-center") {
    return {
      status: 200,
      json: {
        allow_summaries: false,
        workflow_suggestions: [
          { key: "a", tone: "warn", label: "Pay the supplier", detail: "", target_path: "/bills/3f2a9c1e-1111-4222-8333-444455556666", action_label: null },
          { key: "b", tone: "good", label: "Elsewhere", detail: "", target_path: "/nowhere", action_label: "Look" },
        ],
      },
    };
  }
  if (req.path === "/morning-briefing/today") return { status: 200, json: { briefing: { id: "b1", opened_at: null, generated_at: "2026-03-03T04:20:00Z", metrics: null, highlights: [] } } };
  if (req.path.startsWith("/morning-briefing/history")) return { status: 200, json: { items: [{ id: "b1", briefing_date: "2026-03-03", metrics: null }, { id: "b0", briefing_date: "2026-03-02", metrics: null }] } };
  if (req.path === "/morning-briefing/b1/open") return { status: 200, json: {} };
  return { status: 404, json: { detail: "Not found" } };
}

beforeEach(() => {
  page = freshPage();
  signIn("tok");
  provideAccountSource(accountSource);
  page.server.handler = serve;
});

it("marks today's briefing opened once, maps suggested paths and honours switched-off briefs", async () => {
  const { rerender } = render(<BriefPage />);
  for (let i = 0; i < 5; i++) await settle();
  rerender(<BriefPage />);
  await settle();
  expect(page.server.seen.filter((r) => r.path === "/morning-briefing/b1/open")).toHaveLength(1);
  expect(screen.getByRole("link", { name: "Open" }).getAttribute("href")).toBe("/light/bills/3f2a9c1e-1111-4222-8333-444455556666");
  expect(screen.getByRole("link", { name: "Look" }).getAttribute("href")).toBe("/light");
  expect(screen.getByText(/Written briefs are switched off for this business\./)).toBeTruthy();
  expect((screen.getByRole("button", { name: "Write it again" }) as HTMLButtonElement).disabled).toBe(true);
  // Earlier mornings leave today's briefing out.
  expect(screen.getByText("2026-03-02")).toBeTruthy();
  expect(screen.queryByText("2026-03-03")).toBeNull();
});

it("reads Writing… while a new brief is written, and shows kept figures with the load error", async () => {
  const summary = { generated_at: "2026-03-03T04:20:00Z", headline: "A quiet Tuesday", detail_lines: [] };
  let center: "ok" | "broken" | "hang" = "ok";
  page.server.handler = (req) => {
    if (req.path === "/ai/control-center?refresh=true") return "hang";
    if (req.path === "/ai/control-center") {
      return center === "ok" ? { status: 200, json: { allow_summaries: true, summary, workflow_suggestions: [] } } : { status: 500, json: { detail: "Wendari is resting" } };
    }
    return serve(req);
  };
  const first = render(<BriefPage />);
  for (let i = 0; i < 5; i++) await settle();
  fireEvent.click(screen.getByRole("button", { name: "Write it again" }));
  await settle();
  expect((screen.getByRole("button", { name: "Writing…" }) as HTMLButtonElement).disabled).toBe(true);
  first.unmount();

  center = "broken";
  render(<BriefPage />);
  for (let i = 0; i < 5; i++) await settle();
  expect(screen.getByText("A quiet Tuesday")).toBeTruthy();
  expect(screen.getByRole("alert").textContent).toContain("Wendari is resting");
});
