// The staff sheet's sixteen columns.
import { amountToText, readAmount, type SheetColumn } from "@ui/shared/sheet-grid";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import {
  optionalReader,
  payText,
  readCadence,
  readDepartment,
  readHireDate,
  readManager,
  readName,
  readStanding,
  SORTABLE,
  STANDINGS,
  type Directory,
  type StaffRow,
} from "./staff-sheet";
import { calendarDay } from "@web/lib/page-kit/days";

type Col = Omit<SheetColumn<StaffRow>, "sortable">;

export function staffColumns(d: Directory, waits: (r: StaffRow) => boolean): SheetColumn<StaffRow>[] {
  const roleTitles = d.job_roles.filter((r) => r.is_active !== false).map((r) => r.title);
  const departments = d.departments.filter((x) => x.is_active !== false).map((x) => x.name);
  const branchName = new Map(d.branches.map((b) => [b.id, b.name]));
  const text = (key: keyof StaffRow) => (r: StaffRow) => {
    const v = r[key];
    return typeof v === "string" ? v : "";
  };
  const plain = (key: keyof StaffRow & string, label: string, width: number, max: number, aliases: string[]): Col => ({
    key, label, width, text: text(key), parse: optionalReader(max), aliases,
  });
  const cols: Col[] = [
    {
      key: "employee_name",
      label: "Name",
      width: 190,
      frozen: true,
      text: (r) => r.employee_name,
      display: (r) => (
        <>
          <span>{r.employee_name}</span>
          {waits(r) ? <span className="vek-waits" title={WAITS_TEXT}> {WAITS_TEXT}</span> : null}
        </>
      ),
      parse: (t) => readName(t),
      aliases: ["name", "full name", "employee", "staff"],
    },
    plain("employee_code", "Code", 96, 40, ["staff no", "number", "id"]),
    { ...plain("role_title", "Role", 150, 120, ["job", "title", "position"]), options: () => roleTitles },
    {
      key: "department_id",
      label: "Department",
      width: 140,
      text: (r) => r.department_name ?? "",
      parse: (t) => readDepartment(t, d.departments),
      options: () => departments,
      aliases: ["dept", "team", "section", "department"],
    },
    {
      key: "manager_employee_id",
      label: "Reports to",
      width: 150,
      text: (r) => r.manager_employee_name ?? "",
      parse: (t, r) => readManager(t, r, d.employees),
      aliases: ["manager", "supervisor"],
    },
    plain("phone", "Phone", 140, 32, ["mobile", "number", "tel"]),
    plain("national_id", "NIN", 150, 40, ["national id", "national id number", "nin", "id number", "id no"]),
    plain("nssf_number", "NSSF", 120, 40, ["nssf no", "nssf number", "social security"]),
    plain("tin", "TIN", 110, 40, ["tin number", "tax number", "tax id"]),
    plain("mobile_money_number", "Mobile money", 140, 32, ["momo", "mobile money number", "airtel money", "mtn momo", "pay to"]),
    plain("email", "Email", 190, 255, ["e-mail", "mail"]),
    {
      key: "hire_date",
      label: "Started",
      width: 116,
      text: (r) => calendarDay(r.hire_date),
      parse: (t) => readHireDate(t),
      aliases: ["hired", "start date", "joined"],
    },
    {
      key: "default_amount_minor",
      label: "Pay",
      width: 120,
      align: "right",
      text: (r) => (typeof r.default_amount_minor === "number" ? amountToText(r.default_amount_minor, r.currency || "UGX") : ""),
      display: (r) => payText(r),
      parse: (t, r) => readAmount(t, r.currency || "UGX"),
      aliases: ["salary", "wage", "amount", "gross"],
    },
    {
      key: "payment_cadence",
      label: "How often",
      width: 110,
      text: (r) => r.payment_cadence ?? "",
      parse: (t) => readCadence(t),
      options: () => ["monthly", "biweekly", "weekly"],
      aliases: ["cadence", "frequency"],
    },
    {
      key: "confirmation_status",
      label: "Standing",
      width: 116,
      text: (r) => r.confirmation_status ?? "",
      parse: (t) => readStanding(t),
      options: () => [...STANDINGS],
      aliases: ["status", "probation"],
    },
    {
      key: "branch_id",
      label: "Works at",
      width: 130,
      text: (r) => (r.branch_id ? branchName.get(r.branch_id) ?? "—" : "—"),
    },
  ];
  return cols.map((c) => ({ ...c, sortable: SORTABLE.has(c.key) }));
}
