import { describe, expect, it } from "vitest";
import type { WriteOutcome } from "@web/lib/page-kit/write";
import {
  createPastedRows,
  csvFileName,
  editBody,
  emptyText,
  filterRows,
  headingLine,
  directoryOf,
  indexRows,
  NO_DEPARTMENT,
  planPaste,
  readCadence,
  readDepartment,
  readDirectory,
  readManager,
  readStanding,
  sortRows,
  sortedIndexed,
  staffCsv,
  type StaffRow,
} from "./staff-sheet";

const person = (employee_id: string, employee_name: string, over: Partial<StaffRow> = {}): StaffRow => ({
  employee_id, employee_name, is_active: true, employment_status: "active", confirmation_status: "confirmed", currency: "UGX", ...over,
});
const departments = [{ id: "d1", name: "Shop floor", is_active: true }, { id: "d2", name: "Stores", is_active: true }];

describe("cell readers", () => {
  it.each([
    ["Bi Weekly", { ok: true, value: "biweekly" }],
    ["MONTHLY", { ok: true, value: "monthly" }],
    ["week", { ok: true, value: "weekly" }],
    ["Monthy", { ok: true, value: "monthly" }],
    ["fortnightly", { ok: false, error: "Monthly, biweekly or weekly." }],
    ["mon", { ok: false, error: "Monthly, biweekly or weekly." }],
  ])("reads %j as a cadence", (text, want) => expect(readCadence(text)).toEqual(want));

  it.each([
    ["probation", { ok: true, value: "probation" }],
    ["extended", { ok: true, value: "extended" }],
    ["Confirmed", { ok: false, error: "Probation, confirmed, extended or terminated." }],
    ["fired", { ok: false, error: "Probation, confirmed, extended or terminated." }],
  ])("reads %j as a standing", (text, want) => expect(readStanding(text)).toEqual(want));

  it.each([
    ["", { ok: true, value: { id: null, name: null } }],
    ["stores", { ok: true, value: { id: "d2", name: null } }],
    [" Bakery ", { ok: true, value: { id: null, name: "Bakery" } }],
    ["X", { ok: false, error: "Department name must be between 2 and 120 characters." }],
    ["x".repeat(121), { ok: false, error: "Department name must be between 2 and 120 characters." }],
  ])("reads %j as a department", (text, want) => expect(readDepartment(text, departments)).toEqual(want));

  it("reads a manager by name, refusing the person themselves and a name nobody has", () => {
    const people = [person("e1", "Sarah Nakato"), person("e2", "Moses Okello")];
    expect(readManager("sarah nakato", people[1]!, people)).toEqual({ ok: true, value: "e1" });
    expect(readManager("", people[1]!, people)).toEqual({ ok: true, value: null });
    expect(readManager("Moses Okello", people[1]!, people)).toEqual({ ok: false, error: "Somebody cannot report to themselves." });
    expect(readManager("Ann", people[1]!, people)).toEqual({ ok: false, error: 'Nobody here is called "Ann".' });
  });
});

describe("edit bodies", () => {
  it("sends a name under both keys, a new department by name, a known one by id, an emptied cell as null", () => {
    expect(
      editBody([
        { key: "employee_name", before: "Ann", after: "Ann K", value: "Ann K" },
        { key: "department_id", before: "", after: "Bakery", value: { id: null, name: "Bakery" } },
        { key: "phone", before: "0700", after: "", value: null },
        { key: "payment_cadence", before: "monthly", after: "Bi Weekly", value: "biweekly" },
      ]),
    ).toEqual({ full_name: "Ann K", employee_name: "Ann K", department_name: "Bakery", phone: null, payment_cadence: "biweekly" });
    expect(editBody([{ key: "department_id", before: "Stores", after: "", value: { id: null, name: null } }])).toEqual({ department_id: null });
  });
});

