// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { drawQrPicture, posterHtml, printPoster, qrFileName, qrSvgMarkup } from "./poster";
import type { CommissionLine, Referral } from "./referral-types";
import {
  activityBars,
  agreementUrl,
  applyBody,
  calculatorLines,
  canApply,
  figureNotes,
  newLinkBody,
  payoutBar,
  payoutBody,
  payoutNeedsAttention,
  payoutSetting,
  payoutSteps,
  percentText,
  recentText,
  referralTexts,
  referralUrl,
  sharedLink,
  statementRow,
  usd,
} from "./referrals-logic";
import { fullMessage, MESSAGE_STYLES, shareTargets } from "./share";
import { statementCsv, statementDocument, statementFileName } from "./statement";

describe("calculator", () => {
  it.each([
    [5, 25, ["USD 31.25", "USD 75", "USD 180"]],
    [1, 5, ["USD 1.25", "USD 3", "USD 7.20"]],
    [100, 150, ["USD 3,750", "USD 9,000", "USD 21,600"]],
  ])("%i businesses at USD %i a month", (n, p, shown) => {
    const lines = calculatorLines(n, p);
    expect(lines.map((l) => usd(l.cents))).toEqual(shown);
    expect(lines.map((l) => l.how)).toEqual(["If they all pay monthly", "If they all pay 6 months up front", "If they all pay 12 months up front"]);
  });
  it("multiplies the rounded cents of one business", () => {
    // 25 × 1 × 0.05 × 5 × 100 = 625 cents a business
    expect(calculatorLines(5, 25)[0]!.cents).toBe(5 * 625);
  });
});

describe("payout bar", () => {
  it.each([
    [1500, 2000, null, 75, "USD 5 more to reach the USD 20 minimum"],
    [1500, undefined, null, 75, "USD 5 more to reach the USD 20 minimum"],
    [2000, 2000, null, 100, "Over the USD 20 minimum"],
    [5000, 2000, "2027-01-15", 100, "Over the USD 20 minimum · Next payout 15 Jan 2027"],
    [0, 0, null, 0, "Over the USD 0 minimum"],
    [-300, 2000, null, -15, "USD 23 more to reach the USD 20 minimum"],
  ])("payable %i against %s", (payable, minimum, next, percent, text) => {
    expect(payoutBar({ payable_usd_minor: payable, minimum_payout_usd_minor: minimum, next_payout_date: next })).toEqual({ percent, text });
  });
});

describe("referral address", () => {
  it.each([
    ["https://corvessa.com/", { code: "AB12", destination_path: "/pricing?plan=pro" }, "https://corvessa.com/pricing?plan=pro&ref=AB12"],
    ["https://corvessa.com", { code: "AB12", destination_path: "/pricing" }, "https://corvessa.com/pricing?ref=AB12"],
    ["https://corvessa.com//", { code: "AB12", destination_path: "" }, "https://corvessa.com/?ref=AB12"],
    ["https://corvessa.com/", null, "https://corvessa.com"],
    ["https://corvessa.com", { code: "A&B", destination_path: "/" }, "https://corvessa.com/?ref=A%26B"],
  ])("%s + %j", (site, link, url) => expect(referralUrl(site, link)).toBe(url));

  it("shares the chosen active link, else the first active one", () => {
    const l = (id: string, is_active: boolean) => ({ id, is_active, label: null, code: id, destination_path: "/", clicks: 0, signups: 0 });
    const links = [l("a", false), l("b", true), l("c", true)];
    expect(sharedLink(links, null)?.id).toBe("b");
    expect(sharedLink(links, "c")?.id).toBe("c");
    expect(sharedLink(links, "a")?.id).toBe("b");
    expect(sharedLink([l("a", false)], null)).toBeNull();
  });

  it("the agreement is a file on the public site", () => {
    expect(agreementUrl("https://corvessa.com/")).toBe("https://corvessa.com/forms/commission/CORVESSA-Referral-Commission-Agreement-COM-01-v1_0.docx.pdf");
  });
});

