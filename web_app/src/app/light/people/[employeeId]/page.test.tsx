// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import { NEEDS_CONNECTION } from "@web/lib/page-kit/write";

const E = "/hr/employees/emp-kla-002";
// joined 20 days ago, so the link before day one is offered
const HIRED = new Date(Date.now() - 20 * 86_400_000);
const hiredText = new Intl.DateTimeFormat("en-GB", { day: "numeric", month: "short", year: "numeric" }).format(HIRED);

const file = (patch: object = {}) => ({
  employee: {
    employee_id: "emp-kla-002", employee_name: "Moses Okello", employee_code: "KD-002", role_title: "Night guard", department_name: "Security",
    manager_employee_name: "Sarah Nakato", hire_date: HIRED.toISOString(), confirmation_status: "probation", probation_end_at: "2026-05-27T00:00:00Z",
    is_active: true, employment_status: "active", currency: "UGX", default_amount_minor: 450_000, payment_cadence: "monthly", expected_day_of_month: 28,
    payment_method: "cash", compensation_items: [{ label: "Night allowance", item_type: "allowance", amount_minor: 30_000, is_active: true }],
    national_id: "CM95011122XYZ", next_of_kin_name: "Mary Akello", ...patch,
  },
  direct_reports: 0,
  checklist: [{ id: "chk-2", title: "Signed contract", status: "pending", checklist_type: "onboarding" }],
  access: null,
  assets: [
    { id: "ast-1", asset_label: "Guard uniform", asset_type: "uniform", serial_number: null, issued_on: "2026-02-27T00:00:00Z", status: "issued" },
    { id: "ast-2", asset_label: "Motorola radio", asset_type: "radio", serial_number: "MR-4471", issued_on: "2026-02-27T00:00:00Z", status: "issued" },
  ],
  credentials: [{ id: "cred-1", credential_type: "guard_licence", type_label: "Security guard licence", number: "UPF-GL-2211", issuer: "Uganda Police Force", state: "expiring", days_left: 5 }],
  cases: [],
});

const TEMPLATES = { templates: [{ ref: "builtin:warning", title: "Written warning", source: "built_in" }, { ref: "tpl-1", title: "Night rules", source: "yours" }] };

function serve(patch: object = {}, writes: (req: SeenRequest) => Reply | undefined = () => undefined) {
  return (req: SeenRequest): Reply | undefined => {
    const w = writes(req);
    if (w) return w;
    if (req.method === "GET" && req.path === `${E}/file`) return { status: 200, json: file(patch) };
    if (req.path.startsWith("/hr/letters?employee_id=")) return { status: 200, json: { letters: [] } };
    if (req.path === "/hr/letter-templates") return { status: 200, json: TEMPLATES };
    if (req.method !== "GET") return { status: 200, json: {} };
    return undefined;
  };
}

const open = (query = "", patch: object = {}, writes?: (req: SeenRequest) => Reply | undefined) =>
  renderPage(() => import("./page"), { path: `/light/people/emp-kla-002${query}`, serve: serve(patch, writes) });

const panel = () => within(screen.getByRole("tabpanel"));

// uploads are read from a stubbed fetch
afterEach(() => vi.unstubAllGlobals());

it("shows the person, their badge, the header buttons, the tabs and the overview", async () => {
  await open();
  expect(screen.getByRole("heading", { name: "Moses Okello" })).toBeTruthy();
  expect(screen.getByText("On probation")).toBeTruthy();
  expect(screen.getByText(`KD-002 · Night guard · Security · joined ${hiredText}`)).toBeTruthy();
  expect(screen.getByRole("link", { name: "← People" }).getAttribute("href")).toBe("/light/people/directory");
  for (const name of ["Confirm probation", "Start exit"]) expect(screen.getByRole("button", { name })).toBeTruthy();
  expect(screen.queryByRole("button", { name: "Complete exit" })).toBeNull();
  const tabs = screen.getAllByRole("tab").map((t) => t.textContent);
  expect(tabs).toEqual(["Overview", "Timeline", "Job & pay", "Contract", "Letters", "Leave", "Time", "Licences", "Documents", "Equipment (2)", "Reviews", "Record", "Pay", "Exit"]);
  expect(panel().getByText("UGX 450,000 · Monthly (day 28)")).toBeTruthy();
  expect(panel().getByText("Night allowance (allowance) +UGX 30,000")).toBeTruthy();
  expect(panel().getByText("Checklist · 1 to do")).toBeTruthy();
  expect(panel().getByText(/^Send a link: they fill in their ID/)).toBeTruthy();
}, 30_000);

