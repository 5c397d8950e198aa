// Benefit plans, what each side pays, and who is on each.
import { useCallback, useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusiness, useBusinessData } from "@web/lib/page-kit/data";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { EnrolDialog, PlanDialog } from "./benefit-dialogs";
import {
  activeOn,
  BENEFITS_PATH,
  endBody,
  enrolBody,
  headingDetail,
  moneyList,
  offPlan,
  planAmountsLine,
  planCurrency,
  planKindLine,
  readBenefits,
  showTiles,
  takenOffNotice,
  takeOffLabel,
  TEXT,
  type Plan,
} from "./benefits-logic";
import "@web/lib/page-kit/people-records.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

const ROUTE = "/light/people/benefits";

export default function BenefitsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? BENEFITS_PATH : null);
  const business = useBusiness(auth);
  const a = useMemo(() => readBenefits(page.data), [page.data]);
  const runner = usePeopleActionRunner(page.reload);
  const [adding, setAdding] = useState(false);
  const [enrolling, setEnrolling] = useState<Plan | null>(null);
  const add = useCallback(() => setAdding(true), []);
  usePageKeys({ onNew: add });
  if (!auth.token) return null;
  const answered = page.data !== null;
  const currency = planCurrency(business.data?.base_currency);
  const closeForms = () => {
    setAdding(false);
    setEnrolling(null);
    runner.setError(null);
  };

  return (
    <PageHeader
      title={TEXT.title}
      subtitle={answered ? headingDetail(a) : TEXT.detail}
      actions={[{ label: TEXT.newPlan, icon: "plus", primary: true, onClick: add }]}
    >
      <PeopleTabStrip current={ROUTE} />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={TEXT.loadWhat} />
      {runner.error && !adding && !enrolling ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      {answered && a.plans.length === 0 ? (
        <div className="vek-pr-empty">
          <h2>{TEXT.emptyTitle}</h2>
          <p className="vek-muted">{TEXT.emptyDetail}</p>
          <button type="button" className="vek-primary" onClick={add}>
            {TEXT.emptyAdd}
          </button>
        </div>
      ) : null}
      {answered && showTiles(a) ? (
        <div className="vek-pr-tiles">
          <div className="vek-pr-tile">
            <strong>{moneyList(a.employerMonthly)}</strong>
            {TEXT.youPay}
          </div>
          <div className="vek-pr-tile">
            <strong>{moneyList(a.employeeMonthly)}</strong>
            {TEXT.theyPay}
          </div>
        </div>
      ) : null}
      <ul className="vek-pr-list" aria-label={TEXT.title}>
        {a.plans.map((p) => {
          const on = activeOn(p, a.enrollments);
          return (
            <li key={p.id}>
              <div className="vek-pr-main">
                <strong>{p.name}</strong>
                <p className="vek-muted">{planKindLine(p)}</p>
                <p>{planAmountsLine(p, on.length)}</p>
                <div className="vek-row vek-wrap">
                  {on.map((e) => (
                    <span key={e.id} className="vek-row">
                      {e.employee_name ?? "Somebody"}
                      <button
                        type="button"
                        aria-label={takeOffLabel(e, p)}
                        title={takeOffLabel(e, p)}
                        disabled={runner.busy !== null}
                        onClick={() =>
                          void runner.run(
                            "end",
                            () => pageWrite(`/hr/benefit-enrollments/${encodeURIComponent(e.id)}`, { method: "PATCH", body: endBody(), queue: "never" }),
                            takenOffNotice(e, p),
                            TEXT.failed,
                          )
                        }
                      >
                        ×
                      </button>
                    </span>
                  ))}
                </div>
              </div>
              <button type="button" onClick={() => setEnrolling(p)}>
                {TEXT.putOn}
              </button>
            </li>
          );
        })}
      </ul>
      {answered ? (
        <p className="vek-muted">
          {TEXT.footer} <PageLink href="/light/payroll">{TEXT.pay}</PageLink>.
        </p>
      ) : null}
      {adding ? (
        <PlanDialog
          currency={currency}
          busy={runner.busy !== null}
          error={runner.error}
          onClose={closeForms}
          onSave={(body) =>
            void runner.run("plan", () => pageWrite("/hr/benefit-plans", { method: "POST", body, queue: "never" }), TEXT.planAdded, TEXT.failed).then((done) => {
              if (done !== null) closeForms();
            })
          }
        />
      ) : null}
      {enrolling ? (
        <EnrolDialog
          plan={enrolling}
          people={offPlan(a, enrolling)}
          busy={runner.busy !== null}
          error={runner.error}
          onClose={closeForms}
          onSave={(id) =>
            void runner.run("enrol", () => pageWrite("/hr/benefit-enrollments", { method: "POST", body: enrolBody(id, enrolling), queue: "never" }), TEXT.theyAreOn, TEXT.failed).then((done) => {
              if (done !== null) closeForms();
            })
          }
        />
      ) : null}
    </PageHeader>
  );
}
