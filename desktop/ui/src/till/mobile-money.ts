// Asking a customer's phone to pay: channels, the request, polling its status
// every 2.5 s, and charging once when it is paid. Server calls and the clock
// are passed in.
import { errorText } from "./charge-request";

export interface PaymentChannel {
  is_enabled: boolean;
  money_location_id: string;
  correspondent: string;
  correspondent_label: string;
}

export interface PaymentChannels {
  configured: boolean;
  channels: PaymentChannel[];
}

export interface PaymentRequest {
  payment_ref: string;
  status: string;
  payer_phone_masked: string | null;
  correspondent_label: string | null;
  failure_reason: string | null;
}

export interface PaymentRequestBody {
  amount_minor: number;
  correspondent: string;
  payer_phone: string;
}

// GET /pos/payment-channels, POST /pos/payment-requests,
// GET /pos/payment-requests/{ref}, POST /pos/payment-requests/{ref}/cancel.
export interface MobileMoneyApi {
  channels(): Promise<PaymentChannels>;
  request(body: PaymentRequestBody): Promise<PaymentRequest>;
  status(paymentRef: string): Promise<PaymentRequest>;
  cancel(paymentRef: string): Promise<unknown>;
}

export interface Clock {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export const POLL_MS = 2500;

export type MobileMoneyState =
  | { kind: "loading" }
  | { kind: "unavailable"; message: string }
  | { kind: "form"; channels: PaymentChannel[]; sending: boolean; error: string | null }
  | { kind: "pending"; channels: PaymentChannel[]; request: PaymentRequest }
  | { kind: "paid"; channels: PaymentChannel[]; request: PaymentRequest }
  | { kind: "expired"; channels: PaymentChannel[] }
  | { kind: "failed"; channels: PaymentChannel[] };

export type RequestPhase = "pending" | "paid" | "expired" | "failed";

export function requestPhase(status: string): RequestPhase {
  if (status === "requested" || status === "submitted") return "pending";
  if (status === "paid" || status === "expired") return status;
  return "failed";
}

// The enabled channels linked to this account; the first is preselected.
export function accountChannels(answer: PaymentChannels, accountId: string): PaymentChannel[] {
  return answer.channels.filter((c) => c.is_enabled && c.money_location_id === accountId);
}

export function phoneDigits(phone: string): string {
  return phone.replace(/\D/g, "");
}

export function canRequest(phone: string): boolean {
  return phoneDigits(phone).length >= 9;
}

export interface MobileMoneyOptions {
  api: MobileMoneyApi;
  clock: Clock;
  accountId: string;
  accountLabel: string;
  onChange: (state: MobileMoneyState) => void;
  // Called once, with the request's reference, the first time it is paid.
  onPaid: (paymentRef: string) => void;
}

export class MobileMoney {
  private state: MobileMoneyState = { kind: "loading" };
  private channels: PaymentChannel[] = [];
  private timer: unknown = null;
  // Bumped whenever a request is left, so late answers to it are dropped.
  private generation = 0;
  private paidOnce = false;
  private stopped = false;

  constructor(private readonly o: MobileMoneyOptions) {}

  get current(): MobileMoneyState {
    return this.state;
  }

  async start(): Promise<void> {
    this.set({ kind: "loading" });
    let answer: PaymentChannels;
    try {
      answer = await this.o.api.channels();
    } catch (e) {
      this.set({ kind: "unavailable", message: channelsFailedText(errorText(e)) });
      return;
    }
    if (this.stopped) return;
    if (!answer.configured) {
      this.set({ kind: "unavailable", message: NOT_CONFIGURED_TEXT });
      return;
    }
    this.channels = accountChannels(answer, this.o.accountId);
    if (this.channels.length === 0) {
      this.set({ kind: "unavailable", message: noChannelText(this.o.accountLabel) });
      return;
    }
    this.set({ kind: "form", channels: this.channels, sending: false, error: null });
  }

