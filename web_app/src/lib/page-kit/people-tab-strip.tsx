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
          {t.label}
        </PageLink>
      ))}
    </nav>
  );
}
