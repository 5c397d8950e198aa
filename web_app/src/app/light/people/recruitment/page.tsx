// Hiring: the open roles, everybody who applied, the talent pool, the careers
// page switch, and adding a candidate by hand.
import { useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { useBusiness, useBusinessData } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { AddCandidateDialog } from "./add-candidate";
import { CandidatesTable } from "./candidates-table";
import { H, HIRING_PATH, headingText, poolTabLabel, readOverview, tabOfQuery, type HiringTab } from "./hiring-logic";
import { HiringNumbersRow, Insights } from "./insights";
import { CareersCard, RoleCards } from "./role-cards";
import { TemplatesEditor } from "./templates-editor";
import "./hiring.css";

// `tab` picks the tab the page opens on.
export const ENTRY_KEYS = ["tab"] as const;

export default function HiringPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? HIRING_PATH : null);
  const business = useBusiness(auth);
  const overview = useMemo(() => readOverview(page.data), [page.data]);
  const [tab, setTab] = useState<HiringTab>("Roles");
  const [adding, setAdding] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  useHandOff(
    (q) => {
      setTab(tabOfQuery(q.get("tab")));
      return true;
    },
    { keys: ENTRY_KEYS },
  );

  if (!auth.token) return null;
  const answered = page.data !== null;
  const currency = business.data?.base_currency ?? "UGX";
  const say = (text: string | null, failed: string | null) => {
    setError(failed);
    setNotice(text);
  };

  const switchCareers = async (enabled: boolean, intro: string | null) => {
    setBusy(true);
    const out = await runWrite(() => pageWrite("/hr/careers", { method: "PUT", body: { enabled, intro }, queue: "never" }), { failed: H.careersFailed });
    setBusy(false);
    if (out.kind === "failed") return say(null, out.error);
    say(null, null);
    page.reload();
  };

  return (
    <PageHeader
      title={H.title}
      subtitle={answered ? headingText(overview) : H.emptyHeading}
      actions={[
        { label: H.newRole, icon: "plus", primary: true, href: H.newRoleHref },
        { label: H.addCandidate, icon: "plus", onClick: () => setAdding(true) },
      ]}
    >
      <PeopleTabStrip current="/light/people/recruitment" />
      <HiringNumbersRow account={auth} />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={H.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {answered ? <CareersCard account={auth} overview={overview} busy={busy} onSwitch={(on, intro) => void switchCareers(on, intro)} /> : null}
      <div className="vek-kit-tabs vek-hiring-tabs" role="tablist" aria-label={H.title}>
        {H.tabs.map((t) => (
          <button key={t} type="button" role="tab" className="vek-kit-tab" aria-selected={tab === t} onClick={() => setTab(t)}>
            {t === "Talent pool" ? poolTabLabel(overview.pool_count) : t}
          </button>
        ))}
      </div>
      {tab === "Roles" ? (answered ? <RoleCards overview={overview} onCopied={() => say("Copied ✓", null)} /> : page.error ? null : <p className="vek-muted">{H.loading}</p>) : null}
      {tab === "Candidates" ? <CandidatesTable account={auth} roles={[...overview.roles, ...overview.past_roles]} onNotice={say} /> : null}
      {tab === "Talent pool" ? (
        <>
          <p className="vek-muted">{H.poolIntro}</p>
          <CandidatesTable account={auth} roles={[...overview.roles, ...overview.past_roles]} pool onNotice={say} />
        </>
      ) : null}
      {tab === "Messages" ? <TemplatesEditor account={auth} /> : null}
      {tab === "Insights" ? <Insights account={auth} roleId={null} /> : null}
      {adding ? <AddCandidateDialog overview={overview} currency={currency} onClose={() => setAdding(false)} /> : null}
    </PageHeader>
  );
}
