import assert from "node:assert/strict";
import { test } from "node:test";

import { CAFE_ID } from "../src/index.js";
import { call, signIn, withServer } from "./helpers.js";

const NOW = new Date("2026-03-18T09:00:00Z");

test("licences and conduct records are listed across each business's staff, with the expiry summary and the open count", () =>
  withServer(
    async (s) => {
      const token = await signIn(s);
      const licences = (await call(s, "GET", "/hr/credentials", { token })).body;
      assert.deepEqual(licences.credentials.map((c: any) => [c.employee_name, c.days_left, c.state]), [["Joseph Okello", 5, "expiring"], ["Grace Nakato", 200, "valid"]]);
      assert.deepEqual(licences.summary, { expired: 0, within_7: 1, within_30: 1, within_60: 1 });
      assert.equal(licences.types[0].label, "Security guard licence");

      const sites = (await call(s, "GET", "/hr/sites", { token })).body.sites;
      const made = await call(s, "POST", "/hr/cases", { token, body: { kind: "incident", title: "Gate left open", employee_id: null, site_id: sites[1].id, occurred_on: "2026-03-17T12:00:00Z", details: null } });
      assert.equal(made.status, 201);
      const open = (await call(s, "GET", "/hr/cases?status=open", { token })).body;
      assert.equal(open.open_count, 2);
      assert.deepEqual(open.cases.map((c: any) => [c.kind_label, c.employee_name, c.site_name]), [["Incident", null, "Nakasero warehouse"], ["Verbal warning", "Joseph Okello", null]]);
      assert.equal((await call(s, "GET", "/hr/cases?status=closed", { token })).body.cases.length, 0);
      assert.equal((await call(s, "GET", "/hr/cases?status=shut", { token })).status, 422);

      await call(s, "POST", "/businesses/active", { token, body: { business_id: CAFE_ID } });
      const cafe = (await call(s, "GET", "/hr/credentials", { token })).body;
      assert.deepEqual([cafe.credentials.length, cafe.summary.expired], [1, 1]);
      assert.deepEqual((await call(s, "GET", "/hr/cases", { token })).body.cases.map((c: any) => c.status), ["closed"]);
      assert.deepEqual((await call(s, "GET", "/hr/sites", { token })).body.sites.map((x: any) => x.name), ["Westlands café"]);
    },
    { seed: { now: () => NOW } },
  ));
