import { describe, expect, it } from "vitest";
import { settingsAreas } from "./settings-index-logic";

const account = { displayName: null, phone: null, sidebar: null, role: "owner", businessName: null };
const controls = (b: Parameters<typeof settingsAreas>[0]) => settingsAreas(b, account).main.find((a) => a.key === "controls")!.value;

describe("the controls area's value", () => {
  it.each([
    [{ owner_approval_enabled: true, owner_approval_threshold_minor: 500_000 }, "Owner approves over UGX 500,000 · Wendari: Assisted"],
    [{ owner_approval_enabled: false, owner_approval_threshold_minor: 500_000 }, "Nothing needs approval · Wendari: Assisted"],
    [{ owner_approval_threshold_minor: 0 }, "Nothing needs approval · Wendari: Assisted"],
  ])("%j reads %s", (policy, value) => {
    expect(controls({ base_currency: "UGX", approval_policy: policy, ai_settings: { operating_mode: "assisted" } })).toBe(value);
  });
});
