// @vitest-environment jsdom
// "Till & counter" over the scripted server: each section's body and notice,
// the owner-only rounding, refusals offline and from the server, the QR limit,
// and a section that could not load.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

vi.setConfig({ testTimeout: 20_000 });

const PLACES = [
  { id: "loc-cash", label: "Cash drawer", currency: "UGX", type: "cash" },
  { id: "loc-momo", label: "MTN Mobile Money", currency: "UGX", type: "mobile_money" },
];
const PRODUCTS = [
  { id: "p1", name: "Cappuccino", category_label: "Hot drinks" },
  { id: "p2", name: "Samosa", category_label: "Food" },
];

interface Setup {
  places?: typeof PLACES;
  fail?: (req: SeenRequest) => Reply | undefined;
  broken?: string;
}

function server(setup: Setup = {}) {
  const sent: SeenRequest[] = [];
  const gets: Record<string, unknown> = {
    "/businesses/current": { id: "b1", name: "Nakato General Store", base_currency: "UGX", money_locations: setup.places ?? PLACES },
    "/pos/workspace": { cash_rounding_minor: 50, currency: "UGX" },
    "/pos/service-mode": { pos_mode: "retail", tables: [] },
    "/pos/modifier-groups": { groups: [{ id: "g1", name: "Size", selection_type: "single", is_required: true, max_select: 1, options: [{ id: "o1", name: "Regular", price_delta_minor: 0, is_default: true }], product_ids: ["p1"] }] },
    "/pos/print-stations": { stations: [] },
    "/pos/payment-methods": { methods: [], available_networks: [{ code: "mtn_momo", label: "MTN Mobile Money" }, { code: "airtel_money", label: "Airtel Money" }] },
    "/products?include_inactive=false": PRODUCTS,
  };
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET") {
      if (req.path === setup.broken) return { status: 503, json: { detail: "The till settings are resting." } };
      return req.path in gets ? { status: 200, json: gets[req.path] } : undefined;
    }
    sent.push(req);
    const refused = setup.fail?.(req);
    if (refused) return refused;
    // the server answers with what it kept, new items given ids
    const body = req.body as Record<string, unknown>;
    const withIds = (list: unknown) => (list as Array<Record<string, unknown>>).map((x, i) => ({ id: `new-${i}`, ...x }));
    if (req.path === "/pos/service-mode") return { status: 200, json: { ...body, tables: withIds(body.tables) } };
    if (req.path === "/pos/print-stations") return { status: 200, json: { stations: withIds(body.stations) } };
    if (req.path === "/pos/payment-methods") return { status: 200, json: { methods: withIds(body.methods), available_networks: [] } };
    return { status: 200, json: body };
  };
  return { serve, sent };
}

const open = (s: ReturnType<typeof server>, role = "owner") => renderPage(() => import("./page"), { path: "/light/settings/till", serve: s.serve, role });
const card = (name: string) => screen.getByRole("region", { name });
const press = (scope: HTMLElement, name: string) => fireEvent.click(within(scope).getByRole("button", { name }));