describe("pasted rows", () => {
  const ctx = { people: [person("e1", "Sarah Nakato", { employee_code: "KD001", national_id: "CF123", phone: "0772 1" })], departments, currency: "UGX" };

  it("adds the first of two rows with one code and explains the others in order", () => {
    const plan = planPaste(
      [
        { employee_name: "Ann", employee_code: "A1", default_amount_minor: "500000", payment_cadence: "Bi Weekly" },
        { employee_name: "Bob", employee_code: "a1 ", default_amount_minor: "400000" },
        { employee_name: "Cy", default_amount_minor: "" },
        { employee_name: "", default_amount_minor: "1" },
        { employee_name: "Dee", default_amount_minor: "12.5" },
      ],
      ctx,
    );
    expect(plan).toEqual([
      {
        name: "Ann",
        body: {
          full_name: "Ann", employee_code: "A1", role_title: null, phone: null, email: null, department_id: null, default_amount_minor: 500000,
          currency: "UGX", payment_cadence: "monthly", hire_date: null, national_id: null, nssf_number: null, tin: null, mobile_money_number: null,
        },
      },
      { problem: "Bob: already on the sheet, so not added again" },
      { problem: "Cy: no pay, so they were not added" },
      null,
      { problem: "Dee: UGX has no decimal places" },
    ]);
  });

  it.each([
    ["a code on the sheet", { employee_code: " kd001" }],
    ["a national ID on the sheet", { national_id: "cf123" }],
    ["a name with a phone on the sheet", { employee_name: "sarah nakato ", phone: "0772 1" }],
  ])("refuses %s", (_, over) => {
    const plan = planPaste([{ employee_name: "Sarah Nakato", default_amount_minor: "1", ...over }], ctx);
    expect(plan[0]).toEqual({ problem: `${(over as { employee_name?: string }).employee_name?.trim() ?? "Sarah Nakato"}: already on the sheet, so not added again` });
  });

  it.each([
    ["2026-03-02", "2026-03-02T00:00:00Z"],
    ["02/03/2026", null],
    ["2026-3-2", null],
  ])("sends a start date cell %j as %j", (cell, want) => {
    const plan = planPaste([{ employee_name: "Ann", default_amount_minor: "1", hire_date: cell }], ctx);
    expect(plan[0] && "body" in plan[0] ? plan[0].body.hire_date : "refused").toBe(want);
  });

  it("names a known department by id and a new one by name", () => {
    const plan = planPaste([{ employee_name: "Ann", default_amount_minor: "1", department_id: "STORES" }, { employee_name: "Bo", default_amount_minor: "1", department_id: "Bakery" }], ctx);
    const bodies = plan.map((p) => (p && "body" in p ? p.body : null));
    expect([bodies[0]?.department_id, bodies[0]?.department_name]).toEqual(["d2", undefined]);
    expect([bodies[1]?.department_id, bodies[1]?.department_name]).toEqual([undefined, "Bakery"]);
  });

  it("sends at most four at a time and words a refusal with the server's message or the fallback", async () => {
    let running = 0;
    let most = 0;
    const create = async (body: Record<string, unknown>): Promise<WriteOutcome<unknown>> => {
      running++;
      most = Math.max(most, running);
      await new Promise((r) => setTimeout(r, 1));
      running--;
      if (body.full_name === "P3") return { kind: "failed", error: "That code is taken." };
      if (body.full_name === "P5") return { kind: "failed", error: "" };
      return { kind: "saved", data: body };
    };
    const rows = Array.from({ length: 9 }, (_, i) => ({ employee_name: `P${i}`, default_amount_minor: "1000" }));
    const result = await createPastedRows(rows, { ...ctx, people: [] }, create);
    expect(most).toBe(4);
    expect(result).toEqual({ created: 7, errors: ["P3: That code is taken.", "P5: could not be added"] });
  });
});

