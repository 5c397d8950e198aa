import { describe, expect, it } from "vitest";
import { detailText, errorMessageOf } from "./errors";
import { readNumber, roundedProduct, scaledLineAmount } from "./numbers";
import { isDeferredOnly, isNeverQueued, isQueueable, keptAnswer, writeLabel, writeRules } from "./paths";
import { sha256Hex } from "./sha256";

describe("never-queued family", () => {
  it.each([
    ["/auth/login", true],
    ["/authority/x", true], // a first segment that merely starts with "auth"
    ["/aiport/x", true],
    ["/ai/wendari-light/ask", true],
    ["/admin", true],
    ["/platform-admin/users", true],
    ["/copilot", true],
    ["/data-imports/1", true],
    ["/statement-imports", true],
    ["/subscription", true],
    ["/billing/plan", true],
    ["/pawapay/deposit", true],
    ["/payments/request", true],
    ["/payments/other", false],
    ["/invoices/1/pdf", true],
    ["/invoices/1/pdf?x=1", true],
    ["/invoices/1/pdfs", false],
    ["/products/preview/x", true],
    ["/customers/check", true],
    ["/tax/validate?tin=1", true],
    ["/printers/test", true],
    ["/receipts/1/html", true],
    ["/exports/jobs", false], // "exports" is not the segment "export"
    ["/reports/export", true],
    ["/efris/lookup?q=1", true],
    ["/settings/key", true],
    ["/settings/keys", false],
    ["/pay/momo/collect", true],
    ["/x/request-to-pay", true],
    ["/docs/uploads/1", true],
    ["/products", false],
    ["/customers/c1", false],
    ["/bills?preview", false],
  ])("%s → %s", (path, expected) => {
    expect(isNeverQueued(path)).toBe(expected);
  });
});

describe("deferred-only family", () => {
  it.each([
    ["/pos/sales", true],
    ["/pos/sales/abc", true],
    ["/pos/sales?x=1", true],
    ["/pos/salesman", false],
    ["/pos/shifts/s1/close", true],
    ["/transactions/manual", true],
    ["/transactions/manual/batch", true],
    ["/transactions/manuals", false],
    ["/transactions", false],
  ])("%s → %s", (path, expected) => {
    expect(isDeferredOnly(path)).toBe(expected);
  });
});

describe("queueable", () => {
  it.each([
    ["GET", "/products", true, false, false],
    ["POST", "/products", false, false, false],
    ["POST", "/products", true, false, true],
    ["POST", "/products/p1/image", true, true, true],
    ["POST", "/documents", true, true, false],
    ["DELETE", "/products/p1/image", true, false, true],
    ["PATCH", "/products/p1/image-meta", true, false, false],
    ["POST", "/auth/refresh", true, false, false],
    ["PATCH", "/aisle/1", true, false, false],
  ] as const)("%s %s token=%s form=%s → %s", (method, path, token, form, expected) => {
    expect(isQueueable(method, path, token, form)).toBe(expected);
  });
});

