import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

test("an external thread is created with a guest link, gathers evidence and messages, and closes and reopens", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const seeded = (await call(s, "GET", "/external-threads", { token })).body as any[];
    assert.deepEqual(seeded.map((t) => [t.title, t.message_count, t.evidence_count]), [["Balance with Kampala Wholesalers", 1, 1]]);

    const body = { title: "Invoice INV-0042 query", description: "", thread_type: "customer_issue", external_participant_name: "Juma", external_participant_email: "", external_participant_role: "customer", expires_in_days: 30 };
    const made = await call(s, "POST", "/external-threads", { token, body });
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.status, made.body.description, made.body.external_participant_email], ["open", null, null]);
    assert.match(made.body.guest_token, /^[A-Za-z0-9_-]{20,}$/);
    assert.notEqual(made.body.guest_token, seeded[0].guest_token);
    const id = made.body.id as string;

    assert.equal((await call(s, "POST", `/external-threads/${id}/evidence`, { token, body: { label: "Invoice INV-0042", description: "PDF sent on 2 May", evidence_type: "note" } })).status, 201);
    assert.equal((await call(s, "POST", `/external-threads/${id}/messages`, { token, body: { body: "Please confirm the amount.", message_type: "comment" } })).status, 201);
    const one = (await call(s, "GET", `/external-threads/${id}`, { token })).body;
    assert.deepEqual([one.evidence.map((e: any) => e.label), one.messages.map((m: any) => [m.sender_type, m.body])], [["Invoice INV-0042"], [["team", "Please confirm the amount."]]]);

    assert.equal((await call(s, "POST", `/external-threads/${id}/close`, { token, body: {} })).body.status, "closed");
    const refused = await call(s, "POST", `/external-threads/${id}/messages`, { token, body: { body: "late", message_type: "comment" } });
    assert.deepEqual([refused.status, refused.body.detail], [409, "This thread is closed. Reopen it first."]);
    assert.equal((await call(s, "POST", `/external-threads/${id}/reopen`, { token, body: {} })).body.status, "open");
  }));

test("external threads refuse short titles and unknown types, and belong to one business", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const base = { title: "Audit pack", thread_type: "general", external_participant_name: "Ruth", external_participant_role: "auditor" };
    for (const bad of [{ title: "ab" }, { thread_type: "other" }, { external_participant_name: "R" }, { external_participant_role: "owner" }]) {
      assert.equal((await call(s, "POST", "/external-threads", { token, body: { ...base, ...bad } })).status, 422, JSON.stringify(bad));
    }
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.deepEqual((await call(s, "GET", "/external-threads", { token })).body, []);
    assert.equal((await call(s, "GET", "/external-threads/ext-kla-001", { token })).status, 404);
    assert.equal((await call(s, "POST", "/external-threads", { token, body: base })).status, 201);
  }));

test("a document request lists its files and keeps a conversation", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const files = (await call(s, "GET", "/practice/document-requests/drq-kla-000/files", { token })).body as any[];
    assert.deepEqual(files.map((f) => [f.file_name, f.uploaded_by_side]), [["stanbic-february.csv", "business"]]);
    assert.deepEqual((await call(s, "GET", "/practice/document-requests/drq-kla-002/files", { token })).body, []);

    const before = (await call(s, "GET", "/practice/document-requests/drq-kla-001/messages", { token })).body as any[];
    assert.equal(before.length, 1);
    assert.equal((await call(s, "POST", "/practice/document-requests/drq-kla-001/messages", { token, body: { body: "  " } })).status, 422);
    const sent = await call(s, "POST", "/practice/document-requests/drq-kla-001/messages", { token, body: { body: "Sending it tonight." } });
    assert.deepEqual([sent.status, sent.body.author_side], [201, "business"]);
    assert.equal((await call(s, "GET", "/practice/document-requests/drq-kla-001/messages", { token })).body.length, 2);
    assert.equal((await call(s, "GET", "/practice/document-requests/drq-nbo-001/messages", { token })).status, 404);
  }));
