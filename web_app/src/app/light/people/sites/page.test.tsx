// @vitest-environment jsdom
// The sites page over the scripted server: each site's lines and posts, closed
// sites on request, adding a site (its location pasted from a map link), the
// rule that a required location must exist, the post form's shifts, closing a
// post, the empty page and a save refused offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

let sites: unknown[] = [];
const warehouse = {
  id: "s1", name: "Nakasero warehouse", is_active: true, customer_id: "c1", customer_name: "Ssekandi Hardware", address: "Plot 14", contact_name: "Robert",
  contact_phone: "+256 782", supervisor_employee_id: "e1", supervisor_name: "Sarah Nakato", notes: null, latitude: 0.3136, longitude: 32.5811, radius_m: 150,
  gps_mode: "require", people_per_day: 3,
  posts: [
    {
      id: "p1", name: "Main gate", required_credential_type: "guard_licence", instructions: "Log cars",
      shifts: [
        { id: "x1", label: "Day", start_time: "06:00", end_time: "18:00", people_required: 2, weekdays: "1234567" },
        { id: "x2", label: "Night", start_time: "18:00", end_time: "06:00", people_required: 1, weekdays: "12345" },
      ],
    },
  ],
};
const closed = { ...warehouse, id: "s2", name: "Bweyogerere store", is_active: false, customer_name: null, address: null, contact_phone: null, supervisor_name: null, latitude: null, longitude: null, people_per_day: 0, posts: [] };

