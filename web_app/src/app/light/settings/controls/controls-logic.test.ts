import { describe, expect, it } from "vitest";
import {
  aiBody, aiForm, applyPreset, approvalHints, changeLine, changePolicy, modeLine, policyBody, policyForm, policyUnread, presetReady, readSecondApproval,
  secondApprovalNotice, secondApprovalText,
} from "./controls-logic";

const POLICY = {
  preset_key: "custom", owner_approval_enabled: true, owner_approval_threshold_minor: 500_000, evidence_request_enabled: true,
  evidence_request_threshold_minor: 100_000, evidence_auto_resolve: true, accountant_review_enabled: false, accountant_review_threshold_minor: 2_000_000,
};

describe("approvals", () => {
  it("reads the policy into plain amounts and back, an empty amount as 0", () => {
    const f = policyForm(POLICY, "UGX");
    expect([f.ownerAmount, f.evidenceAmount, f.reviewAmount]).toEqual(["500000", "100000", "2000000"]);
    expect(policyBody(f, "UGX")).toEqual(POLICY);
    expect(policyBody({ ...f, ownerAmount: "" }, "UGX").owner_approval_threshold_minor).toBe(0);
    expect([policyUnread({ ...f, ownerAmount: "1,000,000" }, "KES"), policyUnread({ ...f, reviewAmount: "1,00" }, "KES")]).toEqual([false, true]);
    expect(policyBody(policyForm({ owner_approval_threshold_minor: 1_250_050 }, "KES"), "KES").owner_approval_threshold_minor).toBe(1_250_050);
    expect(policyForm({ owner_approval_threshold_minor: 1_250_050 }, "KES").ownerAmount).toBe("12500.50");
  });

  it("makes any change by hand the business's own, while a preset keeps its key", () => {
    const preset = { key: "with_accountant", label: "Owner and accountant", settings: { ...POLICY, accountant_review_enabled: true } };
    const f = applyPreset(preset, "UGX");
    expect([f.preset_key, f.review]).toEqual(["with_accountant", true]);
    expect(presetReady(preset)).toBe('"Owner and accountant" is ready — save to apply it.');
    expect(changePolicy(f, { review: false }).preset_key).toBe("custom");
  });

  it.each([
    [true, "UGX", "500000", "Anything over UGX 500,000 waits for you."],
    [false, "UGX", "500000", "Everything goes straight into the books."],
    [true, "KES", "2500.5", "Anything over KES 2,500.50 waits for you."],
  ])("the owner rule on=%s in %s over %s reads %s", (on, currency, amount, hint) => {
    expect(approvalHints({ ...policyForm(POLICY, currency), owner: on, ownerAmount: amount }, currency).owner).toBe(hint);
  });

  it("words the receipt and review rules", () => {
    const h = approvalHints(policyForm(POLICY, "UGX"), "UGX");
    expect([h.evidence, h.review]).toEqual(["A spend over UGX 100,000 is flagged until a receipt is attached.", "Nothing is sent for review."]);
  });
});

describe("the assistant", () => {
  it("sends one switch as both ways of acting, and the token budgets as counts", () => {
    const f = aiForm({ enabled: true, allow_workflow_automation: false, allow_agentic_actions: true, daily_token_budget: 20_000, monthly_token_budget: 250_000, summary_output_tokens: 600, reasoning_output_tokens: 1200 });
    expect(f.actions).toBe(true);
    expect(aiBody({ ...f, actions: false, daily: "" })).toEqual({
      enabled: true, allow_summaries: false, allow_recommendations: false, allow_workflow_automation: false, allow_agentic_actions: false,
      allow_data_modification_by_ai: false, require_owner_confirmation_for_writes: true, optimization_mode: "balanced",
      daily_token_budget: 0, monthly_token_budget: 250_000, summary_output_tokens: 600, reasoning_output_tokens: 1200,
    });
    expect(modeLine({ operating_mode: "read_only" })).toBe("Right now: Read Only.");
  });
});

describe("what changed and the second approval", () => {
  it("lists a change by its summary, else its event type in words", () => {
    expect(changeLine({ id: "1", summary: null, event_type: "ai_settings_updated", created_at: "2026-12-10T09:05:00Z" }, "UTC")).toBe("Ai settings updated · Dec 10, 9:05 AM");
    expect(changeLine({ id: "2", summary: "Owner approval now over UGX 500,000.", event_type: "x", created_at: null })).toBe("Owner approval now over UGX 500,000.");
  });

  it.each([
    ["", "UGX", 0, "One approval is enough again."],
    ["10,000,000", "UGX", 10_000_000, "Bills of UGX 10,000,000 or more now need two approvals."],
    [" 2 500.50 ", "KES", 250_050, "Bills of KES 2,500.50 or more now need two approvals."],
  ])("%j in %s saves %i: %s", (text, currency, minor, notice) => {
    expect(readSecondApproval(text, currency)).toBe(minor);
    expect(secondApprovalNotice(minor, currency)).toBe(notice);
  });

  it("shows no amount when there is no second approval", () => {
    expect([secondApprovalText(0, "UGX"), secondApprovalText(10_000_000, "UGX")]).toEqual(["", "10000000"]);
  });
});
