import { describe, expect, it } from "vitest";
import { advanceLine, answerStart, approveBody, canApprove, canTurnDown, extrasBody, extrasUnread, oneOffMinor, perPayText, turnDownBody, workedField, type AdvanceRequest } from "./extras-logic";
import { canAddGrade, gradeBody, outsideLine, readWallets, walletBody, walletRefusal, walletState, type Wallet } from "./grades-wallets-logic";
import { costLine, moverLine, phoneText, statutoryFileName, whatsappFor } from "./run-views-logic";

const ask = (over: Partial<AdvanceRequest> = {}): AdvanceRequest => ({
  id: "a1", employee_id: "e1", employee_name: "Ruth", amount_minor: 100_000, months: 3, reason: "School fees", status: "requested", created_at: "2026-03-09T09:00:00Z", ...over,
});

describe("advances asked for", () => {
  it.each([
    [100_000, 3, "About 33,334 comes off each pay."],
    [100_000, 1, "About 100,000 comes off each pay."],
    [500_000, 12, "About 41,667 comes off each pay."],
    [90_000, 9, "About 10,000 comes off each pay."],
  ])("%i over %i months: %s (rounded up)", (amount, months, start) => {
    expect(perPayText(amount, months, "UGX")).toBe(`${start} Approving records the money leaving the account you choose.`);
  });

  it("lists the amount, the months, the reason in quotes and when it was asked", () => {
    expect(advanceLine(ask(), "UGX", () => "yesterday")).toBe("UGX 100,000, paid back over 3 months · “School fees” · yesterday");
    expect(advanceLine(ask({ months: 1, reason: " ", created_at: null }), "UGX", () => "x")).toBe("UGX 100,000, paid back over 1 month");
  });

  it("starts the answer with the amount asked as plain text and the months asked when they are a choice", () => {
    expect(answerStart(ask(), "UGX")).toEqual({ amount: "100000", months: 3 });
    expect(answerStart(ask({ amount_minor: 250_050, months: 5 }), "KES")).toEqual({ amount: "2500.50", months: 1 });
  });

  it("approving needs an amount and an account; turning down a reason of 3 characters", () => {
    expect(approveBody(100_000, 3, "loc-1", "  ")).toEqual({ approve: true, amount_minor: 100_000, months: 3, money_location_id: "loc-1", note: null });
    expect(turnDownBody(" Too soon ")).toEqual({ approve: false, note: "Too soon" });
    expect([canApprove(100_000, ""), canApprove(0, "loc-1"), canApprove(1, "loc-1")]).toEqual([false, false, true]);
    expect([canTurnDown("no"), canTurnDown(" no "), canTurnDown("not now")]).toEqual([false, false, true]);
  });
});