describe("figures", () => {
  it("percentages round and show a dash over nothing", () => {
    expect([percentText(1, 3), percentText(2, 3), percentText(0, 0), percentText(5, 0)]).toEqual(["33%", "67%", "—", "—"]);
  });
  it("notes under the figures read the period and all time", () => {
    const summary = { earned_usd_minor: 0, payable_usd_minor: 0, held_usd_minor: 0, paid_usd_minor: 0, clicks: 250, signups: 4, paying: 3 };
    expect(figureNotes(summary, { clicks: 40, signups: 2, paying: 1 })).toEqual({
      clicks: "250 all time",
      signups: "5% of clicks · 4 all time",
      paying: "50% of signups · 3 all time",
    });
    expect(figureNotes(summary, { clicks: 0, signups: 0, paying: 0 }).paying).toBe("— of signups · 3 all time");
  });
  it("bars are scaled to the busiest day and say what happened", () => {
    const bars = activityBars([
      { date: "2026-12-14", clicks: 4, signups: 0, paying: 0 },
      { date: "2026-12-15", clicks: 1, signups: 1, paying: 1 },
      { date: "2026-12-16", clicks: 0, signups: 0, paying: 0 },
    ]);
    expect(bars.map((b) => [b.height, b.signups])).toEqual([[100, false], [25, true], [0, false]]);
    expect(bars[0]!.title).toBe("14 Dec: 4 clicks, 0 signups");
    expect(bars[1]!.title).toBe("15 Dec: 1 clicks, 1 signups, 1 paid");
  });
  it("recent clicks of a link come from the activity", () => {
    expect(recentText("a", [{ link_id: "a", clicks: 3 }])).toBe("+3 recent");
    expect(recentText("a", [{ link_id: "a", clicks: 0 }])).toBeNull();
    expect(recentText("b", null)).toBeNull();
  });
});

describe("referrals and statement lines", () => {
  const r = (over: Partial<Referral>): Referral => ({ id: "r", business_name: null, status: "pending", attributed_at: "2026-12-01T10:00:00Z", earned_usd_minor: 0, source: "link", ...over });
  it.each([
    [r({}), "A business that signed up", "Signed up 1 Dec 2026", "Waiting for their first payment.", "Signed up"],
    [r({ business_name: "Kato", status: "approved", first_paid_at: "2026-12-03T10:00:00Z" }), "Kato", "Signed up 1 Dec 2026 · first paid 3 Dec 2026", "Commission counts on their payments in the first term.", "Confirmed"],
    [r({ status: "reversed", status_reason: "Refunded.", source: "code_at_signup" }), "A business that signed up", "Signed up 1 Dec 2026 · code at signup", "Refunded.", "Reversed"],
    [r({ status: "matured" }), "A business that signed up", "Signed up 1 Dec 2026", "Their first subscription term has ended.", "Term complete"],
    [r({ status: "rejected" }), "A business that signed up", "Signed up 1 Dec 2026", null, "Not eligible"],
  ])("%#", (ref, name, when, help, badge) => {
    expect(referralTexts(ref)).toMatchObject({ name, when, help, badge });
  });

  const line = (over: Partial<CommissionLine>): CommissionLine => ({
    id: "c", created_at: "2026-11-10T10:00:00Z", business_name: "Mirembe, \"Boutique\"", kind: "earned", note: null, period_months: 1,
    base_usd_minor: 2500, rate_bps: 500, amount_usd_minor: 125, status: "accrued", available_at: "2026-12-10T10:00:00Z", ...over,
  });
  it("a statement row shows the term, rate, the sign and when clearing ends", () => {
    expect(statementRow(line({}))).toMatchObject({ paid: "USD 25", term: "1 mo", rate: "5%", earn: "USD 1.25", negative: false, status: "Clearing from 10 Dec 2026", extra: "" });
    expect(statementRow(line({ kind: "reversal", note: "Refunded", amount_usd_minor: -1500, status: "payable", period_months: null, rate_bps: 1250 })))
      .toMatchObject({ term: "—", rate: "12.5%", earn: "-USD 15", negative: true, status: "Ready", extra: "reversal · Refunded" });
  });
  it("the CSV has the header, ISO days, two-decimal amounts and quoting", () => {
    const csv = statementCsv([line({}), line({ kind: "reversal", note: "Refunded, in full", amount_usd_minor: -1500, status: "payable", available_at: null, period_months: null })]);
    expect(csv.split("\n")).toEqual([
      "Date,Business,Kind,Term (months),Base (USD),Rate,Amount (USD),Status,Payable from,Note",
      '2026-11-10,"Mirembe, ""Boutique""",earned,1,25.00,5%,1.25,Clearing,2026-12-10,',
      '2026-11-10,"Mirembe, ""Boutique""",reversal,,25.00,5%,-15.00,Ready,,"Refunded, in full"',
    ]);
    expect(statementFileName("2026-12-16")).toBe("vek-referral-statement-2026-12-16.csv");
  });
  it("the printed statement carries the partner, agreement, totals and footer", () => {
    const summary = { earned_usd_minor: 3850, payable_usd_minor: 125, held_usd_minor: 125, paid_usd_minor: 3600, clicks: 0, signups: 0, paying: 0, next_payout_date: "2027-01-15" };
    const doc = statementDocument({ status: "approved", display_name: "Amina" }, summary, [line({})], "2026-12-16");
    expect(doc.title).toBe("Referral statement 2026-12-16");
    expect(doc.number).toBe("Amina");
    expect(doc.facts).toEqual([{ label: "Printed", value: "16 Dec 2026" }, { label: "Agreement", value: "COM-01" }, { label: "Next payout", value: "15 Jan 2027" }]);
    expect(doc.rows?.[0]).toEqual(["10 Nov 2026", 'Mirembe, "Boutique"', "25.00", "1 months", "5%", "1.25", "Clearing"]);
    expect(doc.totals?.map((t) => [t.label, t.value, !!t.strong])).toEqual([["Earned", "USD 38.50", false], ["Clearing", "USD 1.25", false], ["Paid", "USD 36", false], ["Ready to pay", "USD 1.25", true]]);
  });
});

