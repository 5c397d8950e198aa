import { describe, expect, it } from "vitest";
import { pastedPoint, readPlaces, searchUrl, statusLine } from "./location-logic";
import { headline, locationRule, postBody, postForm, postReady, shiftText, siteBody, siteForm, siteLine, siteReady, type Site } from "./sites-logic";

const site = (over: Partial<Site> = {}): Site => ({
  id: "s1", name: "Nakasero warehouse", is_active: true, customer_id: null, customer_name: null, address: null, contact_name: null, contact_phone: null,
  supervisor_employee_id: null, supervisor_name: null, notes: null, latitude: null, longitude: null, radius_m: 150, gps_mode: "record", people_per_day: 0, posts: [], ...over,
});

describe("site lines", () => {
  it("counts active sites and their people, and says what a site holds", () => {
    expect(headline([site({ people_per_day: 3 }), site({ people_per_day: 2 }), site({ is_active: false, people_per_day: 9 })])).toBe("2 sites · 5 people needed across a day's shifts");
    expect(headline([site({ is_active: false })])).toBe("The places your people work, and how many each post needs.");
    expect(siteLine(site({ customer_name: "Ssekandi Hardware", address: "Plot 14", supervisor_name: "Sarah Nakato", contact_phone: "+256 782" }))).toBe(
      "Ssekandi Hardware · Plot 14 · Supervisor Sarah Nakato · +256 782",
    );
    expect(siteLine(site())).toBe("No details yet");
  });

  it.each([
    [{}, "No location yet — clock-ins here are not checked"],
    [{ latitude: 0.3, longitude: 32.5, gps_mode: "off" as const }, "Location set · not checked"],
    [{ latitude: 0.3, longitude: 32.5, gps_mode: "require" as const, radius_m: 80 }, "Location set · within 80 m · must be at the site"],
    [{ latitude: 0.3, longitude: 32.5 }, "Location set · within 150 m · away is flagged"],
  ])("location rule %o", (over, text) => expect(locationRule(site(over))).toBe(text));

  it("writes a shift with its weekdays only when not every day", () => {
    expect(shiftText({ label: "Day", start_time: "06:00", end_time: "18:00", people_required: 2, weekdays: "1234567" })).toBe("Day 06:00–18:00 × 2");
    expect(shiftText({ label: "Night", start_time: "18:00", end_time: "06:00", people_required: 1, weekdays: "12345" })).toBe("Night 18:00–06:00 × 1 (Mon–Fri)");
  });
});

describe("the site form", () => {
  it("starts a new site at 150 m, recording, and refuses a short name, a radius out of bounds and a required rule without a location", () => {
    const f = { ...siteForm(null), name: "Bugolobi flats" };
    expect([f.radiusText, f.mode]).toEqual(["150", "record"]);
    expect(siteReady(f)).toBe(true);
    expect(siteReady({ ...f, name: " B " })).toBe(false);
    for (const [r, ok] of [["24", false], ["25", true], ["5000", true], ["5001", false], ["", false]] as const) expect(siteReady({ ...f, radiusText: r })).toBe(ok);
    expect(siteReady({ ...f, mode: "require" })).toBe(false);
    expect(siteReady({ ...f, mode: "record" })).toBe(true);
    expect(siteReady({ ...f, mode: "require", latitude: 0.31, longitude: 32.58 })).toBe(true);
  });

  it("sends the phone and notes as null when empty", () => {
    expect(siteBody({ ...siteForm(null), name: " Bugolobi ", customerId: "c1", address: "Plot 3" })).toEqual({
      latitude: null, longitude: null, radius_m: 150, gps_mode: "record", name: "Bugolobi", customer_id: "c1", address: "Plot 3", contact_name: "",
      contact_phone: null, supervisor_employee_id: null, notes: null,
    });
  });
});

