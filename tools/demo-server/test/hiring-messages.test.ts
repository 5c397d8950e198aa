import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const FIXED = () => new Date("2026-03-10T09:00:00Z");
const email = { template: "shortlisted", channel: "email", subject: "Next steps for {role}", body: "Hello {first_name}, you are on our shortlist for {role}." };

test("messages go to one candidate by e-mail or WhatsApp, and to several with each refusal reported", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const t = (await call(s, "GET", "/hr/hiring/templates", { token })).body;
    assert.deepEqual(t.templates.map((x: any) => x.key), ["received", "shortlisted", "interview", "rejected"]);
    assert.deepEqual(t.placeholders, ["{first_name}", "{role}", "{business}", "{interview_time}", "{link}"]);

    const mailed = await call(s, "POST", "/hr/hiring/candidates/cand-kla-001/message", { token, body: email });
    assert.deepEqual([mailed.status, mailed.body.sent, mailed.body.whatsapp_url], [200, true, null]);
    const noEmail = await call(s, "POST", "/hr/hiring/candidates/cand-kla-002/message", { token, body: email });
    assert.deepEqual([noEmail.status, noEmail.body.detail], [422, "Isaac Mukasa gave no email."]);
    const wa = await call(s, "POST", "/hr/hiring/candidates/cand-kla-002/message", { token, body: { ...email, channel: "whatsapp", subject: "" } });
    assert.equal(wa.body.whatsapp_url, `https://wa.me/256701904221?text=${encodeURIComponent("Hello Isaac, you are on our shortlist for Shop assistant.")}`);
    const detail = (await call(s, "GET", "/hr/hiring/candidates/cand-kla-001", { token })).body;
    assert.ok(detail.activity.some((a: any) => a.title === "Emailed: Next steps for Shop assistant"));

    const bulk = await call(s, "POST", "/hr/hiring/bulk", { token, body: { ids: ["cand-kla-001", "cand-kla-002", "cand-kla-005"], action: "message", ...email } });
    assert.deepEqual(bulk.body, { done: 2, failed: [{ id: "cand-kla-002", reason: "Isaac Mukasa gave no email." }] });
    const taps = await call(s, "POST", "/hr/hiring/bulk", { token, body: { ids: ["cand-kla-001", "cand-kla-002"], action: "message", ...email, channel: "whatsapp" } });
    assert.deepEqual(taps.body.whatsapp.map((w: any) => w.name), ["Esther Nansubuga", "Isaac Mukasa"]);
    const empty = await call(s, "POST", "/hr/hiring/candidates/cand-kla-001/message", { token, body: { ...email, body: "" } });
    assert.deepEqual([empty.status, empty.body.detail], [422, "Write the message first."]);
  }, { seed: { now: FIXED } }));

test("templates can be reworded and put back, and the thank-you switch is kept", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const saved = await call(s, "PUT", "/hr/hiring/templates", { token, body: { templates: [{ key: "received", subject: "Thanks!", body: "Hello {first_name}, thanks." }], auto_ack: true } });
    const received = saved.body.templates.find((x: any) => x.key === "received");
    assert.deepEqual([received.subject, received.edited, saved.body.auto_ack], ["Thanks!", true, true]);
    const back = await call(s, "PUT", "/hr/hiring/templates", { token, body: { templates: [{ key: "received", reset: true }] } });
    assert.deepEqual([back.body.templates[0].edited, back.body.templates[0].label], [false, "Application received"]);
    const unknown = await call(s, "PUT", "/hr/hiring/templates", { token, body: { templates: [{ key: "nope", subject: "", body: "Hi" }] } });
    assert.deepEqual([unknown.status, unknown.body.detail], [422, "Unknown template."]);
  }, { seed: { now: FIXED } }));

