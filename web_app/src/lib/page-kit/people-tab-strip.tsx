// The tab strip under the heading of every people page: the current entry
// marked and scrolled to the middle of the strip.
import { useLayoutEffect, useRef } from "react";
import { keptEmployeeAccess } from "@ui/shared/employee-access";
import { PageLink } from "@ui/shared/page-link";
import { peopleTabsFor } from "./people-tabs";
import "./people.css";

export function PeopleTabStrip({ current }: { current: string }) {
  const tabs = peopleTabsFor(keptEmployeeAccess());
  const strip = useRef<HTMLElement>(null);
  useLayoutEffect(() => {
    const nav = strip.current;
    const here = nav?.querySelector<HTMLElement>('[aria-current="page"]');
    if (!nav || !here) return;
    nav.scrollLeft = here.offsetLeft - (nav.clientWidth - here.offsetWidth) / 2;
  }, [current]);
  return (
    <nav className="vek-people-tabs" aria-label="People" ref={strip}>
      {tabs.map((t) => (
        <PageLink key={t.path} href={t.path} title={t.hint} aria-current={t.path === current ? "page" : undefined}>
// The people section's tab strip, under the heading of every people page.
// An employee sees only the tabs their access lets them open; the current
// page's tab is marked and scrolled to the middle of the strip.
import { useEffect, useRef } from "react";
import { keptEmployeeAccess, employeeMayOpen } from "@ui/shared/employee-access";
import { PageLink } from "@ui/shared/page-link";
import "./people-tab-strip.css";

export const PEOPLE_TABS: ReadonlyArray<readonly [path: string, label: string, hint: string]> = [
  ["/light/people", "Today", "Who is in, and what needs you."],
  ["/light/people/directory", "People", "Everybody, in a sheet."],
  ["/light/people/cover", "Cover", "Every post and shift, and who is standing it."],
  ["/light/people/sites", "Sites", "Client sites, their posts, and people needed."],
  ["/light/people/recruitment", "Hiring", "Who has applied, and where they got to."],
  ["/light/people/onboarding", "Joining", "Getting somebody started, and out."],
  ["/light/people/leave", "Leave", "Who is off, and who is asking."],
  ["/light/people/roster", "Roster", "Who is working, and when."],
  ["/light/people/attendance", "Attendance", "Who worked, and who did not."],
  ["/light/people/time", "Time", "Hours, overtime and lateness; approve the week; kiosks at the gate."],
  ["/light/people/licences", "Licences", "Licences and certificates, and when they run out."],
  ["/light/people/cases", "Discipline", "Warnings, incidents and commendations."],
  ["/light/people/letters", "Letters", "Offers, contracts, warnings and certificates — and who has signed."],
  ["/light/people/access", "Access", "Who can sign in to the staff app, and what they can do."],
  ["/light/people/departments", "Departments", "The parts of the business, and who is in each."],
  ["/light/people/roles", "Roles", "The jobs people hold."],
  ["/light/people/structure", "Org chart", "Who reports to whom; move people between departments."],
  ["/light/people/benefits", "Benefits", "What you give beyond pay."],
  ["/light/payroll", "Pay", "Who is due a wage, and paying them."],
];

export function peopleTabsFor(current: string): Array<{ path: string; label: string; hint: string; current: boolean }> {
  const access = keptEmployeeAccess();
  return PEOPLE_TABS.filter(([path]) => !access || employeeMayOpen(access, path)).map(([path, label, hint]) => ({ path, label, hint, current: path === current }));
}

export function PeopleTabStrip({ current }: { current: string }) {
  const strip = useRef<HTMLElement>(null);
  useEffect(() => {
    const nav = strip.current;
    const here = nav?.querySelector<HTMLElement>("[aria-current='page']");
    if (!nav || !here) return;
    nav.scrollLeft = Math.max(0, here.offsetLeft - (nav.clientWidth - here.offsetWidth) / 2);
  }, [current]);
  return (
    <nav ref={strip} className="vek-people-tabs" aria-label="People">
      {peopleTabsFor(current).map((t) => (
        <PageLink key={t.path} href={t.path} title={t.hint} aria-current={t.current ? "page" : undefined} className="vek-people-tab">
          {t.label}
        </PageLink>
      ))}
    </nav>
  );
}