function serve(req: SeenRequest) {
  if (req.path === "/hr/sites" && req.method === "GET") {
    return {
      status: 200,
      json: { sites, customers: [{ id: "c1", name: "Ssekandi Hardware" }], credential_types: [{ value: "guard_licence", label: "Security guard licence" }] },
    };
  }
  if (req.path === "/hr/sites" && req.method === "POST") return { status: 201, json: { id: "s9", ...(req.body as object), posts: [] } };
  if (/^\/hr\/sites\/[^/]+$/.test(req.path)) return { status: 200, json: { id: "s1" } };
  if (/^\/hr\/sites\/[^/]+\/posts$/.test(req.path)) return { status: 201, json: { id: "p9" } };
  if (/^\/hr\/posts\//.test(req.path)) return { status: 200, json: { id: "p1" } };
  if (req.path === "/hr/directory") {
    return { status: 200, json: { employees: [{ employee_id: "e1", employee_name: "Sarah Nakato", employee_code: "KD001", is_active: true }, { employee_id: "e2", employee_name: "Moses Okello", employee_code: null, role_title: "Guard", is_active: true }] } };
  }
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);
beforeEach(() => {
  sites = [warehouse, closed];
});
afterEach(() => vi.unstubAllGlobals());

const open = () => renderPage(() => import("./page"), { path: "/light/people/sites", serve });
const card = (name: string) => screen.getByRole("listitem", { name });
const dialog = () => within(screen.getByRole("dialog"));

describe("sites and posts", () => {
  it("shows each site's details, location rule and posts, and the closed ones on request", async () => {
    await open();
    expect(screen.getByText("1 sites · 3 people needed across a day's shifts")).toBeTruthy();
    const c = within(card("Nakasero warehouse"));
    expect(c.getByText("Ssekandi Hardware · Plot 14 · Supervisor Sarah Nakato · +256 782")).toBeTruthy();
    expect(c.getByText("Location set · within 150 m · must be at the site")).toBeTruthy();
    expect(c.getByText("Needs security guard licence")).toBeTruthy();
    expect(c.getByText("Day 06:00–18:00 × 2 · Night 18:00–06:00 × 1 (Mon–Fri)")).toBeTruthy();
    expect(c.getByRole("link", { name: "Cover" }).getAttribute("href")).toBe("/light/people/cover?site=s1");
    expect(screen.queryByRole("listitem", { name: "Bweyogerere store" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Show closed sites" }));
    const b = within(card("Bweyogerere store"));
    expect(b.getByText("No details yet")).toBeTruthy();
    expect(b.getByText("No location yet — clock-ins here are not checked")).toBeTruthy();
    expect(b.getByText("No posts yet.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Hide closed sites" })).toBeTruthy();
  });

  it("adds a site with a pasted map link, and holds a required location until one is set", async () => {
    const t = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "New site" })[0]!);
    await t.settle();
    const d = dialog();
    expect(screen.getByRole("dialog").textContent).toContain("New site");
    const save = d.getByRole("button", { name: "Save site" }) as HTMLButtonElement;
    fireEvent.change(d.getByPlaceholderText("Nakawa warehouse"), { target: { value: "Bugolobi flats" } });
    expect(save.disabled).toBe(false);
    expect(d.getByRole("status", { name: "Location" }).textContent).toBe("Tap the map where the site is.");
    fireEvent.click(d.getByLabelText(/Must be at the site/));
    expect(d.getByText(/Indoors and in basements/)).toBeTruthy();
    expect(save.disabled).toBe(true);
    fireEvent.click(d.getByLabelText(/Record the location/));
    expect(save.disabled).toBe(false);
    fireEvent.click(d.getByLabelText(/Must be at the site/));
    const paste = d.getByLabelText("Or paste coordinates or a Google Maps link");
    fireEvent.change(paste, { target: { value: "no numbers here" } });
    fireEvent.click(d.getByRole("button", { name: "Use it" }));
    expect(d.getByRole("status", { name: "Location" }).textContent).toBe("No coordinates found in that.");
    fireEvent.change(paste, { target: { value: "https://www.google.com/maps/@0.3136,32.5811,17z" } });
    fireEvent.click(d.getByRole("button", { name: "Use it" }));
    expect(d.getByRole("status", { name: "Location" }).textContent).toBe("0.3136, 32.5811 · tap the map to move it");
    expect(save.disabled).toBe(false);
    fireEvent.change(d.getByDisplayValue("150"), { target: { value: "20" } });
    expect(save.disabled).toBe(true);
    fireEvent.change(d.getByDisplayValue("20"), { target: { value: "200" } });
    fireEvent.click(d.getByRole("button", { name: /Sarah Nakato/ }));
    fireEvent.change(d.getByRole("combobox", { name: "Client (customer)" }), { target: { value: "c1" } });
    fireEvent.click(save);
    await t.settle();
    expect(t.asked("/hr/sites").find((r) => r.method === "POST")?.body).toEqual({
      latitude: 0.3136, longitude: 32.5811, radius_m: 200, gps_mode: "require", name: "Bugolobi flats", customer_id: "c1", address: "", contact_name: "",
      contact_phone: null, supervisor_employee_id: "e1", notes: null,
    });
    expect(screen.getByRole("status").textContent).toBe("Bugolobi flats added. Now add its posts.");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("edits a site and closes it", async () => {
    const t = await open();
    fireEvent.click(within(card("Nakasero warehouse")).getByRole("button", { name: "Edit" }));
    await t.settle();
    expect(screen.getByRole("dialog").textContent).toContain("Edit Nakasero warehouse");
    fireEvent.click(dialog().getByRole("button", { name: "Clear the location" }));
    expect((dialog().getByRole("button", { name: "Save site" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(dialog().getByRole("button", { name: "Close this site" }));
    await t.settle();
    expect(t.asked("/hr/sites/s1")[0]?.body).toEqual({ is_active: false });
    expect(screen.getByRole("status").textContent).toBe("Site saved.");
  });

  it("adds a post with the day and night shifts, one more shift and fewer weekdays", async () => {
    const t = await open();
    fireEvent.click(within(card("Nakasero warehouse")).getByRole("button", { name: "Add post" }));
    const d = dialog();
    const save = d.getByRole("button", { name: "Save post" }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.change(d.getByPlaceholderText("Main gate"), { target: { value: "Back gate" } });
    expect(save.disabled).toBe(false);
    fireEvent.change(d.getByRole("combobox", { name: "Only people holding" }), { target: { value: "guard_licence" } });
    expect(d.getByRole("option", { name: "A valid security guard licence" })).toBeTruthy();
    fireEvent.click(d.getByRole("button", { name: "Add a shift" }));
    expect((d.getByLabelText("Shift 3") as HTMLInputElement).value).toBe("Shift");
    fireEvent.change(d.getByLabelText("From 3"), { target: { value: "7:00" } });
    fireEvent.change(d.getByLabelText("People 3"), { target: { value: "12345" } });
    expect((d.getByLabelText("People 3") as HTMLInputElement).value).toBe("123");
    fireEvent.change(d.getByLabelText("People 3"), { target: { value: "" } });
    expect(save.disabled).toBe(true);
    fireEvent.change(d.getByLabelText("People 3"), { target: { value: "2" } });
    fireEvent.click(d.getByRole("button", { name: "Sat 3" }));
    fireEvent.click(d.getByRole("button", { name: "Sun 3" }));
    fireEvent.click(within(d.getByLabelText("Shift 2").closest("li")!).getByRole("button", { name: "Remove" }));
    fireEvent.click(save);
    await t.settle();
    expect(t.asked("/hr/sites/s1/posts")[0]?.body).toEqual({
      name: "Back gate", required_credential_type: "guard_licence", instructions: null,
      shifts: [
        { label: "Day", start_time: "06:00", end_time: "18:00", people_required: 1, weekdays: "1234567" },
        { label: "Shift", start_time: "07:00", end_time: "17:00", people_required: 2, weekdays: "12345" },
      ],
    });
    expect(screen.getByRole("status").textContent).toBe("Back gate saved.");
  });

  it("edits a post's shifts by id and closes a post", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "Edit Main gate" }));
    fireEvent.change(dialog().getByLabelText("People 1"), { target: { value: "3" } });
    fireEvent.click(dialog().getByRole("button", { name: "Save post" }));
    await t.settle();
    const sent = t.asked("/hr/posts/p1")[0]?.body as { shifts: Array<{ id: string; people_required: number }> };
    expect(sent.shifts.map((s) => [s.id, s.people_required])).toEqual([["x1", 3], ["x2", 1]]);
    fireEvent.click(screen.getByRole("button", { name: "Edit Main gate" }));
    fireEvent.click(dialog().getByRole("button", { name: "Close this post" }));
    await t.settle();
    expect(t.asked("/hr/posts/p1")[1]?.body).toEqual({ is_active: false });
    expect(screen.getByRole("status").textContent).toBe("Post closed. Past cover keeps its record.");
  });

  it("searches places, picks one with the keys and fills an empty address", async () => {
    const geo = vi.fn(async (url: string) => {
      void url;
      return new Response(JSON.stringify({ features: [{ properties: { name: "Acacia Mall", street: "Cooper Road", city: "Kampala", country: "Uganda", osm_type: "W", osm_id: 1 }, geometry: { coordinates: [32.58, 0.33] } }, { properties: { name: "Acacia Place", osm_type: "N", osm_id: 2 }, geometry: { coordinates: [32.5, 0.3] } }] }));
    });
    vi.stubGlobal("fetch", geo);
    const t = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "New site" })[0]!);
    await t.settle();
    const search = dialog().getByRole("combobox", { name: /Search a place/ });
    fireEvent.change(search, { target: { value: "Aca" } });
    await vi.waitFor(() => expect(within(dialog().getByRole("listbox", { name: "Places" })).getAllByRole("option")).toHaveLength(2), { timeout: 2000 });
    expect(String(geo.mock.calls[0]![0])).toMatch(/\/api\/\?q=Aca&limit=7&lang=en&lat=0\.3476&lon=32\.5825&zoom=12$/);
    fireEvent.keyDown(search, { key: "ArrowDown" });
    fireEvent.keyDown(search, { key: "ArrowUp" });
    fireEvent.keyDown(search, { key: "Enter" });
    expect(dialog().getByRole("status", { name: "Location" }).textContent).toBe("Acacia Mall, Cooper Road, Kampala, Uganda — tap the map to fine-tune the exact gate.");
    expect((dialog().getByRole("textbox", { name: "Address" }) as HTMLInputElement).value).toBe("Acacia Mall, Cooper Road, Kampala, Uganda");

    geo.mockImplementation(async () => new Response(JSON.stringify({ features: [] })));
    fireEvent.click(dialog().getByLabelText(/Only this map area/));
    fireEvent.change(search, { target: { value: "Nowhere" } });
    await vi.waitFor(() => expect(dialog().getByText("Nothing in this map area. Zoom out, or untick “Only this map area”.")).toBeTruthy(), { timeout: 2000 });
    expect(String(geo.mock.calls.at(-1)![0])).toContain("&bbox=");
    geo.mockImplementation(async () => Promise.reject(new TypeError("Failed to fetch")));
    fireEvent.change(search, { target: { value: "Nowhere else" } });
    await vi.waitFor(() => expect(dialog().getByText("Search is not reachable right now. Tap the map instead.")).toBeTruthy(), { timeout: 2000 });
  });

  it("says when the device cannot give a location, or refuses it", async () => {
    const t = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "New site" })[0]!);
    await t.settle();
    vi.stubGlobal("navigator", { ...navigator, geolocation: undefined });
    fireEvent.click(dialog().getByRole("button", { name: "Use where I am now" }));
    expect(dialog().getByRole("status", { name: "Location" }).textContent).toBe("This browser cannot give a location. Tap the map instead.");
    const asked: PositionOptions[] = [];
    vi.stubGlobal("navigator", {
      ...navigator,
      geolocation: { getCurrentPosition: (_ok: PositionCallback, fail: PositionErrorCallback, o: PositionOptions) => (asked.push(o), fail({ code: 1 } as GeolocationPositionError)) },
    });
    fireEvent.click(dialog().getByRole("button", { name: "Use where I am now" }));
    expect(asked[0]).toEqual({ enableHighAccuracy: true, timeout: 15_000, maximumAge: 0 });
    expect(dialog().getByRole("status", { name: "Location" }).textContent).toBe("Location is blocked for this site. Allow it in the browser, or tap the map.");
    vi.stubGlobal("navigator", {
      ...navigator,
      geolocation: { getCurrentPosition: (ok: PositionCallback) => ok({ coords: { latitude: 0.31, longitude: 32.58, accuracy: 23.6 } } as GeolocationPosition) },
    });
    fireEvent.click(dialog().getByRole("button", { name: "Use where I am now" }));
    expect(dialog().getByRole("status", { name: "Location" }).textContent).toBe("Set to where you are, accurate to about 24 m.");
  });

  it("offers a first site on an empty page, and refuses a save offline", async () => {
    sites = [];
    const t = await open();
    expect(screen.getByText("No sites yet")).toBeTruthy();
    expect(screen.getByText("The places your people work, and how many each post needs.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Show closed sites" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Add a site" }));
    await t.settle();
    t.page.online.value = false;
    fireEvent.change(dialog().getByPlaceholderText("Nakawa warehouse"), { target: { value: "Bugolobi flats" } });
    fireEvent.click(dialog().getByRole("button", { name: "Save site" }));
    await t.settle();
    expect(dialog().getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.page.server.seen.some((r) => r.method === "POST")).toBe(false);
  });
});