test("share links and QR images for the careers page and a public role, refused while hidden", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const share = (await call(s, "GET", "/hr/careers/share", { token })).body;
    assert.match(share.url, /^https:\/\/jobs\.vek\.africa\//);
    assert.ok(share.whatsapp.startsWith("https://wa.me/?text="));
    const role = (await call(s, "GET", "/hr/roles/job-kla-001/share", { token })).body;
    assert.equal(role.text, `We are hiring: Shop assistant. Apply here: ${role.url}`);
    const qr = await call(s, "GET", "/hr/roles/job-kla-001/qr.svg", { token });
    assert.ok(qr.text.startsWith("<svg"));
    const hidden = await call(s, "GET", "/hr/roles/job-kla-002/share", { token });
    assert.deepEqual([hidden.status, hidden.body.detail], [409, "Tick “On the careers page” to get its link."]);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = await call(s, "GET", "/hr/careers/share", { token });
    assert.deepEqual([cafe.status, cafe.body.detail], [409, "Switch on your careers page first."]);
    await call(s, "PUT", "/hr/careers", { token, body: { enabled: true, intro: null } });
    assert.ok((await call(s, "GET", "/hr/careers/share", { token })).body.url.endsWith(CAFE_ID));
  }, { seed: { now: FIXED } }));

test("insights count the funnel, the sources and the last 12 weeks", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const all = (await call(s, "GET", "/hr/hiring/insights", { token })).body;
    assert.deepEqual(all.funnel.map((f: any) => [f.stage, f.count]), [["applied", 7], ["screening", 3], ["interview", 2], ["offer", 1], ["hired", 0]]);
    assert.deepEqual([all.rejected, all.flagged], [1, 1]);
    assert.equal(all.weeks.length, 12);
    assert.equal(all.weeks.reduce((n: number, w: any) => n + w.count, 0), 6);
    const careers = all.sources.find((x: any) => x.source === "careers");
    assert.deepEqual([careers.applied, careers.interviewed, careers.hired], [2, 1, 0]);
    const one = (await call(s, "GET", "/hr/hiring/insights?role_id=job-kla-002", { token })).body;
    assert.deepEqual(one.funnel[0], { stage: "applied", count: 1 });
    assert.equal((await call(s, "GET", "/hr/hiring/insights?role_id=nope", { token })).status, 404);
  }, { seed: { now: FIXED } }));

test("a rejection can let them know: WhatsApp for one, e-mail to those who gave one for several", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const message = { template: "rejected", channel: "whatsapp", subject: "", body: "Hello {first_name}, not this time." };
    const one = await call(s, "POST", "/hr/hiring/candidates/cand-kla-002/move", { token, body: { stage: "rejected", reason: "Role filled", message } });
    assert.equal(one.body.message.whatsapp_url, `https://wa.me/256701904221?text=${encodeURIComponent("Hello Isaac, not this time.")}`);
    const bad = await call(s, "POST", "/hr/hiring/candidates/cand-kla-006/move", { token, body: { stage: "rejected", reason: "Role filled", message: { ...message, body: "" } } });
    assert.deepEqual([bad.status, bad.body.detail], [422, "Write the message first."]);
    assert.equal((await call(s, "GET", "/hr/hiring/candidates/cand-kla-006", { token })).body.candidate.stage, "applied");

    const email = { ...message, channel: "email", subject: "Your application for {role}" };
    const many = await call(s, "POST", "/hr/hiring/bulk", { token, body: { ids: ["cand-kla-001", "cand-kla-004"], action: "move", stage: "rejected", reason: "Better candidates", message: email } });
    assert.deepEqual(many.body, { done: 2, failed: [] });
    const mailed = (id: string) => s.state.hiring.events.filter((e) => e.candidate_id === id && e.event_type === "message").length;
    assert.deepEqual([mailed("cand-kla-001"), mailed("cand-kla-004")], [1, 0]);
  }, { seed: { now: FIXED } }));

test("the hiring numbers count applications by source, the hired and the leavers", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const n = (await call(s, "GET", "/hr/hiring-numbers", { token })).body;
    assert.equal(n.applied.count, 7);
    assert.deepEqual(n.applied.by_source[0], { source: "careers", count: 2 });
    assert.deepEqual([n.hired.count, n.offers.sent, n.left.count], [0, 0, 0]);
    await call(s, "POST", "/hr/candidates/cand-kla-005/hire", { token, body: { default_amount_minor: 430000, currency: "UGX", hire_date: "2026-03-10T08:00:00", payment_cadence: "monthly", apply_template: true } });
    const after = (await call(s, "GET", "/hr/hiring-numbers", { token })).body;
    assert.deepEqual([after.hired.count, after.hired.average_days], [1, 11]);
  }, { seed: { now: FIXED } }));
