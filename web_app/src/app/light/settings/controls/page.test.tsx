// @vitest-environment jsdom
// "Controls" over the scripted server: a ready-made policy sends nothing
// until saved, each part is sent only when it changed, the assistant's
// switches and spend, what changed here, the second approval on big bills
// (empty saves 0), the offline refusal, and people who may only look.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const POLICY = {
  preset_key: "custom", owner_approval_enabled: true, owner_approval_threshold_minor: 500_000, evidence_request_enabled: false,
  evidence_request_threshold_minor: 0, evidence_auto_resolve: false, accountant_review_enabled: false, accountant_review_threshold_minor: 0,
};
const AI = {
  brand_name: "Wendari", operating_mode: "assisted", enabled: true, allow_summaries: true, allow_recommendations: true, allow_workflow_automation: true,
  allow_agentic_actions: true, allow_data_modification_by_ai: false, require_owner_confirmation_for_writes: true, optimization_mode: "balanced",
  daily_token_budget: 20_000, monthly_token_budget: 250_000, summary_output_tokens: 600, reasoning_output_tokens: 1200,
};
const PRESETS = [
  { key: "owner_signs", label: "Owner signs off", description: "Big spends wait for you.", recommended: true, settings: { ...POLICY, owner_approval_threshold_minor: 750_000 } },
  { key: "straight_in", label: "Straight into the books", description: "Nothing waits.", recommended: false, settings: { ...POLICY, owner_approval_enabled: false } },
];
const AUDIT = [{ id: "a1", event_type: "approval_policy_updated", summary: "Owner approval now over UGX 500,000.", created_at: "2026-12-10T09:05:00Z" }];

function server(opts: { ai?: unknown; audit?: unknown[]; write?: (req: SeenRequest) => Reply | undefined } = {}) {
  const sent: SeenRequest[] = [];
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET") {
      if (req.path === "/businesses/current") return { status: 200, json: { id: "b1", base_currency: "UGX", approval_policy: POLICY, ai_settings: opts.ai === undefined ? AI : opts.ai } };
      if (req.path === "/businesses/current/approval-policy/presets") return { status: 200, json: PRESETS };
      if (req.path === "/businesses/current/audit?limit=12") return { status: 200, json: { items: opts.audit ?? AUDIT } };
      if (req.path === "/bills/settings") return { status: 200, json: { second_approval_threshold_minor: 10_000_000 } };
      return undefined;
    }
    sent.push(req);
    return opts.write?.(req) ?? { status: 200, json: req.body };
  };
  return { serve, sent };
}
const open = (s: ReturnType<typeof server>, role = "owner") => renderPage(() => import("./page"), { path: "/light/settings/controls", serve: s.serve, role });
const card = (name: string) => screen.getByRole("region", { name });
const save = () => fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
const writes = (s: ReturnType<typeof server>) => s.sent.map((r) => [r.method, r.path]);