describe("till & counter", () => {
  it("shows the title, the links and the current rounding, and saves a new step with its words", async () => {
    const s = server();
    const p = await open(s);
    expect(screen.getByRole("heading", { name: "Till & counter" })).toBeTruthy();
    expect(screen.getByText("Cash rounding, restaurant tables, item add-ons, kitchen slips, and merchant payment codes.")).toBeTruthy();
    expect(screen.getAllByRole("link").map((a) => [a.textContent, a.getAttribute("href")])).toEqual(expect.arrayContaining([["Open till", "/light/sell"], ["Till performance", "/light/fleet"]]));
    const rounding = card("Cash rounding");
    expect(within(rounding).getAllByRole("button").map((b) => [b.textContent, b.getAttribute("aria-pressed")])).toEqual([
      ["Exact (no rounding)", "false"], ["Nearest 50", "true"], ["Nearest 100", "false"], ["Nearest 500", "false"], ["Nearest 1,000", "false"],
    ]);
    press(rounding, "Nearest 500");
    await p.settle();
    expect(s.sent.map((r) => [r.method, r.path, r.body])).toEqual([["PUT", "/pos/cash-rounding", { increment_minor: 500 }]]);
    expect(within(rounding).getByRole("status").textContent).toBe("Cash totals now round to the nearest UGX 500.");
    expect(within(rounding).getByRole("button", { name: "Nearest 500" }).getAttribute("aria-pressed")).toBe("true");
    press(rounding, "Exact (no rounding)");
    await p.settle();
    expect(within(rounding).getByRole("status").textContent).toBe("Cash rounding turned off.");
  });

  it("shows the server's refusal of the rounding, and refuses it offline with the connection text", async () => {
    let reply: Reply = { status: 403, json: { detail: "Only the owner can change the cash rounding." } };
    const s = server({ fail: () => reply });
    const p = await open(s);
    const rounding = card("Cash rounding");
    press(rounding, "Nearest 100");
    await p.settle();
    expect(within(rounding).getByRole("alert").textContent).toBe("Only the owner can change the cash rounding.");
    reply = "network-error";
    press(rounding, "Nearest 100");
    await p.settle();
    expect(within(rounding).getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(within(rounding).getByRole("button", { name: "Nearest 50" }).getAttribute("aria-pressed")).toBe("true");
  });

  it("lets someone who is not the owner see the rounding without changing it", async () => {
    const s = server();
    await open(s, "cashier");
    const rounding = card("Cash rounding");
    expect(within(rounding).getByText("Only the owner can change the cash rounding. You can see it here.")).toBeTruthy();
    expect(within(rounding).getAllByRole("button").every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
  });

  it("switches to restaurant mode, adds tables and saves the named ones", async () => {
    const s = server();
    const p = await open(s);
    const floor = card("Counter mode & floor tables");
    expect((within(floor).getByRole("button", { name: "Save floor" }) as HTMLButtonElement).disabled).toBe(true);
    expect(within(floor).queryByRole("button", { name: "+ Add table" })).toBeNull();
    press(floor, "Restaurant / Bar (tables)");
    press(floor, "+ Add table");
    press(floor, "+ Add table");
    const names = within(floor).getAllByPlaceholderText("Table name (e.g. Table 1)") as HTMLInputElement[];
    expect(names.map((n) => n.value)).toEqual(["Table 1", "Table 2"]);
    fireEvent.change(within(floor).getAllByPlaceholderText("Seats")[1]!, { target: { value: "6 seats" } });
    fireEvent.change(within(floor).getAllByPlaceholderText("Area (e.g. Terrace)")[1]!, { target: { value: "Terrace" } });
    fireEvent.change(names[0]!, { target: { value: " " } });
    press(floor, "Save floor");
    await p.settle();
    expect(s.sent[0]!.body).toEqual({ pos_mode: "restaurant", tables: [{ name: "Table 2", area: "Terrace", seats: 6 }] });
    expect(within(floor).getByRole("status").textContent).toBe("Counter mode and floor tables saved.");
    expect((within(floor).getByRole("button", { name: "Save floor" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("edits modifier groups: a new group with Regular, a price read when left, products it applies to", async () => {
    const s = server();
    const p = await open(s);
    const mods = card("Item modifiers & add-ons");
    expect(within(mods).getByText("Options & price adjustment (UGX)")).toBeTruthy();
    press(mods, "+ New modifier group");
    const groups = within(mods).getAllByRole("group");
    const fresh = groups[1]!;
    fireEvent.change(within(fresh).getByPlaceholderText("Group name (e.g. Size or Extras)"), { target: { value: "Extras" } });
    press(fresh, "Pick several");
    press(fresh, "+ Add option");
    const options = within(fresh).getAllByPlaceholderText("Option (e.g. Extra cheese)");
    expect((options[0] as HTMLInputElement).value).toBe("Regular");
    fireEvent.change(options[1]!, { target: { value: "Extra cheese" } });
    const price = within(fresh).getAllByLabelText("Price change")[1] as HTMLInputElement;
    fireEvent.change(price, { target: { value: "-500" } });
    fireEvent.blur(price);
    expect(price.value).toBe("0");
    fireEvent.change(price, { target: { value: "1500" } });
    fireEvent.blur(price);
    press(fresh, "Samosa");
    fireEvent.click(within(fresh).getByRole("switch", { name: "Required before adding to ticket" }));
    press(mods, "Save modifiers");
    await p.settle();
    expect(s.sent[0]!.path).toBe("/pos/modifier-groups");
    expect(s.sent[0]!.body).toEqual({
      groups: [
        { id: "g1", name: "Size", selection_type: "single", is_required: true, max_select: 1, options: [{ id: "o1", name: "Regular", price_delta_minor: 0, is_default: true }], product_ids: ["p1"] },
        {
          name: "Extras", selection_type: "multi", is_required: true, max_select: null,
          options: [{ name: "Regular", price_delta_minor: 0, is_default: true }, { name: "Extra cheese", price_delta_minor: 1500, is_default: false }], product_ids: ["p2"],
        },
      ],
    });
    expect(within(mods).getByRole("status").textContent).toBe("Item modifiers saved.");
  });

  it("routes slips by the products' categories", async () => {
    const s = server({ fail: (r) => (r.path === "/pos/print-stations" && s.sent.length === 1 ? { status: 422, json: { detail: [{ loc: ["body", "stations", 0, "name"], msg: "Too long" }] } } : undefined) });
    const p = await open(s);
    const slips = card("Kitchen & bar slip stations");
    press(slips, "+ Add slip station");
    fireEvent.change(within(slips).getByPlaceholderText("Station name (e.g. Kitchen or Bar)"), { target: { value: "Bar" } });
    expect(within(slips).getAllByRole("button", { pressed: false }).map((b) => b.textContent)).toEqual(["Food", "Hot drinks"]);
    press(slips, "Hot drinks");
    press(slips, "Save stations");
    await p.settle();
    expect(within(slips).getByRole("alert").textContent).toMatch(/Too long/);
    press(slips, "Save stations");
    await p.settle();
    expect(s.sent.map((r) => r.body)).toEqual([{ stations: [{ name: "Bar", categories: ["Hot drinks"] }] }, { stations: [{ name: "Bar", categories: ["Hot drinks"] }] }]);
    expect(within(slips).getByRole("status").textContent).toBe("Kitchen & bar slip stations saved.");
  });

  it("adds a merchant code with its defaults, refuses a QR of 400,001 bytes, and saves one with a small QR", async () => {
    const s = server();
    const p = await open(s);
    const codes = card("Counter merchant codes & QR");
    press(codes, "+ Add merchant code");
    const code = within(codes).getByRole("group");
    expect((within(code).getByLabelText("Network") as HTMLSelectElement).value).toBe("mtn_momo");
    expect((within(code).getByLabelText("Lands in:") as HTMLSelectElement).value).toBe("loc-momo");
    expect((within(code).getByPlaceholderText("Account name shown to customer") as HTMLInputElement).value).toBe("Nakato General Store");

    const big = new File([new Uint8Array(400_001)], "qr.png", { type: "image/png" });
    fireEvent.change(within(code).getByLabelText("Upload QR"), { target: { files: [big] } });
    await p.settle();
    expect(within(codes).getByRole("alert").textContent).toBe("Please choose a QR image under 400KB.");
    expect(within(code).queryByRole("img")).toBeNull();

    const small = new File([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], "qr.png", { type: "image/png" });
    await act(async () => {
      fireEvent.change(within(code).getByLabelText("Upload QR"), { target: { files: [small] } });
      await new Promise((r) => setTimeout(r, 20));
    });
    expect(within(code).getByRole("img", { name: "The QR customers scan" }).getAttribute("src")).toBe("data:image/png;base64,iVBORw==");
    expect(within(code).getByLabelText("Replace QR")).toBeTruthy();

    // a code without its number would send nothing new
    expect((within(codes).getByRole("button", { name: "Save codes" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(within(code).getByPlaceholderText("Merchant code or account number"), { target: { value: "706543" } });
    fireEvent.change(within(code).getByPlaceholderText("Short dial instruction (e.g. Dial *165*3# → Merchant code)"), { target: { value: "Dial *165*3#" } });
    press(codes, "Save codes");
    await p.settle();
    expect(s.sent.map((r) => r.body)).toEqual([{
      methods: [{ network_code: "mtn_momo", account_type: "merchant", identifier: "706543", account_name: "Nakato General Store", label: null, instructions: "Dial *165*3#", money_location_id: "loc-momo", qr_image_data: "data:image/png;base64,iVBORw==", is_active: true }],
    }]);
    expect(within(codes).getByRole("status").textContent).toBe("Counter merchant payment codes saved.");
  });

  it("cannot add a merchant code without money locations", async () => {
    const s = server({ places: [] });
    await open(s);
    expect((within(card("Counter merchant codes & QR")).getByRole("button", { name: "+ Add merchant code" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("shows why a section could not load while the others work", async () => {
    const s = server({ broken: "/pos/modifier-groups" });
    await open(s);
    expect(within(card("Item modifiers & add-ons")).getByRole("alert").textContent).toBe("The till settings are resting.");
    expect(within(card("Cash rounding")).getByRole("button", { name: "Nearest 50" })).toBeTruthy();
  });
});
