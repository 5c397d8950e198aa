// The people area's tab strip entries, in their order, and the weekday-set words
// the people pages share.
import type { EmployeeAccess } from "@ui/shared/employee-access";
import { employeeMayOpen } from "@ui/shared/employee-access";

export interface PeopleTab {
  path: string;
  label: string;
  hint: string;
}

export const PEOPLE_TABS: readonly PeopleTab[] = [
  { path: "/light/people", label: "Today", hint: "Who is in, and what needs you." },
  { path: "/light/people/directory", label: "People", hint: "Everybody, in a sheet." },
  { path: "/light/people/cover", label: "Cover", hint: "Every post and shift, and who is standing it." },
  { path: "/light/people/sites", label: "Sites", hint: "Client sites, their posts, and people needed." },
  { path: "/light/people/recruitment", label: "Hiring", hint: "Who has applied, and where they got to." },
  { path: "/light/people/onboarding", label: "Joining", hint: "Getting somebody started, and out." },
  { path: "/light/people/leave", label: "Leave", hint: "Who is off, and who is asking." },
  { path: "/light/people/roster", label: "Roster", hint: "Who is working, and when." },
  { path: "/light/people/attendance", label: "Attendance", hint: "Who worked, and who did not." },
  { path: "/light/people/time", label: "Time", hint: "Hours, overtime and lateness; approve the week; kiosks at the gate." },
  { path: "/light/people/licences", label: "Licences", hint: "Licences and certificates, and when they run out." },
  { path: "/light/people/cases", label: "Discipline", hint: "Warnings, incidents and commendations." },
  { path: "/light/people/letters", label: "Letters", hint: "Offers, contracts, warnings and certificates — and who has signed." },
  { path: "/light/people/access", label: "Access", hint: "Who can sign in to the staff app, and what they can do." },
  { path: "/light/people/departments", label: "Departments", hint: "The parts of the business, and who is in each." },
  { path: "/light/people/roles", label: "Roles", hint: "The jobs people hold." },
  { path: "/light/people/structure", label: "Org chart", hint: "Who reports to whom; move people between departments." },
  { path: "/light/people/benefits", label: "Benefits", hint: "What you give beyond pay." },
  { path: "/light/payroll", label: "Pay", hint: "Who is due a wage, and paying them." },
];

// The entries an account may open: all for owners, the permitted ones for an employee.
export function peopleTabsFor(access: EmployeeAccess | null): PeopleTab[] {
  return access ? PEOPLE_TABS.filter((t) => employeeMayOpen(access, t.path)) : [...PEOPLE_TABS];
}

const DAY_NAMES = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"];
const SETS: Record<string, string> = { "1234567": "Every day", "12345": "Mon–Fri", "123456": "Mon–Sat", "67": "Weekends" };

// A weekday set, digits 1 (Monday) to 7 (Sunday), in words.
export function weekdaysText(days: string): string {
  const named = SETS[days];
  if (named) return named;
  return [...days]
    .map((d) => DAY_NAMES[Number(d) - 1])
    .filter((d): d is string => d !== undefined)
    .join(", ");
}
