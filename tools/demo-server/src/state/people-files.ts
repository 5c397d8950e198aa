// What the people pages keep about each person across the staff (licences,
// conduct records, contracts, letters, documents) and the figures derived
// from them, so the licences, cases and contracts pages and Today agree.
import type { ContractRecord, CredentialRecord } from "../seed-employee-file.js";
import { nowText, type DemoState } from "../state.js";

export const LICENCE_TYPES: Record<string, string> = {
  guard_licence: "Security guard licence", firearm_licence: "Firearm licence", first_aid: "First aid certificate", fire_safety: "Fire safety certificate",
  driving_permit: "Driving permit", medical_fitness: "Medical fitness", police_clearance: "Police clearance", training_certificate: "Training certificate", other: "Other",
};
export const CASE_KINDS: Record<string, string> = {
  verbal_warning: "Verbal warning", written_warning: "Written warning", final_warning: "Final warning", suspension: "Suspension", dismissal: "Dismissal",
  incident: "Incident", complaint: "Complaint", commendation: "Commendation",
};
export const CONTRACT_TYPES: Record<string, string> = { permanent: "Permanent", fixed_term: "Fixed term", casual: "Casual", internship: "Internship" };

// Licences count as running out this many days ahead; contracts as ending.
export const LICENCE_WINDOW_DAYS = 30;
export const CONTRACT_WINDOW_DAYS = 60;

export function today(state: DemoState): string {
  return nowText(state).slice(0, 10);
}

export const nameOf = (state: DemoState, id: string | null) => state.staff.employees.find((e) => e.id === id)?.full_name ?? null;

const daysBetween = (from: string, to: string) => Math.round((Date.parse(to.slice(0, 10)) - Date.parse(from.slice(0, 10))) / 86_400_000);

export function credentialRecord(state: DemoState, c: CredentialRecord) {
  const days_left = c.expires_on ? daysBetween(today(state), c.expires_on) : null;
  const stateText = days_left === null ? "no_expiry" : days_left < 0 ? "expired" : days_left <= 60 ? "expiring" : "valid";
  return { ...c, employee_name: nameOf(state, c.employee_id), type_label: LICENCE_TYPES[c.credential_type] ?? c.credential_type, state: stateText, days_left };
}

export function contractRecord(state: DemoState, c: ContractRecord) {
  const days_left = c.end_on ? daysBetween(today(state), c.end_on) : null;
  return { ...c, contract_label: CONTRACT_TYPES[c.contract_type] ?? c.contract_type, days_left };
}

// Expired, or running out within the window.
export function credentialsExpiring(state: DemoState, businessId: string) {
  return state.employeeFiles.credentials
    .filter((c) => c.business_id === businessId)
    .map((c) => credentialRecord(state, c))
    .filter((c) => c.days_left !== null && c.days_left <= LICENCE_WINDOW_DAYS)
    .sort((a, b) => (a.days_left ?? 0) - (b.days_left ?? 0));
}

// Contracts in force whose end date has passed or falls within the window.
export function contractsEnding(state: DemoState, businessId: string) {
  return state.employeeFiles.contracts
    .filter((c) => c.business_id === businessId && c.status === "active" && c.end_on !== null)
    .map((c) => contractRecord(state, c))
    .filter((c) => (c.days_left ?? Infinity) <= CONTRACT_WINDOW_DAYS)
    .sort((a, b) => (a.days_left ?? 0) - (b.days_left ?? 0))
    .map((c) => ({ ...c, employee_name: nameOf(state, c.employee_id), end_date: c.end_on }));
}

// Letters sent for signing and not signed yet.
export function lettersWaiting(state: DemoState, businessId: string) {
  return state.employeeFiles.letters
    .filter((l) => l.business_id === businessId && l.status === "issued" && l.requires_signature && l.signed_at === null)
    .map((l) => ({ id: l.id, employee_id: l.employee_id, employee_name: nameOf(state, l.employee_id), title: l.title, kind: l.kind, sent_at: l.issued_at }));
}

// Documents filed on a person that wait for them to acknowledge.
export function documentsUnsigned(state: DemoState, businessId: string) {
  return state.employeeJob.documents
    .filter((d) => d.business_id === businessId && d.requires_acknowledgement && d.acknowledgement_status === "pending")
    .map((d) => ({ id: d.id, employee_id: d.employee_id, employee_name: nameOf(state, d.employee_id), title: d.title, created_at: d.created_at }));
}

export function openCaseCount(state: DemoState, businessId: string): number {
  return state.employeeFiles.cases.filter((c) => c.business_id === businessId && c.status === "open").length;
}