it.each([
  ["?tab=letters", "Letters"],
  ["?tab=Exit", "Exit"],
  ["?tab=job%20%26%20pay", "Job & pay"],
  ["?tab=nothing", "Overview"],
])("%s opens the %s tab and leaves the address bare", async (query, tab) => {
  await open(query);
  expect(screen.getByRole("tab", { selected: true }).textContent).toMatch(new RegExp(`^${tab}`));
  expect(window.location.search).toBe("");
});

it.each([
  ["https://wa.me/256700?text=Welcome", "https://wa.me/256700?text=Welcome"],
  ["javascript:alert(1)", null],
  ["file:///etc/passwd", null],
])("the link before day one from the server (%s) is followed only when it is a web link", async (link, followed) => {
  const stand = { opener: {}, close: vi.fn(), location: { href: "" } };
  const opened = vi.spyOn(window, "open").mockReturnValue(stand as unknown as Window);
  const t = await open("", {}, (req) => (req.path === `${E}/preboarding` ? { status: 200, json: { whatsapp_url: link } } : undefined));
  fireEvent.click(screen.getByRole("button", { name: "Send the link" }));
  await t.settle();
  expect(t.asked(`${E}/preboarding`)).toHaveLength(1);
  if (followed) expect(stand.location.href).toBe(followed);
  else {
    expect(stand.location.href).toBe("");
    expect(stand.close).toHaveBeenCalled();
  }
  opened.mockRestore();
});

it("a letter from a template: blanks hold it back until they are put in, then it goes as written", async () => {
  const previews: unknown[] = [];
  const t = await open("?tab=letters", {}, (req) => {
    if (req.path === `${E}/letters/preview`) {
      previews.push(req.body);
      const values = (req.body as { values: Record<string, string> }).values;
      const reason = values.warning_reason ?? "{{warning_reason}}";
      const day = values.incident_date ?? "{{incident_date}}";
      const missing = [
        ...(values.warning_reason ? [] : [{ name: "warning_reason", label: "Warning reason" }]),
        ...(values.incident_date ? [] : [{ name: "incident_date", label: "Incident date" }]),
      ];
      return { status: 200, json: { title: "Written warning", body: `Dear Moses,\n\nA warning about ${reason} on ${day}.`, requires_signature: true, kind: "warning", missing } };
    }
    if (req.method === "POST" && req.path === `${E}/letters`) return { status: 201, json: { id: "let-9" } };
    return undefined;
  });
  expect(panel().getByText("None yet.")).toBeTruthy();
  const options = [...panel().getByLabelText("Start from").querySelectorAll("option")].map((o) => o.textContent);
  expect(options).toEqual(["Choose a letter…", "Written warning", "Night rules (yours)"]);
  fireEvent.change(panel().getByLabelText("Start from"), { target: { value: "builtin:warning" } });
  await t.settle();
  expect(previews).toEqual([{ template_ref: "builtin:warning", values: {} }]);
  expect(panel().getByText("2 blanks still in double braces — fill them in above or edit them out.")).toBeTruthy();
  const send = panel().getByRole("button", { name: "Send for signature" }) as HTMLButtonElement;
  expect(send.disabled).toBe(true);

  fireEvent.change(panel().getByLabelText("Warning reason"), { target: { value: "sleeping on duty" } });
  fireEvent.change(panel().getByLabelText("Incident date"), { target: { value: "12 March" } });
  fireEvent.click(panel().getByRole("button", { name: "Put them in" }));
  await t.settle();
  expect(panel().queryByText(/still in double braces/)).toBeNull();
  fireEvent.click(panel().getByLabelText("They must sign it (sent to their Staff Companion)"));
  const issue = panel().getByRole("button", { name: "Issue the letter" }) as HTMLButtonElement;
  expect(issue.disabled).toBe(false);
  fireEvent.click(issue);
  await t.settle();
  const sent = t.asked(`${E}/letters`).filter((r) => r.method === "POST");
  expect(sent.map((r) => r.body)).toEqual([
    { title: "Written warning", body: "Dear Moses,\n\nA warning about sleeping on duty on 12 March.", kind: "warning", requires_signature: false, template_ref: "builtin:warning", change_id: null, contract_id: null },
  ]);
  expect(t.asked(/^\/hr\/letters\?employee_id=/).length).toBeGreaterThan(1);
});

