// The `charge` command's argument, and the one-sale-per-confirm guard around it.
import type { SelectedCustomer } from "./holds";
import type { PaymentChoice } from "./payment-sheet";
import type { CartLine, ChargeRequest, LocalSale } from "./records";

// `request` as the native `charge` reads it: every key present, nulls for the
// absent ones, `on_account` always a boolean.
export function chargeRequest(lines: CartLine[], choice: PaymentChoice, customer: SelectedCustomer | null): ChargeRequest {
  return {
    lines,
    money_location_id: choice.location,
    customer_id: customer?.id ?? null,
    customer_name: customer?.name ?? null,
    tendered_minor: choice.tendered,
    payments: choice.payments,
    on_account: choice.onAccount,
    payment_ref: choice.paymentRef,
  };
}

// The arguments of the `charge` command.
export function chargeArgs(request: ChargeRequest): { request: ChargeRequest } {
  return { request };
}

export type ChargePhase = "idle" | "recording" | "done";

export type ChargeOutcome =
  | { kind: "charged"; sale: LocalSale }
  | { kind: "failed"; error: string }
  | { kind: "ignored" };

// idle → recording → done on success, or back to idle with the error. A submit
// while recording or after success is ignored, so a double Enter on "Charge"
// (or a repeated "paid") records one sale.
export class ChargeRunner {
  private phase: ChargePhase = "idle";
  private lastError: string | null = null;

  constructor(private readonly charge: (request: ChargeRequest) => Promise<LocalSale>) {}

  get state(): { phase: ChargePhase; error: string | null } {
    return { phase: this.phase, error: this.lastError };
  }

  async submit(request: ChargeRequest): Promise<ChargeOutcome> {
    if (this.phase !== "idle") return { kind: "ignored" };
    this.phase = "recording";
    this.lastError = null;
    try {
      const sale = await this.charge(request);
      this.phase = "done";
      return { kind: "charged", sale };
    } catch (e) {
      this.phase = "idle";
      this.lastError = errorText(e);
      return { kind: "failed", error: this.lastError };
    }
  }
}

// The native command rejects with its text; anything else is shown as it reads.
export function errorText(e: unknown): string {
  if (typeof e === "string") return e;
  if (e instanceof Error) return e.message;
  return String(e);
}

// The confirm button's text while the charge runs.
export function confirmLabel(phase: ChargePhase, idleLabel: string): string {
  return phase === "recording" ? "Recording…" : idleLabel;
}
