import { describe, expect, it } from "vitest";
import { casesPath, emptyTitle, headingDetail, readCases, shownCases } from "./cases-logic";

const { cases } = readCases({
  cases: [
    { id: "1", kind: "verbal_warning", title: "Late for the night shift", employee_name: "Moses Okello", site_name: null, status: "open" },
    { id: "2", kind: "incident", title: "Gate left open", employee_name: null, site_name: "Nakasero warehouse", status: "open" },
    { id: "3", kind: "commendation", title: "Ran the café alone", employee_name: "Sarah Nakato", site_name: null, status: "closed" },
  ],
});

describe("discipline records", () => {
  it.each([
    ["", "", ["1", "2", "3"]],
    ["incident", "", ["2"]],
    ["", "nakasero", ["2"]],
    ["", "SARAH", ["3"]],
    ["", "late", ["1"]],
    ["verbal_warning", "gate", []],
  ])("kind %s, search %s", (kind, search, ids) => {
    expect(shownCases(cases, kind, search).map((c) => c.id)).toEqual(ids);
  });

  it("asks the server for the filter, and words the heading and the empty list by it", () => {
    expect([casesPath("open"), casesPath("closed"), casesPath("all")]).toEqual(["/hr/cases?status=open", "/hr/cases?status=closed", "/hr/cases"]);
    expect([headingDetail(2), headingDetail(0)]).toEqual(["2 open", "Warnings, suspensions, incidents on site, and commendations."]);
    expect([emptyTitle("open"), emptyTitle("closed"), emptyTitle("all")]).toEqual(["Nothing open", "No records", "No records"]);
  });
});