it("completing an exit while two kit items are out warns in the plural and shows the server's refusal", async () => {
  const t = await open("", { employment_status: "offboarding" }, (req) =>
    req.path === `${E}/offboarding/complete` ? { status: 409, json: { detail: "They still hold kit. Everything must be returned first." } } : undefined,
  );
  expect(screen.getByText("Leaving")).toBeTruthy();
  expect(screen.queryByRole("button", { name: "Start exit" })).toBeNull();
  fireEvent.click(screen.getByRole("button", { name: "Complete exit" }));
  const dialog = within(screen.getByRole("dialog", { name: "Complete Moses Okello's exit?" }));
  expect(dialog.getByText("They still hold 2 items of kit. Everything must be returned first.")).toBeTruthy();
  fireEvent.click(dialog.getByRole("button", { name: "Complete exit" }));
  await t.settle();
  expect(t.asked(`${E}/offboarding/complete`).map((r) => r.body)).toEqual([{}]);
  expect(screen.getByRole("alert").textContent).toBe("They still hold kit. Everything must be returned first.");
});

it("confirming probation offline is refused with the connection text and nothing waits", async () => {
  const t = await open("", {}, (req) => (req.path === `${E}/confirm-probation` ? "network-error" : undefined));
  fireEvent.click(screen.getByRole("button", { name: "Confirm probation" }));
  const dialog = within(screen.getByRole("dialog", { name: "Confirm Moses Okello?" }));
  expect(dialog.getByText("They come off probation and are a confirmed employee from today.")).toBeTruthy();
  fireEvent.click(dialog.getByRole("button", { name: "Confirm" }));
  await t.settle();
  await waitFor(() => expect(screen.getByText(NEEDS_CONNECTION)).toBeTruthy());
  const api = await import("@ui/api");
  expect(api.readOfflineSyncQueue()).toEqual([]);
});

it("returning kit and recording a warning send their bodies and show their notices; removing a licence asks first", async () => {
  const t = await open("?tab=equipment");
  fireEvent.click(panel().getAllByRole("button", { name: "Returned" })[1] as HTMLElement);
  const ret = within(screen.getByRole("dialog", { name: "Motorola radio returned?" }));
  fireEvent.change(ret.getByLabelText(/Condition \/ note/), { target: { value: "good" } });
  fireEvent.click(ret.getByRole("button", { name: "Returned" }));
  await t.settle();
  expect(t.asked("/hr/asset-assignments/ast-2/return").map((r) => r.body)).toEqual([{ return_note: "good" }]);
  expect(screen.getByRole("status").textContent).toBe("Motorola radio back in.");

  fireEvent.click(screen.getByRole("tab", { name: "Licences" }));
  expect(panel().getByText("Security guard licence · UPF-GL-2211 · Uganda Police Force")).toBeTruthy();
  expect(panel().getByText("Expires in 5 days").className).toContain("danger");
  fireEvent.click(panel().getByRole("button", { name: "Remove" }));
  expect(within(screen.getByRole("dialog")).getByText("Remove this security guard licence?")).toBeTruthy();
  fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Cancel" }));

  fireEvent.click(screen.getByRole("tab", { name: "Record" }));
  expect(panel().getByText("Nothing on the record.")).toBeTruthy();
  fireEvent.click(panel().getByRole("button", { name: "Add a warning, incident or commendation" }));
  const rec = within(screen.getByRole("dialog"));
  const record = rec.getByRole("button", { name: "Record it" }) as HTMLButtonElement;
  expect(record.disabled).toBe(true);
  fireEvent.change(rec.getByLabelText("What happened, briefly"), { target: { value: "Asleep on duty at the main gate" } });
  fireEvent.change(rec.getByLabelText("When"), { target: { value: "2026-03-17" } });
  fireEvent.click(record);
  await t.settle();
  expect(t.asked("/hr/cases").map((r) => r.body)).toEqual([
    { kind: "verbal_warning", title: "Asleep on duty at the main gate", employee_id: "emp-kla-002", site_id: null, occurred_on: "2026-03-17T12:00:00Z", details: null },
  ]);
  expect(screen.getByRole("status").textContent).toBe("Recorded.");
});