  async send(phone: string, correspondent: string, amountMinor: number): Promise<void> {
    if (this.state.kind !== "form" || this.state.sending || !canRequest(phone)) return;
    this.set({ kind: "form", channels: this.channels, sending: true, error: null });
    const generation = this.generation;
    try {
      const answer = await this.o.api.request({ amount_minor: amountMinor, correspondent, payer_phone: phone.trim() });
      if (this.stopped || generation !== this.generation) return;
      this.apply(answer);
    } catch (e) {
      if (this.stopped || generation !== this.generation) return;
      this.set({ kind: "form", channels: this.channels, sending: false, error: errorText(e) });
    }
  }

  // "Cancel request": tell the server (errors ignored) and go back to the form.
  cancel(): void {
    if (this.state.kind !== "pending") return;
    const ref = this.state.request.payment_ref;
    this.leaveRequest();
    this.o.api.cancel(ref).catch(() => undefined);
    this.set({ kind: "form", channels: this.channels, sending: false, error: null });
  }

  // "Try again" after an expired or failed request.
  tryAgain(): void {
    if (this.state.kind !== "expired" && this.state.kind !== "failed") return;
    this.leaveRequest();
    this.set({ kind: "form", channels: this.channels, sending: false, error: null });
  }

  // Leaving the block stops the polling for good.
  stop(): void {
    this.stopped = true;
    this.leaveRequest();
  }

  private leaveRequest(): void {
    this.generation++;
    if (this.timer !== null) this.o.clock.clearTimeout(this.timer);
    this.timer = null;
  }

  private apply(request: PaymentRequest): void {
    const phase = requestPhase(request.status);
    if (phase === "pending") {
      this.set({ kind: "pending", channels: this.channels, request });
      this.schedule(request.payment_ref);
    } else if (phase === "paid") {
      this.set({ kind: "paid", channels: this.channels, request });
      if (!this.paidOnce) {
        this.paidOnce = true;
        this.o.onPaid(request.payment_ref);
      }
    } else {
      this.set({ kind: phase, channels: this.channels });
    }
  }

  private schedule(ref: string): void {
    const generation = this.generation;
    this.timer = this.o.clock.setTimeout(() => {
      this.timer = null;
      void this.poll(ref, generation);
    }, POLL_MS);
  }

  private async poll(ref: string, generation: number): Promise<void> {
    let answer: PaymentRequest | null = null;
    try {
      answer = await this.o.api.status(ref);
    } catch {
      answer = null; // retried on the next tick
    }
    if (this.stopped || generation !== this.generation) return;
    if (answer) this.apply(answer);
    else this.schedule(ref);
  }

  private set(state: MobileMoneyState): void {
    this.state = state;
    this.o.onChange(state);
  }
}

export const LOADING_TEXT = "Checking payment requests…";
export const NOT_CONFIGURED_TEXT = "Mobile-money requests aren't set up for this business yet (Settings → Payments).";
export const FORM_TITLE = "Ask the customer's phone to pay";
export const PHONE_PLACEHOLDER = "Their number: 0772…";
export const ALREADY_SENT_TEXT = "Or, if they have already sent it to you, confirm below once it shows on your phone.";
export const WAITING_TEXT = "Waiting for the customer to approve…";
export const APPROVE_TEXT = "Their phone shows the amount; they approve it with their PIN.";
export const PAID_TEXT = "Paid. Recording the sale…";
export const EXPIRED_TEXT = "The request expired.";
export const FAILED_TEXT = "The payment didn't go through.";

export function channelsFailedText(error: string): string {
  return `Payment requests need a connection (${error}). Confirm a payment the customer sent instead.`;
}

export function noChannelText(label: string): string {
  return `No mobile-money network is linked to ${label} yet. Link one under Settings → Payments to ask phones for payment.`;
}

export function requestButtonText(sending: boolean, currency: string, total: string): string {
  return sending ? "Sending…" : `Request ${currency} ${total}`;
}

// "{CODE} {total} from {phone} on {network}" with " · {reason}" when given.
export function pendingText(request: PaymentRequest, currency: string, total: string): string {
  const head = `${currency} ${total} from ${request.payer_phone_masked ?? ""} on ${request.correspondent_label ?? ""}`;
  return request.failure_reason ? `${head} · ${request.failure_reason}` : head;
}