describe("payout", () => {
  const form = { method: "mobile_money" as const, details: { provider: "", number: " ", account_name: "" }, currency: "KES", tin: "" };
  it.each([
    ["empty detail fields send only the currency", form, { currency: "KES" }],
    ["a typed TIN goes with it", { ...form, tin: " 1000123456 " }, { currency: "KES", tax_identifier: "1000123456" }],
    ["one filled field sends the method and the filled details", { ...form, details: { ...form.details, number: "+254 712 000 000" } }, { currency: "KES", method: "mobile_money", details: { number: "+254 712 000 000" } }],
    ["fields of the other method are not sent", { ...form, method: "bank" as const, details: { provider: "MTN" } }, { currency: "KES" }],
  ])("%s", (_, f, body) => expect(payoutBody(f)).toEqual(body));

  it("says what is set and what is still open", () => {
    const mm = { method: "mobile_money" as const, details: { provider: "MTN", number: "0772 000 111", account_name: "Amina" }, currency: "UGX", tax_identifier: null, verified: false, blockers: ["tax_identifier", "verification"] };
    expect(payoutSetting(mm)).toBe("Mobile money · MTN 0772 000 111 · Amina · paid in UGX");
    expect(payoutSetting({ ...mm, method: "bank", details: { bank_name: "Stanbic", account_number: "903", account_name: "Amina" } })).toBe("Bank · Stanbic 903 · Amina · paid in UGX");
    expect(payoutSetting(null)).toBe("Commission is paid on the 15th of each month to mobile money or a bank account.");
    expect(payoutSteps(mm).map((s) => s.done)).toEqual([true, true, false, false]);
    expect(payoutNeedsAttention(mm)).toBe(true);
    expect(payoutNeedsAttention({ ...mm, blockers: [] })).toBe(false);
    expect(payoutNeedsAttention({ ...mm, method: null, blockers: [] })).toBe(true);
  });
});

describe("applying and links", () => {
  it("applies only with the tick, a name and an e-mail; blanks go as null", () => {
    const f = { name: " Amina ", email: "a@b.co", phone: " ", plan: "", accepted: true };
    expect(canApply(f)).toBe(true);
    expect(canApply({ ...f, accepted: false })).toBe(false);
    expect(canApply({ ...f, name: "  " })).toBe(false);
    expect(canApply({ ...f, email: "" })).toBe(false);
    expect(applyBody(f, null)).toEqual({ display_name: "Amina", contact_email: "a@b.co", contact_phone: null, country_code: "UG", promotion_plan: null, accepted_agreement: true });
    expect(applyBody(f, "KE").country_code).toBe("KE");
  });
  it("a new link's name is trimmed and cut at 80 characters", () => {
    expect(newLinkBody("  Flyer  ", "/")).toEqual({ label: "Flyer", destination_path: "/" });
    expect(newLinkBody(` ${"x".repeat(90)}`, "/pricing").label).toHaveLength(80);
  });
});