it("a file that will not load says so, with a way to try again", async () => {
  await renderPage(() => import("./page"), { path: "/light/people/emp-kla-002", serve: () => ({ status: 500, json: { detail: "The staff records are down." } }) });
  expect(screen.getByRole("alert").textContent).toContain("The staff records are down.");
  expect(screen.getByRole("button", { name: "Try loading this person's file again" })).toBeTruthy();
  expect(screen.queryByText("Loading…")).toBeNull();
  expect(screen.queryByRole("tablist")).toBeNull();
});

const CHANGES = {
  current: { role_title: "Night guard", default_amount_minor: 450_000, currency: "UGX" },
  change_types: [{ value: "promotion", label: "Promotion" }, { value: "pay_change", label: "Pay change" }, { value: "confirmation", label: "Confirmation" }],
  changes: [
    { id: "chg-2", change_label: "Transfer", change_type: "transfer", status: "scheduled", effective_on: "2099-04-01T00:00:00Z", reason: null,
      fields: [{ field: "department_id", label: "Department", before: { id: "d1", name: "Security" }, after: { id: "d2", name: "Stores" } }] },
    { id: "chg-1", change_label: "Promotion", change_type: "promotion", status: "applied", effective_on: "2025-01-10T00:00:00Z", reason: "Annual review",
      fields: [{ field: "default_amount_minor", label: "Pay", before: 400_000, after: 450_000 }] },
  ],
};
const GRADES = { grades: [{ id: "g1", name: "Guards", currency: "UGX", min_minor: 300_000, max_minor: 420_000 }] };

