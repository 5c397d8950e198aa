import { describe, expect, it } from "vitest";
import {
  MobileMoney,
  accountChannels,
  canRequest,
  pendingText,
  requestPhase,
  type Clock,
  type MobileMoneyApi,
  type MobileMoneyState,
  type PaymentChannels,
  type PaymentRequest,
} from "./mobile-money";

// A clock whose timers run only when the test advances it.
class FakeClock implements Clock {
  now = 0;
  private timers: { at: number; fn: () => void; id: number }[] = [];
  private next = 1;
  setTimeout(fn: () => void, ms: number): unknown {
    const id = this.next++;
    this.timers.push({ at: this.now + ms, fn, id });
    return id;
  }
  clearTimeout(handle: unknown): void {
    this.timers = this.timers.filter((t) => t.id !== handle);
  }
  pending(): number {
    return this.timers.length;
  }
  async advance(ms: number): Promise<void> {
    const end = this.now + ms;
    for (;;) {
      this.timers.sort((a, b) => a.at - b.at);
      const t = this.timers[0];
      if (!t || t.at > end) break;
      this.timers.shift();
      this.now = t.at;
      t.fn();
      await flush();
    }
    this.now = end;
  }
}

async function flush(): Promise<void> {
  for (let i = 0; i < 5; i++) await Promise.resolve();
}

const channels: PaymentChannels = {
  configured: true,
  channels: [
    { is_enabled: true, money_location_id: "other", correspondent: "AIRTEL", correspondent_label: "Airtel" },
    { is_enabled: false, money_location_id: "momo", correspondent: "OFF", correspondent_label: "Off" },
    { is_enabled: true, money_location_id: "momo", correspondent: "MTN_UG", correspondent_label: "MTN" },
  ],
};

function req(status: string, extra: Partial<PaymentRequest> = {}): PaymentRequest {
  return { payment_ref: "pr_1", status, payer_phone_masked: "0772***456", correspondent_label: "MTN", failure_reason: null, ...extra };
}

interface Script {
  channels?: () => Promise<PaymentChannels>;
  request?: () => Promise<PaymentRequest>;
  polls: (() => Promise<PaymentRequest>)[];
}

function setup(script: Script) {
  const calls: string[] = [];
  const api: MobileMoneyApi = {
    channels: () => (calls.push("channels"), (script.channels ?? (async () => channels))()),
    request: (body) => (calls.push(`request ${JSON.stringify(body)}`), (script.request ?? (async () => req("requested")))()),
    status: (ref) => {
      calls.push(`status ${ref}`);
      const next = script.polls.shift();
      return next ? next() : Promise.resolve(req("requested"));
    },
    cancel: (ref) => (calls.push(`cancel ${ref}`), Promise.reject(new Error("offline"))),
  };
  const clock = new FakeClock();
  const states: MobileMoneyState[] = [];
  const paid: string[] = [];
  const mm = new MobileMoney({
    api,
    clock,
    accountId: "momo",
    accountLabel: "MTN MoMo",
    onChange: (s) => states.push(s),
    onPaid: (ref) => paid.push(ref),
  });
  return { mm, clock, calls, states, paid };
}

describe("opening the block", () => {
  it.each([
    ["no connection", async () => Promise.reject(new Error("HTTP 502")), "Payment requests need a connection (HTTP 502). Confirm a payment the customer sent instead."],
    ["not configured", async () => ({ configured: false, channels: [] }), "Mobile-money requests aren't set up for this business yet (Settings → Payments)."],
    [
      "no channel for this account",
      async () => ({ configured: true, channels: [channels.channels[0]!] }),
      "No mobile-money network is linked to MTN MoMo yet. Link one under Settings → Payments to ask phones for payment.",
    ],
  ])("%s", async (_, answer, message) => {
    const { mm } = setup({ channels: answer, polls: [] });
    await mm.start();
    expect(mm.current).toEqual({ kind: "unavailable", message });
  });

  it("offers the enabled channels of this account", async () => {
    expect(accountChannels(channels, "momo").map((c) => c.correspondent)).toEqual(["MTN_UG"]);
    const { mm, states } = setup({ polls: [] });
    await mm.start();
    expect(states[0]).toEqual({ kind: "loading" });
    expect(mm.current).toMatchObject({ kind: "form", sending: false, error: null });
  });
});