describe("private writes: never applied locally, mirrored, cached or queued", () => {
  const none = { applyLocally: false, mirror: false, cache: false, queue: false };
  const all = { applyLocally: true, mirror: true, cache: true, queue: true };
  it.each([
    ["/auth/change-password", { current_password: "a", new_password: "b" }, none],
    ["/auth/me", undefined, none],
    ["/payroll/payout-providers/airtel", { environment: "sandbox", values: { api_secret: "s" } }, none],
    ["/payroll/payout-providers/mtn", { environment: "live", values: { subscription_key: "k" } }, none],
    ["/payroll/payout-providers/mtn/check", {}, none],
    ["/payroll/payout-providers?country=UG", undefined, none],
    ["/efris/key", undefined, none],
    ["/hr/kiosks", { name: "Main gate", require_photo: true }, none],
    ["/hr/kiosks/k1/revoke", {}, none],
    ["/hr/employees/e1/kiosk-pin", { pin: "1234" }, none],
    ["/settings/api-keys", { name: "Shop" }, none],
    ["/integrations/webhooks/w1/secret", {}, none],
    ["/me/password", { password: "x" }, none],
    ["/wendari/ask", { q: 1 }, none], // the never-queued family
    ["/invoices/i1/pdf", {}, none],
    // a secret field in any body, at any depth
    ["/businesses/current", { settings: { smtp_password: "x" } }, none],
    ["/notes", { api_key: "x" }, none],
    ["/notes", { items: [{ token: "x" }] }, none],
    ["/notes", { guest_token: "x" }, none],
    // bearer links: whoever holds one needs no sign-in
    ["/payroll/runs/r1/payslip-links", {}, none],
    ["/share-links", { scope: "weekly_summary", expires_in_hours: 168 }, none],
    ["/share-links", { scope: "invoice_payment", invoice_id: "i1", expires_in_hours: 72 }, none],
    ["/accounting/report-shares", { report: "pnl" }, none],
    ["/accounting/report-shares/s1/revoke", {}, none],
    ["/issued-receipts/r1/share", undefined, none],
    ["/external-threads", { external_participant_name: "Grace" }, none],
    ["/external-threads/t1/messages", { body: "Hi" }, none],
    // ordinary writes
    ["/invoices/i1/payments", { amount_minor: 500, note: "cash" }, all],
    ["/payroll/runs", { period: "2026-03" }, all],
    ["/hr/employees/e1", { full_name: "Ann" }, all],
    ["/hr/credentials", { kind: "driving_licence", number: "D1" }, all],
    ["/products/p1", { name: "Soap", pinned: true, spinning: 1 }, all],
    ["/hr/employees/e1", { full_name: "Ann", has_pin: true, kiosk_pin: null }, all],
    ["/shopping-lists", { topping: "x" }, all],
    ["/businesses/current", { name: "Shop", range_key: "30d" }, all],
    ["/documents/d1/share", { shared: true }, all], // shared with the practice, no link
    ["/issued-receipts/r1/email", { to: "a@b.co" }, all],
    ["/payroll/runs/r1/approve", {}, all],
  ])("%s %j", (path, body, rules) => {
    expect(writeRules(path, body)).toEqual(rules);
  });

  it("a caller's never-queue only takes the queue away", () => {
    expect(writeRules("/invoices", {}, { neverQueue: true })).toEqual({ applyLocally: true, mirror: true, cache: true, queue: false });
    expect(writeRules("/auth/change-password", {}, { neverQueue: false })).toEqual({
      applyLocally: false,
      mirror: false,
      cache: false,
      queue: false,
    });
    expect(isQueueable("POST", "/invoices", true, false, {}, { neverQueue: true })).toBe(false);
    expect(isQueueable("PUT", "/payroll/payout-providers/airtel", true, false, {})).toBe(false);
  });
});

describe("what of an answer is kept on this computer", () => {
  const slip = { line_id: "l1", employee_name: "Ann", phone: "256700", url: "https://pay.example/p/s3cr3t", whatsapp_url: "https://wa.me/256700?text=s3cr3t" };
  it.each<[string, unknown, unknown]>([
    // the families' links and tokens
    ["/payroll/runs/r1/payslip-links", { links: [slip] }, { links: [{ line_id: "l1", employee_name: "Ann", phone: "256700" }] }],
    ["/share-links", { url: "https://x/s/s3cr3t", expires_at: "2026-03-10" }, { expires_at: "2026-03-10" }],
    ["/accounting/report-shares?x=1", [{ id: "s1", url: "https://x/r/s3cr3t", label: "March", view_count: 2 }], [{ id: "s1", label: "March", view_count: 2 }]],
    ["/issued-receipts/r1/share", { url: "https://x/rc/s3cr3t", access_token: "s3cr3t" }, {}],
    // a guest token or share link anywhere
    ["/external-threads", [{ id: "t1", guest_token: "s3cr3t", status: "open" }], [{ id: "t1", status: "open" }]],
    ["/issued-receipts/r1/html", { html: "<p>1</p>", share_url: "https://x/rc/s3cr3t", template_id: null }, { html: "<p>1</p>", template_id: null }],
    ["/dashboard", { a: [{ b: { guest_token: "s3cr3t", c: 1 } }] }, { a: [{ b: { c: 1 } }] }],
    // a payout provider's secret fields; the others stay
    [
      "/payroll/payout-providers",
      { providers: [{ provider: "mtn", fields: [{ key: "api_key", secret: true, is_set: true, value: "s3cr3t" }, { key: "user_id", secret: false, is_set: true, value: "u-7" }], api_secret: "s3cr3t" }] },
      { providers: [{ provider: "mtn", fields: [{ key: "api_key", secret: true, is_set: true }, { key: "user_id", secret: false, is_set: true, value: "u-7" }] }] },
    ],
    // other answers keep their links, values and flags
    ["/invoices/i1", { id: "i1", url: "https://x/i1", token: "t", pdf_url: "/files/1" }, { id: "i1", url: "https://x/i1", token: "t", pdf_url: "/files/1" }],
    ["/hr/employees/e1", { has_pin: true, guest_token: null, value: "x", secret: true }, { has_pin: true, guest_token: null, value: "x", secret: true }],
    ["/products", "plain text", "plain text"],
  ])("%s", (path, answer, kept) => {
    expect(keptAnswer(path, answer)).toEqual(kept);
  });

  it("leaves the page's own answer whole, and an answer without links uncopied", () => {
    const answer = { links: [{ url: "https://x/s3cr3t" }] };
    keptAnswer("/payroll/runs/r1/payslip-links", answer);
    expect(answer.links[0]!.url).toBe("https://x/s3cr3t");
    const list = [{ id: "p1" }];
    expect(keptAnswer("/products", list)).toBe(list);
  });
});

