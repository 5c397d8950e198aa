// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { expect, it } from "vitest";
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

it("shows the person, their badge, the header buttons, the tabs and the overview", async () => {
  await open();
  expect(screen.getByRole("heading", { name: "Moses Okello" })).toBeTruthy();
  expect(screen.getByText("On probation")).toBeTruthy();
  expect(screen.getByText(`KD-002 · Night guard · Security · joined ${hiredText}`)).toBeTruthy();
  expect(screen.getByRole("link", { name: "← People" }).getAttribute("href")).toBe("/light/people");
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
  ["?tab=nothing", "Overview"],
])("%s opens the %s tab and leaves the address bare", async (query, tab) => {
  await open(query);
  expect(screen.getByRole("tab", { selected: true }).textContent).toMatch(new RegExp(`^${tab}`));
  expect(window.location.search).toBe("");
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