it("Job & pay: history, a change refused until something changes, back pay put on the next run, the letter, and the pay grade", async () => {
  const previews: unknown[] = [];
  const t = await open("?tab=job%20%26%20pay", { pay_basis: "salary", pay_grade_id: null }, (req) => {
    if (req.method === "GET" && req.path === `${E}/changes`) return { status: 200, json: CHANGES };
    if (req.path === "/payroll/grades") return { status: 200, json: GRADES };
    if (req.method === "POST" && req.path === `${E}/changes`) return { status: 201, json: { id: "chg-9", status: "applied", back_pay: { amount_minor: 100_000, currency: "UGX", runs: 2 } } };
    if (req.path === "/payroll/back-pay/chg-9") return { status: 200, json: { change_id: "chg-9" } };
    if (req.path === `${E}/letters/preview`) {
      previews.push(req.body);
      return { status: 200, json: { title: "Pay change letter", body: "Dear Moses,", requires_signature: true, kind: "pay_change", missing: [] } };
    }
    return undefined;
  });
  expect(panel().getByText("Department: Security → Stores")).toBeTruthy();
  expect(panel().getByText("Pay: UGX 400,000 → UGX 450,000")).toBeTruthy();
  expect(panel().getByText("In force")).toBeTruthy();
  expect(panel().getByPlaceholderText("Night guard")).toBeTruthy();
  expect(panel().getByPlaceholderText("450000")).toBeTruthy();

  fireEvent.change(panel().getByLabelText("Why (kept on their file)"), { target: { value: "Annual review" } });
  fireEvent.click(panel().getByRole("button", { name: "Record the change" }));
  await t.settle();
  expect(panel().getByRole("alert").textContent).toBe("Say what changes — a new title, role, department, manager, branch or pay.");
  expect(t.asked(`${E}/changes`).filter((r) => r.method === "POST")).toEqual([]);

  fireEvent.change(panel().getByLabelText("What kind"), { target: { value: "pay_change" } });
  fireEvent.change(panel().getByLabelText("From"), { target: { value: "2099-01-01" } });
  expect(panel().getByRole("button", { name: "Schedule the change" })).toBeTruthy();
  fireEvent.change(panel().getByLabelText("From"), { target: { value: "2026-01-01" } });
  fireEvent.change(panel().getByLabelText("New pay (UGX)", { selector: "input" }), { target: { value: "500000" } });
  fireEvent.click(panel().getByRole("button", { name: "Record the change" }));
  await t.settle();
  expect(t.asked(`${E}/changes`).filter((r) => r.method === "POST").map((r) => r.body)).toEqual([
    { change_type: "pay_change", effective_on: "2026-01-01T00:00:00Z", changes: { default_amount_minor: 500_000 }, reason: "Annual review" },
  ]);
  expect(screen.getByRole("status").textContent).toBe("Recorded and in force.");
  expect(panel().getByText("Back pay: 2 pay runs were at the old rate — about UGX 100,000 is owed.")).toBeTruthy();
  fireEvent.click(panel().getByRole("button", { name: "Put it on their next pay run" }));
  await t.settle();
  expect(t.asked("/payroll/back-pay/chg-9").map((r) => r.body)).toEqual([{}]);
  expect(panel().getByText("It is on their next pay run.")).toBeTruthy();

  fireEvent.click(panel().getByRole("button", { name: "Cancel" }));
  await t.settle();
  expect(t.asked("/hr/employment-changes/chg-2/cancel").map((r) => r.body)).toEqual([{}]);

  // the grade: a salary above its band is shown, and saving sends the basis and grade
  const save = panel().getByRole("button", { name: "Save" }) as HTMLButtonElement;
  expect(save.disabled).toBe(true);
  expect(panel().getByText("Pay: UGX 450,000 — change it with a dated change above.")).toBeTruthy();
  fireEvent.change(panel().getByLabelText("Pay grade"), { target: { value: "g1" } });
  expect(panel().getByText("Outside the Guards band.")).toBeTruthy();
  fireEvent.click(save);
  await t.settle();
  expect(t.asked(E).map((r) => [r.method, r.body])).toEqual([["PATCH", { pay_basis: "salary", pay_grade_id: "g1" }]]);

  fireEvent.click(panel().getByRole("button", { name: "Write the letter" }));
  await t.settle();
  expect(screen.getByRole("tab", { selected: true }).textContent).toBe("Letters");
  expect(previews).toEqual([{ template_ref: "builtin:pay_change", values: {} }]);
  fireEvent.click(panel().getByRole("button", { name: "Send for signature" }));
  await t.settle();
  expect(t.asked(`${E}/letters`).map((r) => (r.body as { change_id: string }).change_id)).toEqual(["chg-9"]);
}, 30_000);

