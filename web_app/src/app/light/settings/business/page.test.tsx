// @vitest-environment jsdom
// "The business" over the scripted server: only what changed is sent, in
// order; the country brings its currency and time zone; the logo upload; and
// people who are not the owner may only look.
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const RECORD = {
  id: "b1", name: "Nakato Duka", business_type: "retail_shop", country_code: "UG", base_currency: "UGX", timezone: "Africa/Kampala",
  phone: "+256 414 123 456", tin: "1000234567", vat_registered: false, branding: { logo_url: null },
};

function server(fail?: (req: SeenRequest) => Reply | undefined) {
  const sent: SeenRequest[] = [];
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET") return req.path === "/businesses/current" ? { status: 200, json: RECORD } : undefined;
    sent.push(req);
    return fail?.(req) ?? { status: 200, json: {} };
  };
  return { serve, sent };
}
const open = (s: ReturnType<typeof server>, role = "owner") => renderPage(() => import("./page"), { path: "/light/settings/business", serve: s.serve, role });
const card = (name: string) => screen.getByRole("region", { name });
const save = () => fireEvent.click(screen.getByRole("button", { name: "Save changes" }));

afterEach(() => vi.unstubAllGlobals());

describe("the business", () => {
  it("sends only the contact update when only the phone changed, and has every page load the account again", async () => {
    const s = server();
    const p = await open(s);
    let reloads = 0;
    window.addEventListener("vek:workspace-changed", () => (reloads += 1));
    expect(screen.queryByText("You have unsaved changes.")).toBeNull();
    fireEvent.change(within(card("How people reach you")).getByLabelText("Phone"), { target: { value: "+256 700 000 111" } });
    save();
    await p.settle();
    expect(s.sent.map((r) => [r.method, r.path])).toEqual([["PATCH", "/businesses/current/contact"]]);
    expect(s.sent[0]!.body).toEqual({ phone: "+256 700 000 111", whatsapp_number: null, whatsapp_opt_in: false, vat_registered: false, vat_number: null, tin: "1000234567", legal_name: null });
    expect(screen.getByRole("status").textContent).toBe("Saved. New invoices and receipts will carry this.");
    expect(screen.queryByText("You have unsaved changes.")).toBeNull();
    expect(reloads).toBeGreaterThan(0);
  }, 30_000);

  it("fills the currency and time zone from the country, warns about the currency, and sends the profile first", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.change(within(card("Where you trade")).getByLabelText("Country"), { target: { value: "KE" } });
    expect((within(card("Where you trade")).getByLabelText("Currency") as HTMLInputElement).value).toBe("KES");
    expect((within(card("Where you trade")).getByLabelText("Time") as HTMLInputElement).value).toBe("Africa/Nairobi");
    expect(screen.getByText(/from UGX to KES\. Everything already recorded keeps the number it has/)).toBeTruthy();
    fireEvent.change(within(card("Name and trade")).getByLabelText("Trading name"), { target: { value: "  Nakato Duka Ltd " } });
    save();
    await p.settle();
    expect(s.sent.map((r) => r.path)).toEqual(["/businesses/current/profile", "/businesses/current/contact"]);
    expect(s.sent[0]!.body).toEqual({ name: "Nakato Duka Ltd", business_type: "retail_shop", country_code: "KE", base_currency: "KES", timezone: "Africa/Nairobi" });
  });

  it("shows the server's refusal, and stops before the contact when the profile is refused", async () => {
    const s = server((r) => (r.path.endsWith("/profile") ? { status: 422, json: { detail: "That currency is not known." } } : undefined));
    const p = await open(s);
    fireEvent.change(within(card("Where you trade")).getByLabelText("Currency"), { target: { value: "x1y" } });
    expect((within(card("Where you trade")).getByLabelText("Currency") as HTMLInputElement).value).toBe("XY");
    save();
    await p.settle();
    expect(s.sent.map((r) => r.path)).toEqual(["/businesses/current/profile"]);
    expect(screen.getByRole("alert").textContent).toBe("That currency is not known.");
    expect(screen.getByText("You have unsaved changes.")).toBeTruthy();
  });

  it("refuses to save offline with the connection text, the changes kept", async () => {
    const s = server(() => "network-error");
    const p = await open(s);
    fireEvent.change(within(card("How people reach you")).getByLabelText("WhatsApp number"), { target: { value: "+256 772 000 111" } });
    save();
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect((within(card("How people reach you")).getByLabelText("WhatsApp number") as HTMLInputElement).value).toBe("+256 772 000 111");
  });

  it("asks for the VAT number only when registered", async () => {
    const s = server();
    const p = await open(s);
    const tax = card("Tax numbers");
    expect(within(tax).queryByLabelText("VAT number")).toBeNull();
    fireEvent.click(within(tax).getByRole("switch", { name: "VAT registered" }));
    fireEvent.change(within(tax).getByLabelText("VAT number"), { target: { value: "VAT-9" } });
    save();
    await p.settle();
    expect(s.sent[0]!.body).toMatchObject({ vat_registered: true, vat_number: "VAT-9" });
  });

  it("uploads a chosen logo as the file of a form, and says when it could not be saved", async () => {
    const s = server();
    const p = await open(s);
    const logo = card("Your logo");
    expect(within(logo).getByText("No logo yet. A square PNG on a white background prints best.")).toBeTruthy();
    const seen: Array<{ url: string; body: FormData }> = [];
    let status = 500;
    vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
      seen.push({ url, body: init.body as FormData });
      return new Response("{}", { status });
    });
    const png = new File([new Uint8Array([0x89, 0x50])], "logo.png", { type: "image/png" });
    fireEvent.change(within(logo).getByLabelText("Logo file"), { target: { files: [png] } });
    fireEvent.click(within(logo).getByRole("button", { name: "Use this logo" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("That logo could not be saved.");
    status = 200;
    fireEvent.click(within(logo).getByRole("button", { name: "Use this logo" }));
    await p.settle();
    expect(seen.map((x) => [x.url, (x.body.get("file") as File).name])).toEqual([
      ["/v1/businesses/current/branding/logo", "logo.png"],
      ["/v1/businesses/current/branding/logo", "logo.png"],
    ]);
    expect(screen.getByRole("status").textContent).toBe("Your logo is on your documents now.");
    expect(within(logo).queryByRole("button", { name: "Use this logo" })).toBeNull();
    const gif = new File(["GIF8"], "logo.gif", { type: "image/gif" });
    fireEvent.change(within(logo).getByLabelText("Logo file"), { target: { files: [gif] } });
    expect(within(logo).queryByRole("button", { name: "Use this logo" })).toBeNull();
  });

  it("lets someone who is not the owner only look", async () => {
    const s = server();
    await open(s, "cashier");
    expect(screen.getByText("Only the owner can change the business details. You can see it here.")).toBeTruthy();
    expect((within(card("How people reach you")).getByLabelText("Phone") as HTMLInputElement).closest("fieldset")!.disabled).toBe(true);
    expect((within(card("Your logo")).getByLabelText("Logo file") as HTMLInputElement).disabled).toBe(true);
  });
});
