// The phone-payment calls: straight to the API base with the bearer token and
// a JSON body; never queued offline, no time-out. A refusal raises the
// server's `detail`, else "HTTP {status}".
import type { MobileMoneyApi, PaymentChannels, PaymentRequest, PaymentRequestBody } from "./mobile-money";

export interface DirectResponse {
  ok: boolean;
  status: number;
  text(): Promise<string>;
}

export type DirectFetch = (
  url: string,
  init: { method: string; headers: Record<string, string>; body?: string },
) => Promise<DirectResponse>;

export interface DirectApiOptions {
  apiBase: string;
  token: string | null;
  fetch: DirectFetch;
}

async function call<T>(o: DirectApiOptions, method: string, path: string, body?: unknown): Promise<T> {
  const headers: Record<string, string> = { Accept: "application/json" };
  if (o.token) headers.Authorization = `Bearer ${o.token}`;
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const res = await o.fetch(o.apiBase.replace(/\/+$/, "") + path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  let data: unknown = null;
  try {
    data = text === "" ? null : JSON.parse(text);
  } catch {
    data = null;
  }
  if (!res.ok) {
    const detail = typeof data === "object" && data !== null ? (data as { detail?: unknown }).detail : undefined;
    throw new Error(typeof detail === "string" && detail !== "" ? detail : `HTTP ${res.status}`);
  }
  return data as T;
}

// The reference goes into the path as one encoded segment.
function requestPath(paymentRef: string): string {
  return `/pos/payment-requests/${encodeURIComponent(paymentRef)}`;
}

export function mobileMoneyApi(o: DirectApiOptions): MobileMoneyApi {
  return {
    channels: () => call<PaymentChannels>(o, "GET", "/pos/payment-channels"),
    request: (body: PaymentRequestBody) => call<PaymentRequest>(o, "POST", "/pos/payment-requests", body),
    status: (ref) => call<PaymentRequest>(o, "GET", requestPath(ref)),
    cancel: (ref) => call<unknown>(o, "POST", `${requestPath(ref)}/cancel`),
  };
}