it("Edit details sends the whole form, and the extra fields are edited and added on the overview", async () => {
  const t = await open("", { department_id: "d1", gender: "Male" }, (req) => (req.method === "PATCH" || req.method === "PUT" || req.path === "/hr/custom-fields" ? { status: 200, json: {} } : undefined));
  expect(panel().getByText("Keep what VEK does not ask for — uniform size, blood group, a shift preference. Add a field once; it appears on everybody's file.")).toBeTruthy();
  fireEvent.click(panel().getByRole("button", { name: "Add a field" }));
  fireEvent.change(panel().getByLabelText("Field name"), { target: { value: " Uniform size " } });
  fireEvent.change(panel().getByLabelText("Kind of field"), { target: { value: "choice" } });
  fireEvent.change(panel().getByLabelText("Choices"), { target: { value: "S, M, L," } });
  fireEvent.click(panel().getByRole("button", { name: "Add the field" }));
  await t.settle();
  expect(t.asked("/hr/custom-fields").map((r) => r.body)).toEqual([{ label: "Uniform size", field_type: "choice", options: ["S", "M", "L"] }]);

  fireEvent.click(screen.getByRole("button", { name: "Edit details" }));
  const form = within(screen.getByRole("form", { name: "Edit details" }));
  fireEvent.change(form.getByLabelText("Full name *"), { target: { value: "M" } });
  expect((form.getByRole("button", { name: "Save" }) as HTMLButtonElement).disabled).toBe(true);
  fireEvent.change(form.getByLabelText("Full name *"), { target: { value: "Moses Okello Opio" } });
  fireEvent.click(form.getByRole("button", { name: "+ Type new department" }));
  fireEvent.change(form.getByLabelText("Department"), { target: { value: "Night shift" } });
  fireEvent.change(form.getByLabelText("Allowances (Label: amount per line)"), { target: { value: "Night allowance: 30000\nTransport 5000\nAirtime: 10,000" } });
  fireEvent.change(form.getByLabelText("Next of kin phone"), { target: { value: " 0782 119 004 " } });
  fireEvent.change(form.getByLabelText("Pay cadence"), { target: { value: "weekly" } });
  expect(form.queryByLabelText("Pay day of month (1–31)")).toBeNull();
  fireEvent.click(form.getByRole("button", { name: "Save" }));
  await t.settle();
  const sent = t.asked(E).map((r) => r.body as Record<string, unknown>);
  expect(sent).toHaveLength(1);
  expect(sent[0]).toMatchObject({
    full_name: "Moses Okello Opio", department_name: "Night shift", payment_cadence: "weekly", expected_day_of_month: null, confirmation_status: "probation",
    compensation_items: [
      { label: "Night allowance", item_type: "allowance", amount_minor: 30_000, is_active: true },
      { label: "Airtime", item_type: "allowance", amount_minor: 10_000, is_active: true },
    ],
    next_of_kin_phone: "0782 119 004", gender: "Male", default_amount_minor: 450_000,
  });
  expect("department_id" in sent[0]!).toBe(false);
  expect(screen.getByRole("status").textContent).toBe("Saved.");
  expect(screen.queryByRole("form", { name: "Edit details" })).toBeNull();
}, 30_000);

it("Edit details in KES: the pay shows in shillings, reads grouping commas, and a pay that is not an amount is never sent", async () => {
  const t = await open("", { currency: "KES", default_amount_minor: 4_500_050 }, (req) => (req.method === "PATCH" ? { status: 200, json: {} } : undefined));
  fireEvent.click(screen.getByRole("button", { name: "Edit details" }));
  const form = within(screen.getByRole("form", { name: "Edit details" }));
  const pay = form.getByLabelText("Base pay (KES)") as HTMLInputElement;
  expect(pay.value).toBe("45000.50");
  fireEvent.change(pay, { target: { value: "1,500,00" } });
  expect(form.getByRole("alert").textContent).toBe("Type the amount in figures, like 1,500,000 or 1500.50.");
  expect((form.getByRole("button", { name: "Save" }) as HTMLButtonElement).disabled).toBe(true);
  fireEvent.submit(screen.getByRole("form", { name: "Edit details" }));
  await t.settle();
  expect(t.asked(E).filter((r) => r.method === "PATCH")).toHaveLength(0);
  fireEvent.change(pay, { target: { value: "1,500,000" } });
  fireEvent.click(form.getByRole("button", { name: "Save" }));
  await t.settle();
  expect(t.asked(E).map((r) => (r.body as Record<string, unknown>).default_amount_minor)).toEqual([150_000_000]);
}, 30_000);

it("the extra fields show their values and save them as text", async () => {
  const t = await open("", {}, (req) => {
    if (req.method === "GET" && req.path === `${E}/file`) {
      return { status: 200, json: { ...file(), custom_fields: [{ key: "uniform_size", label: "Uniform size", field_type: "choice", options: ["S", "M", "L"] }, { key: "bike", label: "Has a bike", field_type: "yes_no" }], custom_values: { bike: "yes" } } };
    }
    return req.method === "PUT" ? { status: 200, json: { values: {} } } : undefined;
  });
  expect(panel().getByText("Yes")).toBeTruthy();
  fireEvent.click(within(panel().getByText("More about them").closest("section") as HTMLElement).getByRole("button", { name: "Edit" }));
  fireEvent.change(panel().getByLabelText("Uniform size"), { target: { value: "L" } });
  fireEvent.click(within(panel().getByText("More about them").closest("section") as HTMLElement).getByRole("button", { name: "Save" }));
  await t.settle();
  expect(t.asked(`${E}/custom-values`).map((r) => r.body)).toEqual([{ values: { uniform_size: "L", bike: "yes" } }]);
}, 30_000);