describe("a request", () => {
  it("polls every 2.5 s, ignores failed polls, and charges once when paid", async () => {
    const { mm, clock, calls, paid } = setup({
      polls: [async () => req("submitted"), () => Promise.reject(new Error("offline")), async () => req("paid"), async () => req("paid")],
    });
    await mm.start();
    await mm.send(" 0772 123 456 ", "MTN_UG", 12340);
    expect(calls[1]).toBe('request {"amount_minor":12340,"correspondent":"MTN_UG","payer_phone":"0772 123 456"}');
    expect(mm.current.kind).toBe("pending");
    await clock.advance(2499);
    expect(calls).toHaveLength(2);
    await clock.advance(1);
    expect(calls).toHaveLength(3);
    await clock.advance(2500); // the failed poll
    expect(mm.current.kind).toBe("pending");
    await clock.advance(2500);
    expect(mm.current.kind).toBe("paid");
    expect(paid).toEqual(["pr_1"]);
    await clock.advance(10000);
    expect(calls.filter((c) => c.startsWith("status"))).toHaveLength(3);
    expect(paid).toEqual(["pr_1"]);
  });

  it.each([
    ["expired", "expired"],
    ["rejected", "failed"],
    ["anything else", "failed"],
  ])("%s ends as %s and Try again returns to the form", async (status, kind) => {
    const { mm, clock, paid } = setup({ polls: [async () => req(status)] });
    await mm.start();
    await mm.send("0772123456", "MTN_UG", 100);
    await clock.advance(2500);
    expect(mm.current.kind).toBe(kind);
    mm.tryAgain();
    expect(mm.current.kind).toBe("form");
    expect(paid).toEqual([]);
    expect(clock.pending()).toBe(0);
  });

  it("shows a refused request under the form", async () => {
    const { mm } = setup({ request: () => Promise.reject(new Error("Phone number is not on MTN")), polls: [] });
    await mm.start();
    await mm.send("0772123456", "MTN_UG", 100);
    expect(mm.current).toMatchObject({ kind: "form", sending: false, error: "Phone number is not on MTN" });
  });

  it("needs nine digits to send", async () => {
    expect([canRequest("0772 12"), canRequest("0772 123 45")]).toEqual([false, true]);
    const { mm, calls } = setup({ polls: [] });
    await mm.start();
    await mm.send("12345", "MTN_UG", 100);
    expect(calls).toEqual(["channels"]);
  });

  it("cancel and leaving stop the polling; a late paid answer is dropped", async () => {
    let answer: (r: PaymentRequest) => void = () => undefined;
    const { mm, clock, calls, paid } = setup({ polls: [() => new Promise((r) => (answer = r))] });
    await mm.start();
    await mm.send("0772123456", "MTN_UG", 100);
    await clock.advance(2500);
    mm.cancel();
    await flush();
    expect(calls.at(-1)).toBe("cancel pr_1");
    expect(mm.current.kind).toBe("form");
    answer(req("paid"));
    await flush();
    expect(paid).toEqual([]);
    expect(mm.current.kind).toBe("form");

    await mm.send("0772123456", "MTN_UG", 100);
    mm.stop();
    await clock.advance(10000);
    expect(calls.filter((c) => c.startsWith("status"))).toHaveLength(1);
  });

  it("charges at once when the first answer is already paid", async () => {
    const { mm, paid } = setup({ request: async () => req("paid"), polls: [] });
    await mm.start();
    await mm.send("0772123456", "MTN_UG", 100);
    expect(paid).toEqual(["pr_1"]);
  });
});

describe("texts", () => {
  it("reads statuses and the pending line", () => {
    expect(["requested", "submitted", "paid", "expired", "weird"].map(requestPhase)).toEqual(["pending", "pending", "paid", "expired", "failed"]);
    expect(pendingText(req("submitted"), "UGX", "12,340")).toBe("UGX 12,340 from 0772***456 on MTN");
    expect(pendingText(req("submitted", { failure_reason: "Low balance" }), "UGX", "1")).toBe("UGX 1 from 0772***456 on MTN · Low balance");
  });
});
