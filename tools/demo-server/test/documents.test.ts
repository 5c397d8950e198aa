import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID, SHOP_ID, type DemoServer } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

async function upload(s: DemoServer, token: string, path: string, name: string, body: string | Buffer, type = "text/plain") {
  const form = new FormData();
  form.append("file", new Blob([body], { type }), name);
  const res = await fetch(s.url + path, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: form });
  return { status: res.status, body: (await res.json()) as any };
}

test("documents and open requests are seeded for both businesses; another business's list is refused", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", `/businesses/${SHOP_ID}/documents`, { token })).body.documents as any[];
    assert.equal(shop.length, 6);
    assert.ok(shop.some((d) => d.uploaded_by_side === "practice"));
    assert.ok(shop.some((d) => d.source === "request" && d.folder === "Requested"));
    assert.ok(!("content_b64" in shop[0]));
    const requests = (await call(s, "GET", "/practice/my-document-requests", { token })).body as any[];
    assert.deepEqual(requests.filter((r) => r.status === "open").map((r) => [r.title, r.overdue]), [["March bank statement", true], ["NSSF receipts", false]]);
    assert.equal((await call(s, "GET", `/businesses/${CAFE_ID}/documents`, { token })).status, 404);

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    assert.equal((await call(s, "GET", `/businesses/${CAFE_ID}/documents`, { token })).body.documents.length, 2);
  }));

test("an upload is filed private in the chosen folder and its bytes come back; bad uploads say why", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const made = await upload(s, token, `/businesses/${SHOP_ID}/documents?share=false&folder=Tax`, "receipt.txt", "paid in full");
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.title, made.body.folder, made.body.shared_with_practice, made.body.size_bytes], ["receipt", "Tax", false, 12]);
    const file = await call(s, "GET", `/documents/${made.body.id}/file`, { token });
    assert.equal(file.text, "paid in full");

    const empty = await upload(s, token, `/businesses/${SHOP_ID}/documents?share=false`, "empty.txt", "");
    assert.deepEqual([empty.status, empty.body.detail], [422, "The file is empty."]);
    const none = await fetch(`${s.url}/businesses/${SHOP_ID}/documents?share=false`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: new FormData() });
    assert.equal(((await none.json()) as any).detail, 'Attach the file in the form field "file".');
  }));

test("replies to a request are filed under Requested and read through the practice path", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const first = await upload(s, token, "/practice/document-requests/drq-kla-001/files", "march.csv", "a,b\n1,2\n", "text/csv");
    const second = await upload(s, token, "/practice/document-requests/drq-kla-001/files", "march-2.csv", "a,b\n3,4\n", "text/csv");
    assert.deepEqual([first.status, second.status], [201, 201]);
    assert.deepEqual([first.body.source, first.body.folder, first.body.shared_with_practice], ["request", "Requested", true]);
    assert.equal((await call(s, "GET", `/practice/document-files/${first.body.id}`, { token })).text, "a,b\n1,2\n");
    assert.equal((await call(s, "GET", `/documents/${first.body.id}/file`, { token })).status, 404);
    const open = ((await call(s, "GET", "/practice/my-document-requests", { token })).body as any[]).filter((r) => r.status === "open");
    assert.deepEqual(open.map((r) => r.id), ["drq-kla-002"]);
    assert.equal((await upload(s, token, "/practice/document-requests/drq-kla-000/files", "late.csv", "x")).body.detail, "This request is no longer open.");
  }));

test("only owned documents are shared, renamed, moved and removed", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shared = await call(s, "POST", "/documents/doc-kla-002/share", { token, body: { shared: true } });
    assert.equal(shared.body.shared_with_practice, true);
    assert.equal((await call(s, "PATCH", "/documents/doc-kla-002", { token, body: { title: "  Lease 2026 " } })).body.title, "Lease 2026");
    assert.equal((await call(s, "PATCH", "/documents/doc-kla-002", { token, body: { folder: "" } })).body.folder, null);
    assert.equal((await call(s, "PATCH", "/documents/doc-kla-002", { token, body: { title: "  " } })).body.detail, "The name can't be blank.");
    assert.equal((await call(s, "PATCH", "/documents/doc-kla-002", { token, body: { folder: "x".repeat(121) } })).status, 422);
    for (const id of ["doc-kla-005", "doc-kla-006"]) {
      const r = await call(s, "POST", `/documents/${id}/share`, { token, body: { shared: false } });
      assert.deepEqual([r.status, r.body.detail], [403, "Only files you added yourself can be changed."]);
      assert.equal((await call(s, "DELETE", `/documents/${id}`, { token })).status, 403);
    }
    assert.equal((await call(s, "DELETE", "/documents/doc-kla-002", { token })).status, 204);
    assert.equal((await call(s, "GET", "/documents/doc-kla-002/file", { token })).status, 404);
  }));
