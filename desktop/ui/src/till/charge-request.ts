// The `charge` command's argument, and the till's one-charge-at-a-time guard around it.
import type { SelectedCustomer } from "./holds";
import type { PaymentChoice } from "./payment-sheet";
import type { CartLine, ChargeRequest, LocalSale } from "./records";
import type { Ticket } from "./ticket";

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

export type ChargePhase = "idle" | "recording";

export type ChargeOutcome =
  | { kind: "charged"; sale: LocalSale; charged: Ticket }
  | { kind: "failed"; error: string }
  | { kind: "ignored" };

// The till's one charge in flight. A submit while a charge runs is ignored,
// wherever it comes from (a double Enter, a sheet opened again, a repeated
// "paid", another key), so a ticket records one sale. `charging` is the ticket
// as it was sent; `settled` runs before the next submit can be taken, so the
// till has taken the charged lines off before anything else is charged.
export class ChargeRunner {
  private sent: Ticket | null = null;

  constructor(private readonly charge: (request: ChargeRequest) => Promise<LocalSale>) {}

  get charging(): Ticket | null {
    return this.sent;
  }

  async submit(ticket: Ticket, request: ChargeRequest, settled: (o: ChargeOutcome) => void = () => undefined): Promise<ChargeOutcome> {
    if (this.sent !== null || ticket.lines.length === 0) return { kind: "ignored" };
    this.sent = ticket;
    let outcome: ChargeOutcome;
    try {
      outcome = { kind: "charged", sale: await this.charge(request), charged: ticket };
    } catch (e) {
      outcome = { kind: "failed", error: errorText(e) };
    }
    try {
      settled(outcome);
    } finally {
      this.sent = null;
    }
    return outcome;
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
