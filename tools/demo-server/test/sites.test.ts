import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

// A Wednesday; Peter Ssali is on sick leave from the day before to the day after.
const NOW = new Date("2026-03-18T09:00:00Z");
const seed = { seed: { now: () => NOW } };

test("sites carry their posts, shifts, people per day, customers and licence types, for both businesses", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shop = (await call(s, "GET", "/hr/sites", { token })).body;
    assert.deepEqual(shop.sites.map((x: any) => [x.name, x.is_active, x.people_per_day]), [
      ["Main shop, Kampala Road", true, 1],
      ["Nakasero warehouse", true, 3],
      ["Bweyogerere store", false, 0],
    ]);
    const warehouse = shop.sites[1];
    assert.deepEqual([warehouse.customer_name, warehouse.supervisor_name, warehouse.latitude], ["Ssekandi Hardware", "Sarah Nakato", null]);
    assert.deepEqual(warehouse.posts[0].shifts.map((x: any) => `${x.label} ${x.start_time}-${x.end_time} x${x.people_required} ${x.weekdays}`), ["Day 06:00-18:00 x2 1234567", "Night 18:00-06:00 x1 1234567"]);
    assert.ok(shop.customers.some((c: any) => c.name === "Ssekandi Hardware"));
    assert.equal(shop.credential_types[0].label, "Security guard licence");

    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const cafe = (await call(s, "GET", "/hr/sites", { token })).body;
    assert.deepEqual(cafe.sites.map((x: any) => [x.name, x.gps_mode, x.people_per_day]), [["Westlands café", "require", 3]]);
  }, seed));

test("a site is checked as a whole: name, radius, a location before requiring it; then closed and reopened", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const body = { latitude: null, longitude: null, radius_m: 150, gps_mode: "record", name: "Bugolobi flats", customer_id: null, address: null, contact_name: null, contact_phone: null, supervisor_employee_id: "emp-kla-001", notes: null };
    const refused = async (over: Record<string, unknown>) => {
      const r = await call(s, "POST", "/hr/sites", { token, body: { ...body, ...over } });
      assert.equal(r.status, 422);
      return r.body.detail[0].msg;
    };
    assert.equal(await refused({ name: "B" }), "Give the site a name of at least 2 characters.");
    assert.equal(await refused({ radius_m: 24 }), "The radius should be between 25 and 5,000 m.");
    assert.equal(await refused({ radius_m: 5001 }), "The radius should be between 25 and 5,000 m.");
    assert.equal(await refused({ gps_mode: "require" }), "Set the site's location before requiring people to be there.");
    assert.equal(await refused({ latitude: 91, longitude: 32 }), "The latitude should be a number within ±90.");
    assert.equal(await refused({ supervisor_employee_id: "emp-nbo-001" }), "The supervisor should be somebody on the staff.");

    const made = await call(s, "POST", "/hr/sites", { token, body: { ...body, gps_mode: "require", latitude: 0.3136, longitude: 32.5811 } });
    assert.equal(made.status, 201);
    assert.deepEqual([made.body.supervisor_name, made.body.radius_m, made.body.posts], ["Sarah Nakato", 150, []]);
    const closed = await call(s, "PATCH", `/hr/sites/${made.body.id}`, { token, body: { is_active: false } });
    assert.equal(closed.body.is_active, false);
    assert.equal((await call(s, "POST", `/hr/sites/${made.body.id}/posts`, { token, body: { name: "Gate", shifts: [] } })).status, 409);
    const edited = await call(s, "PATCH", `/hr/sites/${made.body.id}`, { token, body: { ...body, name: "Bugolobi flats, block C", gps_mode: "off" } });
    assert.deepEqual([edited.body.name, edited.body.gps_mode, edited.body.is_active], ["Bugolobi flats, block C", "off", false]);
  }, seed));

test("posts are saved with their shifts, edited in place by shift id, and closed", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const shifts = [
      { label: "Day", start_time: "06:00", end_time: "18:00", people_required: 1, weekdays: "1234567" },
      { label: "Night", start_time: "18:00", end_time: "06:00", people_required: 1, weekdays: "71" },
    ];
    const bad = await call(s, "POST", "/hr/sites/site-kla-001/posts", { token, body: { name: "Back gate", shifts: [{ ...shifts[0], weekdays: "" }] } });
    assert.deepEqual([bad.status, bad.body.detail[0].loc, bad.body.detail[0].msg], [422, ["body", "shifts", 0, "weekdays"], "Each shift needs at least one weekday."]);
    const made = await call(s, "POST", "/hr/sites/site-kla-001/posts", { token, body: { name: "Back gate", required_credential_type: "firearm_licence", instructions: null, shifts } });
    assert.equal(made.status, 201);
    assert.equal(made.body.shifts[1].weekdays, "17");
    const day = made.body.shifts[0];
    const edited = await call(s, "PATCH", `/hr/posts/${made.body.id}`, { token, body: { name: "Back gate", required_credential_type: null, instructions: "Lock at 22:00.", shifts: [{ ...day, people_required: 2 }] } });
    assert.deepEqual(edited.body.shifts.map((x: any) => [x.id, x.people_required]), [[day.id, 2]]);
    const site = (await call(s, "GET", "/hr/sites", { token })).body.sites[0];
    assert.equal(site.people_per_day, 3);
    await call(s, "PATCH", `/hr/posts/${made.body.id}`, { token, body: { is_active: false } });
    assert.equal((await call(s, "GET", "/hr/sites", { token })).body.sites[0].posts.length, 1);
  }, seed));