describe("sharing", () => {
  const url = "https://corvessa.com/?ref=AB12";
  it("the friendly message names the business when it has a name", () => {
    const friendly = MESSAGE_STYLES[0].text;
    expect(friendly("Nakato Store")).toMatch(/^I use Corvessa for Nakato Store — sales/);
    expect(friendly(null)).toMatch(/^I use Corvessa — sales/);
    expect(fullMessage("Try it:", url)).toBe(`Try it: ${url}`);
  });
  it("share addresses carry the message or the address, encoded", () => {
    const t = Object.fromEntries(shareTargets("Try it & see:", url).map((s) => [s.label, s.href]));
    const msg = encodeURIComponent(`Try it & see: ${url}`);
    expect(t.WhatsApp).toBe(`https://wa.me/?text=${msg}`);
    expect(t.SMS).toBe(`sms:?&body=${msg}`);
    expect(t.Email).toBe(`mailto:?subject=Keeping%20books%20the%20easy%20way&body=${msg}`);
    expect(t.Facebook).toBe(`https://www.facebook.com/sharer/sharer.php?u=${encodeURIComponent(url)}`);
    expect(t.LinkedIn).toContain(`?url=${encodeURIComponent(url)}`);
    expect(t.X).toContain(`text=${encodeURIComponent("Try it & see:")}&url=${encodeURIComponent(url)}`);
    expect(t.Telegram).toContain(`url=${encodeURIComponent(url)}&text=`);
  });
});

describe("poster and QR", () => {
  it("escapes the address and the code it writes", () => {
    const html = posterHtml('https://corvessa.com/?ref=<b>"x"</b>', "<script>alert(1)</script>", "Corvessa");
    expect(html).not.toContain("<script>alert");
    expect(html).not.toContain("<b>");
    expect(html).toContain("&lt;script&gt;alert(1)&lt;/script&gt;");
    for (const text of ["Keep your books<br>the easy way", "Scan to start free", "or type this code when you sign up", "Works offline", "Mobile money and receipts", "Built for businesses in Africa"]) {
      expect(html).toContain(text);
    }
    expect(html).toContain('width="95mm"');
  });
  it("prints 250 ms after the window loaded, and says when no window opened", async () => {
    const { vi } = await import("vitest");
    vi.useFakeTimers();
    let onLoad: (() => void) | null = null;
    const w = { document: { open() {}, write: vi.fn(), close: () => onLoad?.() }, addEventListener: (_: "load", fn: () => void) => void (onLoad = fn), print: vi.fn() };
    expect(printPoster("<p>x</p>", () => w)).toBe(true);
    vi.advanceTimersByTime(249);
    expect(w.print).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(w.print).toHaveBeenCalledTimes(1);
    expect(printPoster("<p>x</p>", () => null)).toBe(false);
    vi.useRealTimers();
  });
  it("the QR svg has a module per dark cell and the file is named for the code", () => {
    const svg = qrSvgMarkup([[true, false], [false, true]], "160px");
    expect(svg.match(/h1v1h-1z/g)).toHaveLength(2);
    expect(svg).toContain('viewBox="0 0 10 10"');
    expect(qrFileName("AB12")).toBe("vek-referral-AB12.png");
  });
  it("draws the picture 1024 × 1144: the QR in a 896 px square at 64, 64 and two centred lines under it", () => {
    const calls: string[] = [];
    const ctx = {
      fillStyle: "", font: "", textAlign: "",
      fillRect: (x: number, y: number, w: number, h: number) => calls.push(`rect ${x},${y},${w},${h}`),
      fillText: function (this: { font: string; textAlign: string }, t: string, x: number, y: number) { calls.push(`text ${this.font}|${this.textAlign}|${t}|${x},${y}`); },
    };
    const canvas = { width: 0, height: 0, getContext: () => ctx } as unknown as HTMLCanvasElement;
    // one dark module in a 2 × 2 code: with the quiet zone, 10 cells of 89.6 px
    expect(drawQrPicture(canvas, [[true, false], [false, false]], "AB12")).toBe(true);
    expect([canvas.width, canvas.height]).toEqual([1024, 1144]);
    expect(calls[0]).toBe("rect 0,0,1024,1144");
    expect(calls[1]).toBe(`rect ${64 + 4 * 89.6},${64 + 4 * 89.6},90,90`);
    expect(calls.slice(2)).toEqual(["text 600 44px system-ui, sans-serif|center|Scan to try Corvessa|512,1030", "text 36px monospace|center|Code AB12|512,1090"]);
    expect(drawQrPicture({ getContext: () => null } as unknown as HTMLCanvasElement, [[true]], "X")).toBe(false);
  });
});
