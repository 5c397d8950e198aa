import { describe, expect, it } from "vitest";
import { tabOfQuery } from "./hiring-logic";
import { funnelBars, numbersCards, weekBars } from "./insights-logic";
import { bulkSentText, chooseTemplate, composerReady, composerStart, messageBody, templatesSaveBody, type TemplatesAnswer } from "./message-logic";
import { posterHtml, qrFileName, safeLink } from "./share-logic";

const T = [{ key: "rejected", label: "Not this time", subject: "Your application", body: "Hello {first_name}" }];

describe("the composer", () => {
  it("starts on e-mail when anybody gave one, and a template replaces subject and message", () => {
    expect(composerStart(true).channel).toBe("email");
    expect(composerStart(false).channel).toBe("whatsapp");
    const c = chooseTemplate({ ...composerStart(true), subject: "x", body: "y" }, "rejected", T);
    expect(c).toEqual({ template: "rejected", channel: "email", subject: "Your application", body: "Hello {first_name}" });
    expect(chooseTemplate(c, "", T)).toEqual({ ...c, template: "" });
  });

  it("needs a message, and a subject for an e-mail; WhatsApp sends no subject", () => {
    expect(composerReady({ template: "", channel: "email", subject: "", body: "Hi" })).toBe(false);
    expect(composerReady({ template: "", channel: "whatsapp", subject: "", body: "Hi" })).toBe(true);
    expect(messageBody({ template: "", channel: "whatsapp", subject: "left over", body: " Hi " })).toEqual({ template: null, channel: "whatsapp", subject: "", body: "Hi" });
  });

  it.each([
    [{ done: 3, failed: [] }, "Sent to 3."],
    [{ done: 3, failed: [{ id: "a", reason: "Isaac gave no email." }, { id: "b", reason: "Other." }] }, "Sent to 3. 2 could not be sent: Isaac gave no email."],
  ])("reports a bulk send %#", (answer, text) => {
    expect(bulkSentText(answer)).toBe(text);
  });
});

describe("the templates editor", () => {
  const was: TemplatesAnswer = { templates: T, placeholders: [], auto_ack: false };
  it("sends only the changed templates, and the switch only when it changed", () => {
    expect(templatesSaveBody(was, { templates: T, auto_ack: false })).toBeNull();
    expect(templatesSaveBody(was, { templates: T, auto_ack: true })).toEqual({ templates: [], auto_ack: true });
    expect(templatesSaveBody(was, { templates: [{ ...T[0]!, body: "Hi {first_name}" }], auto_ack: false })).toEqual({ templates: [{ key: "rejected", subject: "Your application", body: "Hi {first_name}" }] });
  });
});

describe("sharing", () => {
  it.each([
    ["Shop assistant", "shop-assistant-qr.svg"],
    ["Jobs at Kireka Shop & Café!", "jobs-at-kireka-shop-café--qr.svg"],
    ["Rider (boda_boda) — Kireka", "rider-boda_boda-kireka-qr.svg"],
  ])("names the QR file of %j %j", (title, name) => {
    expect(qrFileName(title)).toBe(name);
  });

  it("follows only web and mail links", () => {
    expect([safeLink("https://wa.me/?text=x"), safeLink("mailto:?s=1"), safeLink("javascript:alert(1)"), safeLink("")]).toEqual(["https://wa.me/?text=x", "mailto:?s=1", null, null]);
  });

  it("escapes every text of the poster and puts the QR in as an image", () => {
    const html = posterHtml({ url: "https://jobs.example/r1?a=1&b=2", title: "<script>x</script>", text: "", whatsapp: "", facebook: "", linkedin: "", x: "", email: "" }, "data:image/svg+xml;base64,PHN2Zz4=");
    expect(html).not.toContain("<script>");
    expect(html).toContain("&lt;script&gt;x&lt;/script&gt;");
    expect(html).toContain('<img alt="QR code" src="data:image/svg+xml;base64,PHN2Zz4=">');
    expect(html).toContain("We are hiring");
    expect(html).toContain("Scan to see the job and apply on your phone");
    expect(html).toContain("https://jobs.example/r1?a=1&amp;b=2");
  });
});

describe("insights", () => {
  it("sizes the funnel against the largest stage and gives each its share of the stage before", () => {
    const bars = funnelBars([{ stage: "applied", count: 8 }, { stage: "screening", count: 4 }, { stage: "interview", count: 0 }, { stage: "offer", count: 0 }]);
    expect(bars.map((b) => [b.label, b.width, b.text])).toEqual([["Applied", 100, "8"], ["Shortlisted", 50, "4 · 50%"], ["Interview", 0, "0 · 0%"], ["Offer", 0, "0"]]);
  });

  it("labels each week by its last three characters, and has no bars without applications", () => {
    expect(weekBars([{ week: "2026-W09", count: 1 }, { week: "2026-W10", count: 2 }])).toEqual([{ label: "W09", hint: "2026-W09: 1", height: 50 }, { label: "W10", hint: "2026-W10: 2", height: 100 }]);
    expect(weekBars([{ week: "2026-W09", count: 0 }])).toBeNull();
  });

  it.each([["messages", "Messages"], ["insights", "Insights"], ["pool", "Talent pool"], [null, "Roles"]])("tab=%j opens %s", (q, tab) => {
    expect(tabOfQuery(q)).toBe(tab);
  });
});

describe("the hiring numbers", () => {
  it("are hidden without applications or leavers, and word each figure", () => {
    const none = { applied: { count: 0, by_source: [] }, hired: { count: 0, average_days: null }, offers: { sent: 0, accepted: 0 }, left: { count: 0, reasons: [] } };
    expect(numbersCards(none)).toBeNull();
    const some = {
      applied: { count: 7, by_source: [{ source: "careers", count: 2 }, { source: "walk_in", count: 2 }] },
      hired: { count: 1, average_days: 11 },
      offers: { sent: 4, accepted: 3 },
      left: { count: 5, reasons: [{ reason: "Better pay elsewhere", count: 2 }, { reason: "Relocation", count: 1 }, { reason: "Family", count: 1 }, { reason: "Health", count: 1 }] },
    };
    expect(numbersCards(some)!.map((c) => [c.label, c.value, c.line])).toEqual([
      ["Applied (12 months)", "7", "Careers page 2 · Walk-in 2"],
      ["Hired", "1", "11 days from applying, on average"],
      ["Offers accepted", "75%", "4 sent"],
      ["Left", "5", "Better pay elsewhere 2 · Relocation 1 · Family 1"],
    ]);
    expect(numbersCards({ ...some, offers: { sent: 0, accepted: 0 } })![2]!.value).toBe("—");
  });
});