describe("the month's extras", () => {
  const f = { month: "2028-02", overtime: "30,000", bonus: "", worked: "", deduction: "12 000", note: " Lost radio " };
  it("a salary sends days not paid (0 when empty) and none of the counts", () => {
    expect(extrasBody({ id: "e1", pay_basis: "salary" }, { ...f, worked: "2.5" }, "UGX")).toEqual({
      employee_id: "e1", period_start: "2028-02-01T00:00:00Z", period_end: "2028-02-29T23:59:59Z",
      overtime_amount_minor: 30_000, bonus_amount_minor: 0, deduction_amount_minor: 12_000,
      unpaid_leave_days: 2.5, days_worked: null, hours_worked: null, units: null, note: "Lost radio",
    });
    expect(extrasBody({ id: "e1", pay_basis: "salary" }, f, "UGX").unpaid_leave_days).toBe(0);
  });

  it("reads KES amounts with grouping commas, and holds back text that does not read", () => {
    expect(extrasBody({ id: "e1", pay_basis: "salary" }, { ...f, overtime: "1,500.50", bonus: "", deduction: "" }, "KES").overtime_amount_minor).toBe(150_050);
    expect([extrasUnread({ ...f, overtime: "1,500.50", bonus: "", deduction: "" }, "KES"), extrasUnread({ ...f, bonus: "1,50" }, "KES")]).toEqual([false, true]);
    expect(canAddGrade({ name: "G3", min: "1,0", max: "8" }, "KES")).toBe(false);
  });

  it.each([
    ["daily", "Days worked", "From the clock", { days_worked: 22, hours_worked: null, units: null }],
    ["hourly", "Hours worked", "From the clock", { days_worked: null, hours_worked: 22, units: null }],
    ["piece", "Pieces done", "", { days_worked: null, hours_worked: null, units: 22 }],
  ])("paid %s: asks %s and sends it as its own count", (basis, label, placeholder, counts) => {
    expect(workedField(basis)).toEqual({ label, placeholder });
    const body = extrasBody({ id: "e1", pay_basis: basis }, { ...f, worked: "22" }, "UGX");
    expect({ days_worked: body.days_worked, hours_worked: body.hours_worked, units: body.units, unpaid_leave_days: body.unpaid_leave_days }).toEqual({ ...counts, unpaid_leave_days: 0 });
    expect(extrasBody({ id: "e1", pay_basis: basis }, { ...f, worked: "lots" }, "UGX")).toMatchObject({ days_worked: null, hours_worked: null, units: null });
  });

  it("a one-off amount reads grouping commas; text that does not read counts 0", () => {
    expect([oneOffMinor("1500", "UGX"), oneOffMinor("1,500", "UGX"), oneOffMinor("12.5", "KES"), oneOffMinor("1,50", "KES")]).toEqual([1500, 1500, 1250, 0]);
  });
});

describe("a run beside its lines", () => {
  it("the cost line names what the last run cost when there was one", () => {
    expect(costLine({ cost_minor: 2_000_000, previous_cost_minor: 1_800_000 }, "UGX")).toBe("Costs you UGX 2,000,000 with everyone's tax and your contributions (was UGX 1,800,000).");
    expect(costLine({ cost_minor: 2_000_000, previous_cost_minor: null }, "UGX")).toBe("Costs you UGX 2,000,000 with everyone's tax and your contributions.");
  });

  it.each([
    [{ before_minor: 382_500, now_minor: 395_750, change_pct: 3.5, why: "overtime" }, "Moses: UGX 382,500 → UGX 395,750 (+3.5%) — overtime"],
    [{ before_minor: 425_000, now_minor: 391_666, change_pct: -7.8, why: null }, "Moses: UGX 425,000 → UGX 391,666 (−7.8%)"],
    [{ before_minor: 0, now_minor: 300_000, change_pct: null, why: "new on this run" }, "Moses: UGX 0 → UGX 300,000 — new on this run"],
  ])("a mover %#", (m, line) => expect(moverLine({ employee_name: "Moses", ...m }, "UGX")).toBe(line));

  it("payslip links: the number with +, else pick the chat; only WhatsApp addresses are opened", () => {
    expect([phoneText({ phone: "256772410201" }), phoneText({ phone: null })]).toEqual(["+256772410201", "No phone in their file — pick the chat yourself"]);
    expect(whatsappFor({ whatsapp_url: "https://wa.me/256772?text=x", url: "https://p/1" })).toBe("https://wa.me/256772?text=x");
    expect(whatsappFor({ whatsapp_url: "javascript:alert(1)", url: "https://p/1" })).toBe("https://wa.me/?text=https%3A%2F%2Fp%2F1");
  });

  it.each([
    ["paye", "paye.csv"],
    ["../../x", "x.csv"],
    ["p10/../../etc", "etc.csv"],
  ])("the statutory file of %j is filed as %s", (key, name) => expect(statutoryFileName(key)).toBe(name));
});

