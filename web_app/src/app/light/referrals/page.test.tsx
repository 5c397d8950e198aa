// @vitest-environment jsdom
// The referral page over the scripted server: the views by partner state, the
// bodies it sends, and what it refuses or keeps waiting offline.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

const load = () => import("./page");

const SUMMARY = {
  earned_usd_minor: 3850, payable_usd_minor: 1500, held_usd_minor: 125, paid_usd_minor: 3600, minimum_payout_usd_minor: 2000,
  next_payout_date: "2027-01-15", clicks: 120, signups: 4, paying: 3,
};
const LINKS = [
  { id: "l1", label: "Kikuubo WhatsApp", code: "AB12", destination_path: "/pricing?plan=pro", is_active: true, clicks: 40, signups: 2 },
  { id: "l2", label: null, code: "OLD1", destination_path: "/", is_active: false, clicks: 0, signups: 0 },
];
const ACTIVITY = {
  series: [{ date: "2026-03-02", clicks: 3, signups: 1, paying: 0 }, { date: "2026-03-03", clicks: 6, signups: 0, paying: 0 }],
  totals: { clicks: 9, signups: 1, paying: 0 },
  by_link: [{ link_id: "l1", clicks: 9 }],
};
const REFERRALS = [{ id: "r1", business_name: null, status: "pending", attributed_at: "2026-03-01T10:00:00Z", first_paid_at: null, source: "link", earned_usd_minor: 0 }];
const LINES = [
  { id: "c1", created_at: "2026-02-01T10:00:00Z", business_name: "<b>Kato</b>", kind: "earned", note: null, period_months: 12, base_usd_minor: 30000, rate_bps: 1200, amount_usd_minor: 3600, status: "paid", available_at: null },
  { id: "c2", created_at: "2026-02-05T10:00:00Z", business_name: "Jinja Juice", kind: "reversal", note: "Refunded", period_months: 6, base_usd_minor: 15000, rate_bps: 1000, amount_usd_minor: -1500, status: "payable", available_at: null },
];
const PAYOUT = { method: "mobile_money", details: { provider: "MTN", number: "0772 000 111", account_name: "Amina" }, currency: "UGX", tax_identifier: "1000123", verified: false, blockers: ["verification"] };

interface World {
  me: unknown;
  links: unknown[];
  referrals: unknown[];
  lines: unknown[];
}
let world: World;

function serve(req: SeenRequest) {
  const path = req.path;
  if (path === "/affiliate/me") return world.me === "fail" ? { status: 500, json: { detail: "The referral service is down." } } : { status: 200, json: world.me };
  if (path === "/affiliate/summary") return { status: 200, json: SUMMARY };
  if (path === "/affiliate/links" && req.method === "GET") return { status: 200, json: world.links };
  if (path === "/affiliate/links" && req.method === "POST") return { status: 201, json: { ...LINKS[0], id: "l3", code: "NEW1" } };
  if (path.startsWith("/affiliate/links/")) return { status: 200, json: LINKS[0] };
  if (path === "/affiliate/destinations") return { status: 200, json: [{ path: "/", label: "Home page" }, { path: "/pricing?plan=pro", label: "Pro plan" }] };
  if (path.startsWith("/affiliate/activity?days=")) return { status: 200, json: ACTIVITY };
  if (path === "/affiliate/referrals") return { status: 200, json: world.referrals };
  if (path === "/affiliate/commissions") return { status: 200, json: world.lines };
  if (path === "/affiliate/payout" && req.method === "GET") return { status: 200, json: PAYOUT };
  if (path === "/affiliate/payout" && req.method === "PUT") return { status: 200, json: { verified: false } };
  if (path === "/affiliate/apply") {
    world.me = { status: "pending", status_reason: null, display_name: "Ada", agreement_version: "COM-01" };
    return { status: 201, json: world.me };
  }
  return undefined;
}

const approved = { status: "approved", status_reason: null, display_name: "Ada <Shop>", agreement_version: null };
let copied: string[];
let printed: string[];

beforeEach(() => {
  world = { me: approved, links: LINKS, referrals: REFERRALS, lines: LINES };
  copied = [];
  printed = [];
  Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText: async (t: string) => void copied.push(t) } });
  vi.spyOn(window, "open").mockImplementation(() => {
    const w = { document: { open() {}, write: (h: string) => printed.push(h), close() {} }, addEventListener() {}, print() {}, close() {} };
    return w as unknown as Window;
  });
});
afterEach(() => vi.restoreAllMocks());

const open = () => renderPage(load, { path: "/light/referrals", serve });
const card = (name: string) => within(screen.getByRole("region", { name }));