// The first render loads every module afresh, which is slow on a busy machine.
describe("controls", { timeout: 30_000 }, () => {
  it("loads a ready-made policy without sending anything, then sends only the policy on save", async () => {
    const s = server();
    const p = await open(s);
    const approvals = card("Approvals");
    fireEvent.click(within(approvals).getByRole("button", { name: "Ready-made" }));
    await p.settle();
    fireEvent.click(within(approvals).getByRole("button", { name: /Owner signs off/ }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe('"Owner signs off" is ready — save to apply it.');
    expect(within(approvals).getByText("Anything over UGX 750,000 waits for you.")).toBeTruthy();
    expect(s.sent).toEqual([]);
    expect(within(approvals).getByRole("button", { name: "Hide ready-made" })).toBeTruthy();
    save();
    await p.settle();
    expect(writes(s)).toEqual([["PATCH", "/businesses/current/approval-policy"]]);
    expect(s.sent[0]!.body).toMatchObject({ preset_key: "owner_signs", owner_approval_threshold_minor: 750_000 });
    expect(screen.getByRole("status").textContent).toBe("Saved. Anything already waiting has been looked at again under the new rules.");
  });

  it("makes a switched rule the business's own, reads an emptied amount as 0, and sends the assistant only when it changed", async () => {
    const s = server();
    const p = await open(s);
    const approvals = card("Approvals");
    fireEvent.click(within(approvals).getByRole("switch", { name: "Ask for a receipt" }));
    expect(within(approvals).getByText("A spend over UGX 0 is flagged until a receipt is attached.")).toBeTruthy();
    fireEvent.change(within(approvals).getAllByLabelText("Over this amount (UGX)")[0]!, { target: { value: "" } });
    fireEvent.click(within(card("Wendari")).getByRole("switch", { name: "Change what is already recorded" }));
    fireEvent.click(within(card("Wendari")).getByRole("button", { name: "How much it may spend" }));
    fireEvent.click(within(card("Wendari")).getByLabelText("Quick and cheap"));
    fireEvent.change(within(card("Wendari")).getByLabelText("A day"), { target: { value: "5,000x" } });
    save();
    await p.settle();
    expect(writes(s)).toEqual([["PATCH", "/businesses/current/approval-policy"], ["PATCH", "/businesses/current/ai-settings"]]);
    expect(s.sent[0]!.body).toMatchObject({ preset_key: "custom", owner_approval_threshold_minor: 0, evidence_request_enabled: true });
    expect(s.sent[1]!.body).toMatchObject({ allow_data_modification_by_ai: true, optimization_mode: "cost", daily_token_budget: 5000, monthly_token_budget: 250_000 });
  });

  it("shows the assistant's mode and the link to the plan, or that it is not connected", async () => {
    await open(server());
    expect(within(card("Wendari")).getByText("Right now: Assisted.")).toBeTruthy();
    fireEvent.click(within(card("Wendari")).getByRole("button", { name: "How much it may spend" }));
    expect(within(card("Wendari")).getByRole("link", { name: "Your plan" }).getAttribute("href")).toBe("/light/settings/plan");
  });

  it("says when the assistant is not connected", async () => {
    await open(server({ ai: null }));
    expect(within(card("Wendari")).getByText("The assistant is not connected yet.")).toBeTruthy();
    expect(within(card("Wendari")).queryByRole("switch")).toBeNull();
  });

  it("lists what changed here when asked, and says when nothing has", async () => {
    const p = await open(server());
    fireEvent.click(screen.getByRole("button", { name: "What changed here" }));
    await p.settle();
    expect(within(card("What changed here")).getByRole("listitem").textContent).toMatch(/^Owner approval now over UGX 500,000\. · Dec 10, /);
    const q = await open(server({ audit: [] }));
    fireEvent.click(screen.getByRole("button", { name: "What changed here" }));
    await q.settle();
    expect(screen.getByText("Nothing has been changed here yet.")).toBeTruthy();
  });

  it("saves an emptied second-approval amount as 0, and a typed one with its grouping dropped", async () => {
    const s = server();
    const p = await open(s);
    const bills = card("Two approvals for big bills");
    const field = within(bills).getByLabelText("Two approvals for big bills") as HTMLInputElement;
    expect([field.value, field.placeholder]).toEqual(["10000000", "No second approval"]);
    expect(within(bills).queryByRole("button", { name: "Save" })).toBeNull();
    fireEvent.change(field, { target: { value: "" } });
    fireEvent.click(within(bills).getByRole("button", { name: "Save" }));
    await p.settle();
    expect(s.sent.map((r) => [r.method, r.path, r.body])).toEqual([["PUT", "/bills/settings", { second_approval_threshold_minor: 0 }]]);
    expect(within(bills).getByRole("status").textContent).toBe("One approval is enough again.");
    fireEvent.change(field, { target: { value: "12,000 000" } });
    fireEvent.click(within(bills).getByRole("button", { name: "Save" }));
    await p.settle();
    expect(s.sent[1]!.body).toEqual({ second_approval_threshold_minor: 12_000_000 });
    expect(within(bills).getByRole("status").textContent).toBe("Bills of UGX 12,000,000 or more now need two approvals.");
  });

  it("says what the server refused, and refuses offline, keeping the changes", async () => {
    let reply: Reply = { status: 422, json: { detail: "That ready-made policy is not known." } };
    const s = server({ write: () => reply });
    const p = await open(s);
    fireEvent.click(within(card("Approvals")).getByRole("switch", { name: "My accountant reviews large entries" }));
    save();
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("That ready-made policy is not known.");
    reply = { status: 500, json: {} };
    const bills = card("Two approvals for big bills");
    fireEvent.change(within(bills).getByLabelText("Two approvals for big bills"), { target: { value: "5" } });
    fireEvent.click(within(bills).getByRole("button", { name: "Save" }));
    await p.settle();
    expect(within(bills).getByRole("alert").textContent).toBe("Could not save.");
    reply = "network-error";
    save();
    await p.settle();
    expect(screen.getAllByRole("alert")[0]!.textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(screen.getByText("You have unsaved changes.")).toBeTruthy();
  });

  it("lets someone who is not the owner only look", async () => {
    await open(server(), "accountant");
    expect(screen.getByText("Only the owner can change the controls. You can see it here.")).toBeTruthy();
    expect((within(card("Approvals")).getByRole("switch", { name: "I approve big amounts" }) as HTMLButtonElement).disabled).toBe(true);
    expect((within(card("Two approvals for big bills")).getByLabelText("Two approvals for big bills") as HTMLInputElement).disabled).toBe(true);
  });
});
