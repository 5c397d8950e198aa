// @vitest-environment jsdom
// "Getting paid" over the scripted server: the cards follow the switch and
// the rail type, a save sends every field (emptied ones as null), a refusal
// and being offline keep the changes, and people who may only look.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const RAIL = {
  enabled: true, rail_type: "mobile_money", provider_code: "mtn_ug", provider_name: "MTN Mobile Money Uganda", label: "Pay by Mobile Money",
  action_label: "Open secure checkout", action_url: null, instructions: "Send the exact amount.", country_code: "UG", environment: "sandbox",
  account_name: "Nakato General Store", account_number: null, phone_number: "+256 772 000 111", bank_name: null, branch_name: null,
  reference_label: "Reference", reference_value: null, support_phone: "+256 414 123 456",
};

function server(rail: unknown, write?: (req: SeenRequest) => Reply | undefined) {
  const sent: SeenRequest[] = [];
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET") return req.path === "/businesses/current" ? { status: 200, json: { id: "b1", public_payment_rail: rail } } : undefined;
    sent.push(req);
    return write?.(req) ?? { status: 200, json: req.body };
  };
  return { serve, sent };
}
const open = (s: ReturnType<typeof server>, role = "owner") => renderPage(() => import("./page"), { path: "/light/settings/payments", serve: s.serve, role });
const card = (name: string) => screen.getByRole("region", { name });
const save = () => fireEvent.click(screen.getByRole("button", { name: "Save changes" }));

// The first render loads every module afresh, which is slow on a busy machine.
describe("getting paid", { timeout: 30_000 }, () => {
  it("starts a business without a rail switched off, and turning it on offers the checkout link", async () => {
    const s = server(null);
    const p = await open(s);
    expect(screen.queryByRole("region", { name: "How they pay" })).toBeNull();
    fireEvent.click(within(card("On your invoice links")).getByRole("switch", { name: "Show customers how to pay" }));
    expect((within(card("What they see")).getByLabelText("Heading") as HTMLInputElement).value).toBe("Pay online");
    expect((within(card("What they see")).getByLabelText("Button") as HTMLInputElement).value).toBe("Open secure checkout");
    expect(within(card("The checkout")).getByText("Leave it empty if your provider is set up in full settings — the link is made per invoice then.")).toBeTruthy();
    expect(screen.getByText(/Using Paystack or Flutterwave to take card payments\?/)).toBeTruthy();
    save();
    await p.settle();
    expect(s.sent.map((r) => [r.method, r.path])).toEqual([["PATCH", "/businesses/current/public-payment-rail"]]);
    expect(s.sent[0]!.body).toMatchObject({ enabled: true, rail_type: "hosted_checkout", provider_code: "manual_link", label: "Pay online", action_url: null, country_code: "UG" });
    expect(screen.getByRole("status").textContent).toBe("Saved. New invoice links show this straight away.");
    expect(screen.queryByText("You have unsaved changes.")).toBeNull();
  });

  it("switches the account card with the rail type, picks the type's first provider, and sends emptied fields as null", async () => {
    const s = server(RAIL);
    const p = await open(s);
    expect((within(card("Your mobile money")).getByLabelText("Number") as HTMLInputElement).value).toBe("+256 772 000 111");
    fireEvent.click(within(card("How they pay")).getByLabelText("Bank transfer"));
    expect(screen.queryByRole("region", { name: "Your mobile money" })).toBeNull();
    expect((within(card("How they pay")).getByLabelText("Provider") as HTMLSelectElement).value).toBe("stanbic_ug");
    fireEvent.change(within(card("How they pay")).getByLabelText("Provider"), { target: { value: "dfcu_ug" } });
    const bank = card("Your bank account");
    fireEvent.change(within(bank).getByLabelText("Bank"), { target: { value: "DFCU" } });
    fireEvent.change(within(bank).getByLabelText("Account number"), { target: { value: " 01234567 " } });
    fireEvent.change(within(card("What they see")).getByLabelText("Anything else they should know"), { target: { value: "" } });
    expect((within(card("Matching the money back")).getByLabelText("Call it") as HTMLInputElement).placeholder).toBe("Reference");
    save();
    await p.settle();
    expect(s.sent[0]!.body).toEqual({
      enabled: true, rail_type: "bank_transfer", provider_code: "dfcu_ug", label: "Pay by Mobile Money", action_label: "Open secure checkout", action_url: null,
      instructions: null, country_code: "UG", account_name: "Nakato General Store", account_number: "01234567", phone_number: "+256 772 000 111", bank_name: "DFCU",
      branch_name: null, reference_label: "Reference", reference_value: null, support_phone: "+256 414 123 456",
    });
  });

  it("turning it off hides the details and sends enabled false", async () => {
    const s = server(RAIL);
    const p = await open(s);
    fireEvent.click(screen.getByRole("switch", { name: "Show customers how to pay" }));
    expect(screen.queryByRole("region", { name: "What they see" })).toBeNull();
    save();
    await p.settle();
    expect(s.sent[0]!.body).toMatchObject({ enabled: false, rail_type: "mobile_money", phone_number: "+256 772 000 111" });
  });

  it("shows the server's refusal, its own text for a fault, and refuses offline, keeping the changes", async () => {
    let reply: Reply = { status: 422, json: { detail: "The checkout link must start with https:// or http://." } };
    const s = server({ ...RAIL, rail_type: "hosted_checkout", provider_code: "manual_link" }, () => reply);
    const p = await open(s);
    fireEvent.change(within(card("The checkout")).getByLabelText("Checkout link"), { target: { value: "javascript:alert(1)" } });
    save();
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("The checkout link must start with https:// or http://.");
    reply = { status: 500, json: {} };
    save();
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("That did not save.");
    reply = "network-error";
    save();
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(screen.getByText("You have unsaved changes.")).toBeTruthy();
  });

  it("lets someone who is not the owner only look", async () => {
    await open(server(RAIL), "accountant");
    expect(screen.getByText("Only the owner can change how customers pay you. You can see it here.")).toBeTruthy();
    expect((within(card("Your mobile money")).getByLabelText("Number") as HTMLInputElement).closest("fieldset")!.disabled).toBe(true);
  });
});