describe("partner states", () => {
  it("someone who has not applied sees the calculator and applies once the agreement is ticked", async () => {
    world.me = null;
    const t = await open();
    expect(screen.getByText("Earn from every business you bring")).toBeTruthy();
    expect(card("What could you earn?").getByText("USD 31.25")).toBeTruthy();
    expect(t.asked("/affiliate/summary")).toHaveLength(0);
    const send = screen.getByRole("button", { name: "Apply to become a partner" }) as HTMLButtonElement;
    expect(send.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Your name or business name"), { target: { value: " Ada " } });
    fireEvent.change(screen.getByLabelText("Email"), { target: { value: "ada@example.com" } });
    fireEvent.click(screen.getByRole("checkbox"));
    expect(send.disabled).toBe(false);
    fireEvent.click(send);
    await t.settle();
    expect(t.asked("/affiliate/apply")[0]!.body).toEqual({
      display_name: "Ada", contact_email: "ada@example.com", contact_phone: null, country_code: "UG", promotion_plan: null, accepted_agreement: true,
    });
    expect(screen.getByText("We are reviewing your application")).toBeTruthy();
    expect(screen.getByRole("region", { name: "How you get paid" })).toBeTruthy();
    expect(t.asked("/affiliate/links")).toHaveLength(0);
  });

  it.each([
    ["rejected", "Your application was not approved"],
    ["suspended", "Your partner account is paused"],
  ])("a %s partner reads why and whom to ask", async (status, title) => {
    world.me = { status, status_reason: "Self-referrals found.", display_name: "Ada" };
    await open();
    expect(screen.getByText(title)).toBeTruthy();
    expect(screen.getByText("Self-referrals found.")).toBeTruthy();
    expect(screen.getByText("If you think this is a mistake, contact support and quote your email.")).toBeTruthy();
    expect(screen.getByText(status)).toBeTruthy();
  });

  it("a failed load of the partner record shows the load error for the referral account", async () => {
    world.me = "fail";
    await open();
    expect(screen.getByRole("alert").textContent).toContain("The referral service is down.");
    expect(screen.getByRole("button", { name: "Try loading your referral account again" })).toBeTruthy();
  });
});

describe("the partner view", () => {
  it("shows the money, the link with its ref key, the figures and the statement", async () => {
    const t = await open();
    expect(screen.getByText("Active partner")).toBeTruthy();
    expect(screen.getByText("USD 5 more to reach the USD 20 minimum · Next payout 15 Jan 2027")).toBeTruthy();
    expect((screen.getByRole("meter") as HTMLElement).getAttribute("aria-valuenow")).toBe("75");
    expect((screen.getByLabelText("Referral link") as HTMLInputElement).value).toBe("https://corvessa.com/pricing?plan=pro&ref=AB12");
    expect(t.asked("/affiliate/activity?days=30")).toHaveLength(1);
    expect(card("What your sharing is doing").getByText("11% of clicks · 4 all time")).toBeTruthy();
    const links = card("Your links");
    expect(links.getByText("Unnamed")).toBeTruthy();
    expect(links.getByText("Paused")).toBeTruthy();
    expect(links.getByText("+9 recent")).toBeTruthy();
    expect(links.getByText("5%")).toBeTruthy();
    expect(card("Businesses you referred").getByText("A business that signed up")).toBeTruthy();
    const statement = card("Your statement");
    expect(statement.getByText("-USD 15").className).toContain("vek-rf-negative");
    expect(statement.getByText("reversal · Refunded")).toBeTruthy();

    fireEvent.click(screen.getByRole("tab", { name: "7 days" }));
    await t.settle();
    expect(t.asked("/affiliate/activity?days=7")).toHaveLength(1);
  });

  it("copies the link with its notice, which goes after five seconds", async () => {
    await open();
    vi.useFakeTimers();
    try {
      await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Copy link" })));
      expect(copied).toEqual(["https://corvessa.com/pricing?plan=pro&ref=AB12"]);
      expect(screen.getByRole("status").textContent).toBe("Link copied.");
      act(() => void vi.advanceTimersByTime(4_999));
      expect(screen.queryByText("Link copied.")).toBeTruthy();
      act(() => void vi.advanceTimersByTime(1));
      expect(screen.queryByText("Link copied.")).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it("a copy that neither the clipboard nor the old way made reads as a failure, never as copied", async () => {
    await open();
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText: () => Promise.reject(new Error("denied")) } });
    const exec = vi.fn(() => false);
    Object.defineProperty(document, "execCommand", { configurable: true, value: exec });
    try {
      await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Copy link" })));
      expect(exec).toHaveBeenCalledWith("copy");
      expect(screen.queryByText("Link copied.")).toBeNull();
      expect(screen.getByRole("alert").textContent).toBe("That did not work.");
    } finally {
      Reflect.deleteProperty(document, "execCommand");
    }
  });

  it("prints the statement into one window, every server text escaped", async () => {
    await open();
    fireEvent.click(screen.getByRole("button", { name: "Statement" }));
    expect(window.open).toHaveBeenCalledWith("", "_blank", "width=900,height=1000");
    const html = printed.join("");
    expect(html).toContain("Referral commission statement");
    expect(html).toContain("Ada &lt;Shop&gt;");
    expect(html).toContain("&lt;b&gt;Kato&lt;/b&gt;");
    expect(html).not.toContain("<b>Kato");
  });

  it("prints the poster of the shared link with the code and address escaped", async () => {
    world.links = [{ ...LINKS[0], code: "<i>X</i>" }];
    await open();
    fireEvent.click(screen.getByRole("button", { name: "Print a poster" }));
    const html = printed.join("");
    expect(html).toContain("Scan to start free");
    expect(html).toContain("&lt;i&gt;X&lt;/i&gt;");
    expect(html).toContain("https://corvessa.com/pricing?plan=pro&amp;ref=%3Ci%3EX%3C%2Fi%3E");
    expect(html).not.toContain("<i>X");
  });

  it("a blocked print window says so", async () => {
    vi.mocked(window.open).mockReturnValue(null);
    await open();
    fireEvent.click(screen.getByRole("button", { name: "Statement" }));
    expect(screen.getByRole("alert").textContent).toBe("Your browser blocked the print window — allow pop-ups for this site and try again.");
  });

  it("without links, referrals or commission the empty texts show and Statement is off", async () => {
    world.links = [];
    world.referrals = [];
    world.lines = [];
    await open();
    expect(screen.getByText("You have no active link. Turn one on under Your links.")).toBeTruthy();
    expect(screen.getByText("No signups yet. Share your link — a referral appears here the moment someone signs up with it.")).toBeTruthy();
    expect(screen.getByText("Nothing earned yet. Commission appears here when a business you referred makes its first payment.")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Statement" }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("writes", () => {
  it("payout with empty detail fields sends only the currency and the typed TIN", async () => {
    const t = await open();
    const payout = card("How you get paid");
    expect(payout.getByText("Mobile money · MTN 0772 000 111 · Amina · paid in UGX")).toBeTruthy();
    fireEvent.click(payout.getByRole("button", { name: "Change" }));
    expect((payout.getByLabelText("Mobile money number") as HTMLInputElement).placeholder).toBe("0772 000 111");
    expect(payout.getByText("(on file 1000123)")).toBeTruthy();
    fireEvent.change(payout.getByLabelText("Paid in"), { target: { value: "KES" } });
    fireEvent.change(payout.getByPlaceholderText("Tax identification number"), { target: { value: " 1000999 " } });
    fireEvent.click(payout.getByRole("button", { name: "Save payout details" }));
    await t.settle();
    const put = t.asked("/affiliate/payout").filter((r) => r.method === "PUT");
    expect(put.map((r) => r.body)).toEqual([{ currency: "KES", tax_identifier: "1000999" }]);
    expect(screen.getByRole("status").textContent).toBe("Saved. We will call you to confirm these details before the next payout.");
  });

  it("renames a link in place and makes a new one", async () => {
    const t = await open();
    const links = card("Your links");
    fireEvent.click(links.getByRole("button", { name: "Kikuubo WhatsApp" }));
    fireEvent.change(links.getByLabelText("Link name"), { target: { value: " Stall flyer " } });
    fireEvent.click(links.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(t.asked("/affiliate/links/l1").map((r) => [r.method, r.body])).toEqual([["PATCH", { label: "Stall flyer" }]]);
    expect(screen.getByRole("status").textContent).toBe("Link renamed.");

    fireEvent.change(links.getByLabelText("New link name"), { target: { value: "  Market day  " } });
    fireEvent.change(links.getByLabelText("Opens"), { target: { value: "/pricing?plan=pro" } });
    fireEvent.click(links.getByRole("button", { name: "Create link" }));
    await t.settle();
    expect(t.asked("/affiliate/links").filter((r) => r.method === "POST").map((r) => r.body)).toEqual([{ label: "Market day", destination_path: "/pricing?plan=pro" }]);
    expect(screen.getByRole("status").textContent).toBe("New link ready to share.");
  });

  it("offline, a new link is refused and a pause waits on this computer", async () => {
    const t = await open();
    t.page.online.value = false;
    const links = card("Your links");
    fireEvent.change(links.getByLabelText("New link name"), { target: { value: "Flyer" } });
    fireEvent.click(links.getByRole("button", { name: "Create link" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");

    fireEvent.click(links.getByRole("button", { name: "Pause" }));
    await t.settle();
    expect(links.getByText("Waiting on this computer")).toBeTruthy();
    expect(t.page.server.writes()).toHaveLength(0);
  });

  it("offline, the application is refused with the connection text", async () => {
    world.me = null;
    const t = await open();
    t.page.online.value = false;
    fireEvent.change(screen.getByLabelText("Email"), { target: { value: "ada@example.com" } });
    fireEvent.change(screen.getByLabelText("Your name or business name"), { target: { value: "Ada" } });
    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.click(screen.getByRole("button", { name: "Apply to become a partner" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.page.server.writes()).toHaveLength(0);
  });
});
