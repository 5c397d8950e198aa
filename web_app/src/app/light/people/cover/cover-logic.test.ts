import { describe, expect, it } from "vitest";
import { assignLine, assignOutcome, candidates, copiedText, distanceText, gapsOnly, headline, placeText, type CoverDay, type CoverPerson, type CoverPost, type Slot } from "./cover-logic";

const slot = (over: Partial<Slot> = {}): Slot => ({ post_shift_id: "x", label: "Day", start_time: "06:00", end_time: "18:00", state: "covered", filled: 1, people_required: 1, people: [], ...over });
const person = (name: string, problems: string[] = []) => ({
  schedule_id: `s-${name}`, employee_id: `e-${name}`, employee_name: name, employee_code: null, attendance: null, check_in_place: null, check_in_distance_m: null, problems,
});

describe("the board's lines", () => {
  it("sums the places filled, or says what the board is for", () => {
    expect(headline({ required: 8, filled: 5, uncovered_slots: 1, short_slots: 2 })).toBe("5 of 8 places filled (63%) · 1 with nobody · 2 short");
    expect(headline({ required: 0, filled: 0, uncovered_slots: 0, short_slots: 0 })).toBe("Every post, every shift, and who is standing it.");
  });

  it.each([
    [1250, "1.3 km"],
    [980, "980 m"],
    [1000, "1.0 km"],
  ])("a clock-in %d m away reads %s", (m, text) => expect(distanceText(m)).toBe(text));

  it("says where somebody clocked in", () => {
    expect(placeText({ check_in_place: "away", check_in_distance_m: 1250 })).toBe("clocked in 1.3 km away");
    expect(placeText({ check_in_place: "on_site", check_in_distance_m: null })).toBe("at the site");
    expect(placeText({ check_in_place: "no_location", check_in_distance_m: null })).toBe("no location");
    expect(placeText({ check_in_place: null, check_in_distance_m: null })).toBeNull();
  });
});

describe("gaps only", () => {
  it("keeps open slots and slots with a problem, and drops what is left empty", () => {
    const days: CoverDay[] = [
      {
        date: "2026-03-18",
        sites: [
          {
            site_id: "a", name: "Warehouse", customer_name: null,
            posts: [
              { post_id: "p1", name: "Gate", required_credential_type: null, slots: [slot({ post_shift_id: "ok", people: [person("Ruth")] }), slot({ post_shift_id: "short", state: "short" })] },
              { post_id: "p2", name: "Door", required_credential_type: null, slots: [slot({ post_shift_id: "fine", people: [person("Joan")] })] },
            ],
          },
          { site_id: "b", name: "Shop", customer_name: null, posts: [{ post_id: "p3", name: "Till", required_credential_type: null, slots: [slot({ post_shift_id: "leave", people: [person("Peter", ["on leave"])] })] }] },
          { site_id: "c", name: "Café", customer_name: null, posts: [{ post_id: "p4", name: "Counter", required_credential_type: null, slots: [slot()] }] },
        ],
      },
    ];
    const kept = gapsOnly(days)[0]!.sites.map((s) => [s.name, s.posts.map((p) => [p.name, p.slots.map((x) => x.post_shift_id)])]);
    expect(kept).toEqual([["Warehouse", [["Gate", ["short"]]]], ["Shop", [["Till", ["leave"]]]]]);
  });
});

describe("putting people on", () => {
  const armed: CoverPost = { post_id: "p", name: "Main gate", required_credential_type: "guard_licence", slots: [] };
  const p = (name: string, over: Partial<CoverPerson> = {}): CoverPerson => ({
    employee_id: name, employee_name: name, employee_code: "G1", role_title: "Guard", away: [], credentials: ["guard_licence"], booked: [], ...over,
  });
  it("puts the free first, then the booked, then those who may not, each by name; nobody already on", () => {
    const people = [
      p("Zed"), p("Amos", { booked: ["2026-03-18"] }), p("Bea", { credentials: [] }), p("Cal", { away: ["2026-03-18"] }), p("Abel"), p("Ruth"), p("Dan", { booked: ["2026-03-19"] }),
    ];
    const list = candidates(people, armed, slot({ people: [{ ...person("Ruth"), employee_id: "Ruth" }] }), "2026-03-18");
    expect(list.map((c) => [c.name, c.flag, c.disabled])).toEqual([
      ["Abel", null, false], ["Dan", null, false], ["Zed", null, false], ["Amos", "already on a shift", false], ["Bea", "no licence", true], ["Cal", "on leave", true],
    ]);
    expect(list[0]!.hint).toBe("G1 · Guard");
  });

  it("says how many more are needed", () => {
    expect(assignLine(slot({ people_required: 3, filled: 1, state: "short" }), "2026-03-18")).toBe("Wed 18 Mar, 06:00–18:00. Needs 2 more. People who are free come first.");
    expect(assignLine(slot(), "2026-03-18")).toBe("Wed 18 Mar, 06:00–18:00. Already covered. People who are free come first.");
  });

  it.each([
    [{ created: 2, refused: [] }, { notice: "Put 2 on Main gate." }],
    [{ created: 1, refused: ["Bea has no valid security guard licence"] }, { notice: "Put 1 on Main gate. Not added: Bea has no valid security guard licence" }],
    [{ created: 0, refused: ["Bea has no licence", "Cal is on leave"] }, { error: "Bea has no licence; Cal is on leave" }],
  ])("an answer of %o", (a, out) => expect(assignOutcome(a, "Main gate")).toEqual(out));
});

describe("copying forward", () => {
  it.each([
    [{ count: 1, refused: [] }, "Copied 1 shift."],
    [{ count: 3, refused: [{ reason: "Cal is on leave" }] }, "Copied 3 shifts. 1 could not be copied: Cal is on leave"],
    [{ count: 0, refused: ["a", "b", "c", "d", "e"].map((reason) => ({ reason })) }, "Copied 0 shifts. 5 could not be copied: a; b; c; d…"],
  ])("%o", (answer, text) => expect(copiedText(answer)).toBe(text));
});