test("the cover board counts places filled, flags leave and licences, assigns, takes off and copies forward", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const board = (await call(s, "GET", "/hr/coverage?start=2026-03-18&days=1", { token })).body;
    assert.deepEqual(board.totals, { required: 4, filled: 2, uncovered_slots: 1, short_slots: 1 });
    const slots = board.days[0].sites.flatMap((x: any) => x.posts.flatMap((p: any) => p.slots.map((sl: any) => [p.name, sl.label, sl.state, sl.filled])));
    assert.deepEqual(slots, [["Shop door", "Day", "covered", 1], ["Main gate", "Day", "short", 1], ["Main gate", "Night", "uncovered", 0]]);
    const moses = board.days[0].sites[1].posts[0].slots[0].people[0];
    assert.deepEqual([moses.employee_name, moses.employee_code, moses.attendance, moses.check_in_place, moses.problems], ["Moses Okello", "KD002", "Present", "on_site", []]);
    const peter = board.employees.find((e: any) => e.employee_name === "Peter Ssali");
    assert.deepEqual(peter.away, ["2026-03-18"]);
    assert.deepEqual(board.employees.find((e: any) => e.employee_id === "emp-kla-002").credentials, ["guard_licence"]);
    assert.equal((await call(s, "GET", "/hr/coverage?start=2026-03-18&days=3", { token })).status, 422);
    const week = (await call(s, "GET", "/hr/coverage?start=2026-03-16&days=7&site_id=site-kla-002", { token })).body;
    assert.deepEqual([week.days.length, week.days[0].sites.map((x: any) => x.name)], [7, ["Nakasero warehouse"]]);

    // Sarah has no guard licence and Peter is on leave: nobody is put on
    const all = await call(s, "POST", "/hr/coverage/assign", { token, body: { post_shift_id: "psh-kla-002", day: "2026-03-18", employee_ids: ["emp-kla-001", "emp-kla-004"] } });
    assert.deepEqual(all.body, {
      created: 0,
      refused: [
        { employee_id: "emp-kla-001", reason: "Sarah Nakato has no valid security guard licence" },
        { employee_id: "emp-kla-004", reason: "Peter Ssali is on leave on 2026-03-18" },
      ],
    });
    const door = await call(s, "POST", "/hr/coverage/assign", { token, body: { post_shift_id: "psh-kla-001", day: "2026-03-18", employee_ids: ["emp-kla-005", "emp-kla-003"] } });
    assert.deepEqual([door.status, door.body.created, door.body.refused.map((r: any) => r.reason)], [201, 1, ["Ruth Namubiru is already on it"]]);

    const taken = await call(s, "DELETE", `/hr/coverage/${moses.schedule_id}`, { token });
    assert.equal(taken.status, 204);
    const after = (await call(s, "GET", "/hr/coverage?start=2026-03-18&days=1", { token })).body;
    // the door has two on a place for one: the extra fills nothing
    assert.deepEqual(after.totals, { required: 4, filled: 1, uncovered_slots: 2, short_slots: 0 });

    assert.equal((await call(s, "POST", "/hr/coverage/copy", { token, body: { from_date: "2026-03-18", to_date: "2026-03-18", days: 1, site_id: null } })).status, 422);
    const copied = await call(s, "POST", "/hr/coverage/copy", { token, body: { from_date: "2026-03-18", to_date: "2026-03-19", days: 1, site_id: null } });
    assert.deepEqual(copied.body, { count: 2, refused: [] });
    // Peter's leave runs from the 17th to the 19th: copying a day with him on it onto the 18th leaves him out and names him
    await call(s, "POST", "/hr/coverage/assign", { token, body: { post_shift_id: "psh-kla-001", day: "2026-03-16", employee_ids: ["emp-kla-004"] } });
    const left = await call(s, "POST", "/hr/coverage/copy", { token, body: { from_date: "2026-03-16", to_date: "2026-03-18", days: 1, site_id: "site-kla-001" } });
    assert.deepEqual(left.body, { count: 0, refused: [{ reason: "Peter Ssali is on leave on 2026-03-18" }] });
  }, seed));

test("the café's board has its own sites and people", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
    const board = (await call(s, "GET", "/hr/coverage?start=2026-03-18&days=1", { token })).body;
    assert.deepEqual(board.totals, { required: 3, filled: 2, uncovered_slots: 1, short_slots: 0 });
    assert.ok(board.employees.every((e: any) => e.employee_id.startsWith("emp-nbo-")));
    assert.equal((await call(s, "POST", "/hr/coverage/assign", { token, body: { post_shift_id: "psh-kla-001", day: "2026-03-18", employee_ids: ["emp-nbo-001"] } })).status, 404);
  }, seed));