it("Documents: a title and a file go up as a multipart form; a file over 20 MB never goes; offline it needs a connection", async () => {
  const t = await open("?tab=documents");
  // uploads go straight to the API, not through the client
  let offline = false;
  const seen: Array<{ url: string; init: RequestInit }> = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    seen.push({ url, init });
    if (offline) throw new TypeError("Failed to fetch");
    return new Response(JSON.stringify({ id: "doc-1" }), { status: 201 });
  });
  expect(panel().getByText("Nothing filed yet.")).toBeTruthy();
  const upload = panel().getByRole("button", { name: "Upload" }) as HTMLButtonElement;
  const title = () => panel().getByPlaceholderText("Title, e.g. Employment contract 2026");
  const pick = (name: string, size: number) => {
    const f = new File(["%PDF"], name, { type: "application/pdf" });
    Object.defineProperty(f, "size", { value: size });
    fireEvent.change(panel().getByLabelText("The file"), { target: { files: [f] } });
  };
  pick("contract.pdf", 4);
  fireEvent.change(title(), { target: { value: "C" } });
  expect(upload.disabled).toBe(true);
  fireEvent.change(title(), { target: { value: "Employment contract 2026" } });
  fireEvent.click(panel().getByLabelText("They must read and sign it in their own VEK"));
  fireEvent.click(upload);
  await t.settle();
  expect(seen.map((r) => [r.url, r.init.method, r.init.headers])).toEqual([[`/v1${E}/documents`, "POST", { Authorization: "Bearer tok" }]]);
  const form = seen[0]!.init.body as FormData;
  expect([form.get("title"), form.get("document_type"), form.get("requires_acknowledgement"), (form.get("file") as File).name]).toEqual([
    "Employment contract 2026", "contract", "true", "contract.pdf",
  ]);
  expect(screen.getByRole("status").textContent).toBe("Filed.");

  pick("scan.pdf", 21 * 1024 * 1024);
  fireEvent.change(title(), { target: { value: "ID scan" } });
  fireEvent.click(upload);
  await t.settle();
  expect(panel().getByRole("alert").textContent).toBe("scan.pdf: over the 20 MB limit");
  expect(seen).toHaveLength(1);

  offline = true;
  pick("id.pdf", 10);
  fireEvent.click(upload);
  await t.settle();
  expect(panel().getByRole("alert").textContent).toBe(NEEDS_CONNECTION);
}, 30_000);

it.each([
  ["Write the contract", "builtin:contract"],
  ["Renewal letter", "builtin:contract_renewal"],
])("a letter from the Contract tab's %s goes with the contract", async (button, ref) => {
  const previews: unknown[] = [];
  const t = await open("?tab=contract", {}, (req) => {
    if (req.method === "GET" && req.path === `${E}/contracts`) {
      return { status: 200, json: { contracts: [{ id: "con-7", status: "active", contract_type: "fixed_term", contract_label: "Fixed term", start_on: "2026-01-01", end_on: "2026-12-31", days_left: 200, notice_days: 30, hours_per_week: 48 }], contract_types: [] } };
    }
    if (req.path === `${E}/letters/preview`) {
      previews.push(req.body);
      return { status: 200, json: { title: "Contract", body: "Dear Moses,", requires_signature: true, kind: "contract", missing: [] } };
    }
    if (req.method === "POST" && req.path === `${E}/letters`) return { status: 201, json: { id: "let-9" } };
    return undefined;
  });
  fireEvent.click(panel().getByRole("button", { name: button }));
  await t.settle();
  expect(previews).toEqual([{ template_ref: ref, values: {} }]);
  fireEvent.click(panel().getByRole("button", { name: "Send for signature" }));
  await t.settle();
  const sent = t.asked(`${E}/letters`).filter((r) => r.method === "POST");
  expect(sent.map((r) => (r.body as { contract_id: unknown }).contract_id)).toEqual(["con-7"]);
});