describe("write labels", () => {
  it.each([
    ["POST", "/pos/sales", "POS sale"],
    ["POST", "/invoices/i1/payments", "Invoice payment"],
    ["POST", "/invoices", "Invoice"],
    ["PATCH", "/invoices/i1", "Invoice edit"],
    ["DELETE", "/invoices/i1", "Invoice removal"],
    ["POST", "/issued-receipts", "Receipt"],
    ["POST", "/customers/c1/credit", "Credit book entry"],
    ["PUT", "/customers/c1", "Customer edit"],
    ["POST", "/suppliers", "Supplier"],
    ["POST", "/bills/suppliers", "Supplier"],
    ["POST", "/products/categories", "Product category"],
    ["DELETE", "/products/units/u1", "Product unit removal"],
    ["POST", "/products/p1/image", "Product photo"],
    ["POST", "/products/p1/stock-intake", "Stock change"],
    ["POST", "/products", "Product"],
    ["POST", "/bills", "Bill"],
    ["POST", "/purchase-orders", "Purchase order"],
    ["PATCH", "/transactions/t1", "Transaction edit"],
    ["POST", "/transactions/t1/comments", "Comment"],
    ["PATCH", "/transactions/t1/tasks/k1/assignment", "Task edit"],
    ["POST", "/transfers", "Transfer"],
    ["POST", "/installments", "Instalment"],
    ["POST", "/hr/employees", "Staff record"],
    ["POST", "/employees", "Staff record"],
    ["POST", "/people/p1", "Staff record"],
    ["POST", "/payroll/runs", "Payroll"],
    ["POST", "/assets", "Asset"],
    ["POST", "/businesses/current/categories", "Category"],
    ["PATCH", "/businesses/current", "Business setting edit"],
    ["POST", "/notes", "Change"],
    ["DELETE", "/notes/1", "Change"],
  ])("%s %s → %s", (method, path, label) => {
    expect(writeLabel(method, path)).toBe(label);
  });
});

describe("server detail texts", () => {
  it.each([
    ['{"detail":"Invoice is locked"}', "Invoice is locked"],
    ['{"detail":["a","b"]}', "a. b"],
    ['{"detail":[{"loc":["body","qty"],"msg":"must be positive"},{"msg":"bad"}]}', "body > qty: must be positive. bad"],
    ['{"detail":{"code":7}}', '{"code":7}'],
    ['{"message":"x"}', "Something went wrong"],
    ["<html>oops</html>", "Bad Gateway"],
  ])("%s → %s", (body, text) => {
    expect(errorMessageOf(body, "Bad Gateway")).toBe(text);
  });

  it("gives a list item without msg as its JSON text", () => {
    expect(detailText([{ x: 1 }])).toBe('{"x":1}');
  });
});

describe("strict numbers", () => {
  it.each([
    [5, 5],
    ["12", 12],
    [" 1.50 ", 1.5],
    ["-3", -3],
    ["0x10", null],
    ["1e3", null],
    ["Infinity", null],
    ["", null],
    [Number.NaN, null],
    [true, null],
  ])("%s → %s", (v, n) => {
    expect(readNumber(v)).toBe(n);
  });

  it.each([
    [3, 1005, 3015],
    [1.5, 333, 500], // 499.5 rounds up
    ["0.333", 4000, 1332],
    [0.1, 3, 0],
    [2.675, 100, 268], // 267.5 exactly, where a float product gives 267.49999
  ])("round(%s × %s) = %s", (qty, price, total) => {
    expect(roundedProduct(qty, price)).toBe(total);
  });

  it.each([
    [4000, 333, 1000, 1332],
    [1005, 2, 1, 2010],
    [999, 1, 2, 500],
  ])("weighed line %s × %s / %s = %s", (price, qty, scale, amount) => {
    expect(scaledLineAmount(price, qty, scale)).toBe(amount);
  });
});

describe("sha256", () => {
  it.each([
    ["", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"],
    ["abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"],
    [
      "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
      "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
    ],
  ])("%s", (text, hex) => {
    expect(sha256Hex(text)).toBe(hex);
  });
});
