// Hours, overtime and lateness from attendance: the week's timesheets to
// approve, absence patterns, the time rules and the clock-in kiosks.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageHeader } from "@web/lib/page-frame/frame";
import { ListTabs } from "@web/lib/page-kit/list-toolbar";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { KiosksTab } from "./kiosks-tab";
import { PatternsTab } from "./patterns-tab";
import { RulesTab } from "./rules-tab";
import { TABS, TEXT, type TabKey } from "./time-logic";
import { TimesheetsTab } from "./timesheets-tab";
import "./time.css";

const ROUTE = "/light/people/time";
export const ENTRY_KEYS = [] as const;

export default function TimePage() {
  const auth = useAuthSession({ requireBusiness: true });
  const [tab, setTab] = useState<TabKey>("timesheets");
  if (!auth.token) return null;
  return (
    <PageHeader title={TEXT.title} subtitle={TEXT.detail}>
      <PeopleTabStrip current={ROUTE} />
      <ListTabs tabs={TABS} value={tab} onChange={setTab} />
      {tab === "timesheets" ? <TimesheetsTab /> : null}
      {tab === "patterns" ? <PatternsTab /> : null}
      {tab === "rules" ? <RulesTab /> : null}
      {tab === "kiosks" ? <KiosksTab /> : null}
    </PageHeader>
  );
}