describe("pay grades", () => {
  it("says who is paid outside their band, above the top or below the bottom", () => {
    expect(outsideLine({ employee_id: "e1", employee_name: "Sarah Nakato", grade_name: "G2", pay_minor: 900_000, side: "above", limit_minor: 850_000 }, "UGX")).toBe(
      "Sarah Nakato (G2): UGX 900,000 — above UGX 850,000",
    );
    expect(outsideLine({ employee_id: "e2", employee_name: "Otieno", grade_name: "Service", pay_minor: 150_000, side: "below", limit_minor: 200_000 }, "KES")).toBe(
      "Otieno (Service): KES 1,500 — below KES 2,000",
    );
  });

  it("sends the band in minor units, the top at least the bottom", () => {
    expect(gradeBody({ name: " G3 ", min: "800,000", max: "1 000 000" }, "UGX")).toEqual({ name: "G3", currency: "UGX", min_minor: 800_000, max_minor: 1_000_000 });
    expect([canAddGrade({ name: "G3", min: "9", max: "8" }, "UGX"), canAddGrade({ name: " ", min: "1", max: "8" }, "UGX"), canAddGrade({ name: "G3", min: "", max: "8" }, "UGX")]).toEqual([false, false, true]);
  });
});

describe("payout wallets", () => {
  const answer = readWallets({
    networks: ["mtn_momo"],
    providers: [
      {
        provider: "mtn_momo", name: "MTN MoMo", environment: "sandbox", enabled: true, connected: true, money_location_id: "loc-momo",
        fields: [{ key: "api_user", label: "API user", secret: false, is_set: true, value: "vek" }, { key: "api_key", label: "API key", secret: true, is_set: true, value: "leaked" }],
      },
      { provider: "airtel_money", name: "Airtel Money", environment: "live", enabled: false, connected: false, fields: [] },
    ],
  })!;
  const mtn = answer.providers[0]!;

  it("never keeps a secret field's value from the answer", () => expect(mtn.fields[1]!.value).toBeNull());

  it.each([
    [{ enabled: true, connected: true, environment: "sandbox" }, ["mtn_momo"], "On (testing) · VEK sends pay to MTN MoMo numbers from your wallet."],
    [{ enabled: true, connected: true, environment: "live" }, ["mtn_momo"], "On · VEK sends pay to MTN MoMo numbers from your wallet."],
    [{ enabled: false, connected: true }, ["mtn_momo"], "Set up, switched off."],
    [{ enabled: false, connected: false }, ["mtn_momo"], "Not connected."],
    [{ enabled: true, connected: true }, ["airtel_money"], "Not offered for your country yet — use the mobile-money file."],
  ])("%j in %j: %s", (over, networks, text) => expect(walletState({ ...mtn, ...over } as Wallet, networks)).toBe(text));

  it("sends only the secrets typed; the other fields as they stand; switching only when asked", () => {
    expect(walletBody(mtn, "live", { api_user: "vek2", api_key: "" }, "loc-momo")).toEqual({ environment: "live", values: { api_user: "vek2" }, money_location_id: "loc-momo" });
    // switching on or off types nothing: the saved user stays, no key is sent
    expect(walletBody(mtn, "sandbox", {}, "loc-momo", true)).toEqual({ environment: "sandbox", values: { api_user: "vek" }, money_location_id: "loc-momo", enabled: true });
    expect(walletBody(mtn, "sandbox", { api_user: "vek", api_key: " k-1 " }, "", false)).toEqual({ environment: "sandbox", values: { api_user: "vek", api_key: "k-1" }, money_location_id: null, enabled: false });
  });

  it.each([
    ["You do not have permission to manage the business's payout wallets.", "Only the owner connects the business's wallets."],
    ["No access to this business", "Only the owner connects the business's wallets."],
    ["Check the connection before switching it on.", "Check the connection before switching it on."],
  ])("a refusal %j reads %j", (message, text) => expect(walletRefusal(message)).toBe(text));
});
