import { describe, expect, it } from "vitest";
import { mobileMoneyApi, type DirectFetch } from "./mobile-money-api";

function fakeFetch(answers: { status: number; body: string }[]) {
  const seen: { url: string; method: string; headers: Record<string, string>; body?: string }[] = [];
  const fetch: DirectFetch = async (url, init) => {
    seen.push({ url, ...init });
    const a = answers.shift()!;
    return { ok: a.status >= 200 && a.status < 300, status: a.status, text: async () => a.body };
  };
  return { fetch, seen };
}

describe("mobileMoneyApi", () => {
  it("sends JSON with the bearer token to the API base", async () => {
    const { fetch, seen } = fakeFetch([
      { status: 200, body: '{"payment_ref":"pr/1","status":"requested"}' },
      { status: 200, body: '{"payment_ref":"pr/1","status":"paid"}' },
      { status: 204, body: "" },
    ]);
    const api = mobileMoneyApi({ apiBase: "http://127.0.0.1:9/api/", token: "tok", fetch });
    expect(await api.request({ amount_minor: 12340, correspondent: "MTN_UG", payer_phone: "0772123456" })).toMatchObject({ status: "requested" });
    expect(await api.status("pr/1")).toMatchObject({ status: "paid" });
    await api.cancel("pr/1");
    expect(seen.map((s) => [s.method, s.url])).toEqual([
      ["POST", "http://127.0.0.1:9/api/pos/payment-requests"],
      ["GET", "http://127.0.0.1:9/api/pos/payment-requests/pr%2F1"],
      ["POST", "http://127.0.0.1:9/api/pos/payment-requests/pr%2F1/cancel"],
    ]);
    expect(seen[0]!.headers).toMatchObject({ Authorization: "Bearer tok", "Content-Type": "application/json" });
    expect(JSON.parse(seen[0]!.body!)).toEqual({ amount_minor: 12340, correspondent: "MTN_UG", payer_phone: "0772123456" });
  });

  it.each([
    [{ status: 400, body: '{"detail":"Phone number is not on MTN"}' }, "Phone number is not on MTN"],
    [{ status: 502, body: "<html>bad gateway</html>" }, "HTTP 502"],
    [{ status: 500, body: '{"detail":{"code":1}}' }, "HTTP 500"],
  ])("raises the detail, else the status", async (answer, message) => {
    const { fetch } = fakeFetch([answer]);
    await expect(mobileMoneyApi({ apiBase: "http://127.0.0.1:9", token: null, fetch }).channels()).rejects.toThrow(message);
  });
});