describe("the sheet's lists", () => {
  const people = [
    person("e1", "Sarah", { department_id: "d1", department_name: "Shop floor", default_amount_minor: 900_000 }),
    person("e2", "brian", { confirmation_status: "probation", default_amount_minor: 40_000, phone: "0704 221" }),
    person("e3", "Amina", { employment_status: "offboarding", department_id: "d1", default_amount_minor: 380_000 }),
    person("e4", "Kato", { is_active: false, employment_status: "terminated", default_amount_minor: null }),
  ];
  const ids = (rows: StaffRow[]) => rows.map((r) => r.employee_id);
  const all = indexRows(people);

  it.each([
    ["working", "", "", ["e1", "e2"]],
    ["probation", "", "", ["e2"]],
    ["leaving", "", "", ["e3", "e4"]],
    ["all", "d1", "", ["e1", "e3"]],
    ["all", NO_DEPARTMENT, "", ["e2", "e4"]],
    ["all", "", "0704", ["e2"]],
    ["all", "", "SHOP FL", ["e1"]],
  ] as const)("tab %s, department %j, search %j", (tab, department, search, want) => {
    expect(ids(filterRows(all, { tab, department, search }))).toEqual(want);
  });

  it("sorts names as locale text and pay as numbers, empty pay last both ways", () => {
    expect(ids(sortRows(people, { key: "employee_name", dir: "asc" }))).toEqual(["e3", "e2", "e4", "e1"]);
    expect(ids(sortRows(people, { key: "default_amount_minor", dir: "asc" }))).toEqual(["e2", "e3", "e1", "e4"]);
    expect(ids(sortRows(people, { key: "default_amount_minor", dir: "desc" }))).toEqual(["e1", "e3", "e2", "e4"]);
    const codes = [person("a", "A", { employee_code: "KD10" }), person("b", "B", { employee_code: "kd9" }), person("c", "C", { employee_code: "Él" })];
    expect(ids(sortRows(codes, { key: "employee_code", dir: "asc" }))).toEqual(["c", "b", "a"]);
  });

  it("reads an answer and sorts its people once per kept answer and sort", () => {
    const answer = { employees: people };
    const d = directoryOf(answer);
    expect(directoryOf(answer)).toBe(d);
    expect(directoryOf({ employees: people })).not.toBe(d);
    expect(directoryOf(null).employees).toEqual([]);
    const kept = sortedIndexed(d.employees, { key: "employee_name", dir: "asc" });
    expect(kept.map((x) => x.row.employee_id)).toEqual(["e3", "e2", "e4", "e1"]);
    expect(sortedIndexed(d.employees, { key: "employee_name", dir: "asc" })).toBe(kept);
    expect(sortedIndexed(d.employees, { key: "employee_name", dir: "desc" })).not.toBe(kept);
  });

  it.each([
    [0, { tab: "working", department: "", search: "" }, "Nobody yet. Copy your staff list out of Excel and paste it here — name and pay are all that is needed."],
    [1, { tab: "leaving", department: "", search: "" }, "Nobody leaving here. 1 person is under All."],
    [5, { tab: "probation", department: "", search: "" }, "Nobody on probation here. 5 people are under All."],
    [5, { tab: "working", department: "d1", search: "" }, "Nobody matches that."],
    [5, { tab: "working", department: "", search: "zz" }, "Nobody matches that."],
  ] as const)("with %i people, %j reads the empty text", (total, f, want) => expect(emptyText(total, f)).toBe(want));

  it.each([
    [{ active_count: 7, leaving_count: 1, on_probation_count: 1, monthly_cost_minor: [{ currency: "UGX", amount_minor: 3_480_000 }] }, "6 working, 1 on probation, 1 leaving · UGX 3,480,000 a month"],
    [{ active_count: 2, leaving_count: 0, on_probation_count: 0, monthly_cost_minor: [{ currency: "UGX", amount_minor: 100 }, { currency: "USD", amount_minor: 12_550 }] }, "2 working · UGX 100 + USD 125.50 a month"],
    [{ active_count: 0, leaving_count: 0, on_probation_count: 0, monthly_cost_minor: [] }, ""],
  ])("heads the sheet with %j", (summary, want) => {
    expect(headingLine(readDirectory({ summary }))).toBe(want);
  });
});

describe("CSV", () => {
  it("writes the shown rows, quoting only where needed, with pay as plain amount and dates as days", () => {
    const rows = [
      person("e1", 'Sarah "Sal" Nakato', { role_title: "Supervisor, floor", default_amount_minor: 900_000, payment_cadence: "monthly", hire_date: "2023-01-02T00:00:00Z", manager_employee_name: null }),
      person("e2", "Otieno", { currency: "KES", default_amount_minor: 3_200_050, payment_cadence: null, confirmation_status: "probation" }),
      person("e3", "Kato", { currency: null, default_amount_minor: null }),
    ];
    expect(staffCsv(rows, "UGX").split("\n")).toEqual([
      "Name,Code,Role,Department,Reports to,Phone,Email,NIN,NSSF,TIN,Mobile money,Pay,Currency,Cadence,Standing,Started",
      '"Sarah ""Sal"" Nakato",,"Supervisor, floor",,,,,,,,,900000,UGX,monthly,confirmed,2023-01-02',
      "Otieno,,,,,,,,,,,32000.50,KES,monthly,probation,",
      "Kato,,,,,,,,,,,,UGX,monthly,confirmed,",
    ]);
    expect(csvFileName(new Date(2026, 2, 7, 10))).toBe("people-2026-03-07.csv");
  });
});
