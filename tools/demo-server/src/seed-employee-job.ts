// What a person's file keeps about their job beyond the staff record: the
// dated changes to job and pay, the business's own extra fields and each
// person's values for them, and the documents filed on them. Their pay grade
// is the payroll's (`payroll.extras.grade_members`).

export interface ChangeField {
  field: string;
  label: string;
  // a record value is { id, name }; pay is minor units
  before: string | number | { id: string; name: string } | null;
  after: string | number | { id: string; name: string } | null;
}

export interface EmploymentChange {
  id: string;
  business_id: string;
  employee_id: string;
  change_type: string;
  status: "applied" | "scheduled" | "cancelled";
  effective_on: string;
  changes: Record<string, string | number | null>;
  fields: ChangeField[];
  reason: string | null;
  created_at: string;
  // set once the back pay it caused is put on their next pay run
  back_pay_added_at: string | null;
}

export type CustomFieldType = "text" | "number" | "date" | "choice" | "yes_no";

export interface CustomField {
  id: string;
  business_id: string;
  key: string;
  label: string;
  field_type: CustomFieldType;
  options: string[] | null;
}

export interface EmployeeDocument {
  id: string;
  business_id: string;
  employee_id: string;
  title: string;
  file_name: string;
  document_type: string;
  mime_type: string;
  size_bytes: number;
  created_at: string;
  requires_acknowledgement: boolean;
  acknowledgement_status: "pending" | "acknowledged" | null;
  content_b64: string;
  note?: string | null;
}

export interface EmployeeJobBook {
  changes: EmploymentChange[];
  customFields: CustomField[];
  // employee id → field key → text
  customValues: Record<string, Record<string, string>>;
  documents: EmployeeDocument[];
}

const at = (now: Date, days: number) => `${new Date(now.getTime() + days * 86_400_000).toISOString().slice(0, 10)}T00:00:00Z`;
const text64 = (t: string) => Buffer.from(t, "utf8").toString("base64");

export function seedEmployeeJob(shop: string, cafe: string, now: Date): EmployeeJobBook {
  const change = (p: Omit<EmploymentChange, "back_pay_added_at" | "created_at">): EmploymentChange => ({ ...p, created_at: p.effective_on, back_pay_added_at: null });
  const doc = (id: string, business_id: string, employee_id: string, title: string, file_name: string, document_type: string, days: number, body: string, ack: boolean): EmployeeDocument => ({
    id, business_id, employee_id, title, file_name, document_type, mime_type: "text/plain", size_bytes: Buffer.byteLength(body), created_at: at(now, days),
    requires_acknowledgement: ack, acknowledgement_status: ack ? "acknowledged" : null, content_b64: text64(body),
  });
  return {
    changes: [
      change({
        id: "chg-kla-001", business_id: shop, employee_id: "emp-kla-001", change_type: "promotion", status: "applied", effective_on: at(now, -400),
        changes: { job_role_id: "rol-kla-supervisor", default_amount_minor: 900_000 },
        fields: [
          { field: "job_role_id", label: "Role", before: { id: "rol-kla-assistant", name: "Shop assistant" }, after: { id: "rol-kla-supervisor", name: "Supervisor" } },
          { field: "default_amount_minor", label: "Pay", before: 700_000, after: 900_000 },
        ],
        reason: "Ran the floor well through the Christmas rush",
      }),
      change({
        id: "chg-nbo-001", business_id: cafe, employee_id: "emp-nbo-002", change_type: "pay_change", status: "applied", effective_on: at(now, -200),
        changes: { default_amount_minor: 3_200_000 },
        fields: [{ field: "default_amount_minor", label: "Pay", before: 2_800_000, after: 3_200_000 }],
        reason: "Annual review",
      }),
    ],
    customFields: [
      { id: "cf-kla-001", business_id: shop, key: "uniform_size", label: "Uniform size", field_type: "choice", options: ["S", "M", "L", "XL"] },
      { id: "cf-nbo-001", business_id: cafe, key: "food_handler_card", label: "Food handler card", field_type: "yes_no", options: null },
      { id: "cf-nbo-002", business_id: cafe, key: "blood_group", label: "Blood group", field_type: "text", options: null },
    ],
    customValues: {
      "emp-kla-001": { uniform_size: "M" },
      "emp-nbo-001": { food_handler_card: "yes", blood_group: "O+" },
    },
    documents: [
      doc("edoc-kla-001", shop, "emp-kla-001", "Employment contract", "contract-sarah-nakato.txt", "contract", -1100, "Employment contract between Nakato General Store and Sarah Nakato.", true),
      doc("edoc-kla-002", shop, "emp-kla-001", "National ID copy", "nin-sarah-nakato.txt", "id_copy", -1100, "Copy of the national ID of Sarah Nakato.", false),
      doc("edoc-nbo-001", cafe, "emp-nbo-001", "Food handler certificate", "food-handler-wanjiku.txt", "certificate", -300, "Nairobi City County food handler certificate, Wanjiku Kamau.", false),
    ],
  };
}