describe("the post form", () => {
  it("starts a new post with a day and a night shift and pads times when sent", () => {
    const f = { ...postForm("s1", null), name: "Main gate" };
    expect(f.shifts.map((r) => [r.label, r.start, r.end, r.peopleText, r.weekdays])).toEqual([["Day", "06:00", "18:00", "1", "1234567"], ["Night", "18:00", "06:00", "1", "1234567"]]);
    const day = { ...f.shifts[0]!, start: "6:00" };
    expect(postBody({ ...f, shifts: [day] })).toEqual({
      name: "Main gate", required_credential_type: null, instructions: null,
      shifts: [{ label: "Day", start_time: "06:00", end_time: "18:00", people_required: 1, weekdays: "1234567" }],
    });
  });

  it.each([
    ["a one-letter name", { name: "G" }, null, false],
    ["a shift without a label", {}, { label: " " }, false],
    ["a time that is not H:MM", {}, { start: "6" }, false],
    ["an hour past 23", {}, { end: "24:00" }, false],
    ["nobody needed", {}, { peopleText: "0" }, false],
    ["no weekday", {}, { weekdays: "" }, false],
    ["H:MM", {}, { start: "7:30" }, true],
  ])("%s", (_, over, shift, ok) => {
    const f = { ...postForm("s1", null), name: "Main gate", ...over };
    expect(postReady(shift ? { ...f, shifts: [{ ...f.shifts[0]!, ...shift }] } : f)).toBe(ok);
  });

  it("sends the id of a shift it already had", () => {
    const f = postForm("s1", { id: "p1", name: "Gate", required_credential_type: "guard_licence", instructions: "Log cars", shifts: [{ id: "x1", label: "Day", start_time: "06:00", end_time: "18:00", people_required: 2, weekdays: "67" }] });
    expect(postBody(f).shifts[0]).toEqual({ id: "x1", label: "Day", start_time: "06:00", end_time: "18:00", people_required: 2, weekdays: "67" });
    expect(postBody(f).required_credential_type).toBe("guard_licence");
  });
});

describe("the location picker", () => {
  it.each([
    ["https://www.google.com/maps/place/Kampala/@0.3136,32.5811,17z/data=x", { lat: 0.3136, lng: 32.5811 }],
    ["https://maps.google.com/?q=0.3476,32.5825", { lat: 0.3476, lng: 32.5825 }],
    ["https://maps.google.com/?q=-1.2676%2C36.8108", { lat: -1.2676, lng: 36.8108 }],
    ["0.3136, 32.5811", { lat: 0.3136, lng: 32.5811 }],
    ["-1.2676 36.8108", { lat: -1.2676, lng: 36.8108 }],
    ["95.1, 32.5", null],
    ["12, 40", null],
    ["Kampala Road", null],
  ])("reads %s", (text, point) => expect(pastedPoint(text)).toEqual(point));

  it("asks the place search round the map centre, with the area only when ticked", () => {
    const view = { lat: 0.3476, lng: 32.5825, zoom: 8.6, bounds: [32.1234567, 0.1, 33, 0.5] as const };
    expect(searchUrl("https://geo.example/", "Acacia Mall", view, false)).toBe("https://geo.example/api/?q=Acacia+Mall&limit=7&lang=en&lat=0.3476&lon=32.5825&zoom=10");
    expect(searchUrl("https://geo.example", "Acacia", { ...view, zoom: 15 }, true)).toContain("&zoom=15&bbox=32.12346%2C0.10000%2C33.00000%2C0.50000");
  });

  it("names each place once, from its name or its street", () => {
    const f = (p: Record<string, unknown>, c = [32.58, 0.33]) => ({ properties: p, geometry: { coordinates: c } });
    const places = readPlaces({
      features: [
        f({ name: "Acacia Mall", street: "Cooper Road", district: "Kisementi", city: "Kampala", country: "Uganda", osm_type: "W", osm_id: 12, osm_key: "shop_centre" }),
        f({ name: "Acacia Mall", osm_type: "W", osm_id: 12 }),
        f({ housenumber: "14", street: "Nakasero Road", locality: "Nakasero", county: "Kampala", country: "Kampala" }, [32.57, 0.32]),
        f({ country: "Uganda" }, [32.1, 0.1]),
      ],
    });
    expect(places.map((p) => [p.name, p.area, p.kind, p.lat, p.lng])).toEqual([
      ["Acacia Mall", "Cooper Road, Kisementi, Kampala, Uganda", "shop centre", 0.33, 32.58],
      ["14 Nakasero Road", "Nakasero, Kampala", "", 0.32, 32.57],
      ["Unnamed place", "Uganda", "", 0.1, 32.1],
    ]);
  });

  it("shows the message, else the point, else asks for a tap", () => {
    expect(statusLine("Finding you…", { lat: 1, lng: 2 })).toBe("Finding you…");
    expect(statusLine(null, { lat: 0.3136, lng: 32.5811 })).toBe("0.3136, 32.5811 · tap the map to move it");
    expect(statusLine(null, null)).toBe("Tap the map where the site is.");
  });
});
