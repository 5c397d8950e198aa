import { describe, expect, it } from "vitest";
import { needsAttention, pickPeople, readLicences, rowLine, shownLicences, tiles, type Licence } from "./licences-logic";

const lic = (over: Partial<Licence>): Licence => ({
  id: "c1", employee_id: "e1", employee_name: "Moses Okello", credential_type: "guard_licence", type_label: "Security guard licence",
  title: null, number: null, issuer: null, state: "valid", days_left: 100, expires_on: "2026-09-01T00:00:00Z", ...over,
});

describe("the licence list", () => {
  const list = [
    lic({ id: "a", state: "expired", days_left: -3, employee_name: "Ann", number: "GL-1" }),
    lic({ id: "b", state: "expiring", days_left: 60, employee_name: "Ben", credential_type: "first_aid", type_label: "First aid certificate" }),
    lic({ id: "c", state: "expiring", days_left: null, employee_name: "Cat" }),
    lic({ id: "d", state: "valid", days_left: 200, employee_name: "Dan", number: "XY-9" }),
    lic({ id: "e", state: "no_expiry", days_left: null, employee_name: "Eve" }),
  ];
  it.each([
    ["attention", "", "", ["a", "b"]],
    ["expired", "", "", ["a"]],
    ["all", "", "", ["a", "b", "c", "d", "e"]],
    ["all", "first_aid", "", ["b"]],
    ["all", "", "xy-9", ["d"]],
    ["all", "", "first aid", ["b"]],
    ["all", "", "eve", ["e"]],
  ] as const)("filter %s, kind %s, search %s", (filter, kind, search, ids) => {
    expect(shownLicences(list, filter, kind, search).map((l) => l.id)).toEqual(ids);
  });

  it("counts a missing day count as far away", () => {
    expect(needsAttention(lic({ state: "expiring", days_left: null }))).toBe(false);
  });

  it("reads each row as title or kind, number and issuer", () => {
    expect(rowLine(lic({ number: "UPF-1", issuer: "Uganda Police Force" }))).toBe("Security guard licence · UPF-1 · Uganda Police Force");
    expect(rowLine(lic({ credential_type: "other", type_label: null, title: "Basic security training" }))).toBe("Basic security training");
    expect(rowLine(lic({ credential_type: "driving_permit", type_label: null }))).toBe("Driving permit");
  });

  it("tones the tiles only when there is something in them", () => {
    expect(tiles({ expired: 0, within_7: 2, within_30: 0, within_60: 1 }).map((t) => [t.label, t.tone])).toEqual([
      ["Expired", "quiet"],
      ["Within 7 days", "danger"],
      ["Within 30 days", "quiet"],
      ["Within 60 days", "warning"],
    ]);
  });

  it("reads a partial answer without failing, and the active people with a hint", () => {
    expect(readLicences({ credentials: [{ id: "x" }] }).summary).toEqual({ expired: 0, within_7: 0, within_30: 0, within_60: 0 });
    expect(
      pickPeople({
        employees: [
          { employee_id: "e1", employee_name: "Ann", employee_code: "G-01", role_title: "Guard", is_active: true },
          { employee_id: "e2", employee_name: "Ben", employee_code: null, role_title: "Cook", is_active: true },
          { employee_id: "e3", employee_name: "Gone", is_active: false },
        ],
      }),
    ).toEqual([
      { id: "e1", name: "Ann", hint: "G-01" },
      { id: "e2", name: "Ben", hint: "Cook" },
    ]);
  });
});
