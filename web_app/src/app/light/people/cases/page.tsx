// Warnings, incidents and commendations across all staff, each closed with its outcome.
import { useCallback, useMemo, useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs, SearchBox } from "@web/lib/page-kit/list-toolbar";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { CloseRecordDialog, RecordDialog } from "@web/lib/page-kit/staff-record-forms";
import { closeBody } from "@web/lib/page-kit/staff-records";
import { dayText, DIRECTORY_PATH, pickPeople, todayUtc } from "../licences/licences-logic";
import { casesPath, CASES_PATH, emptyTitle, FILTERS, headingDetail, kindWord, readCases, readSites, shownCases, SITES_PATH, TEXT, type CaseFilter, type CaseRecord } from "./cases-logic";
import "@web/lib/page-kit/people-records.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

const ROUTE = "/light/people/cases";

export default function CasesPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const [filter, setFilter] = useState<CaseFilter>("open");
  const page = useBusinessData<unknown>(auth, auth.session ? casesPath(filter) : null);
  const [adding, setAdding] = useState(false);
  const directory = useBusinessData<unknown>(auth, auth.session && adding ? DIRECTORY_PATH : null);
  const sitesData = useBusinessData<unknown>(auth, auth.session && adding ? SITES_PATH : null);
  const answer = useMemo(() => readCases(page.data), [page.data]);
  const people = useMemo(() => pickPeople(directory.data), [directory.data]);
  const sites = useMemo(() => readSites(sitesData.data), [sitesData.data]);
  const runner = usePeopleActionRunner(page.reload);
  const [kind, setKind] = useState("");
  const [search, setSearch] = useState("");
  const [closing, setClosing] = useState<CaseRecord | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const add = useCallback(() => setAdding(true), []);
  usePageKeys({ search: searchRef, onNew: add });

  const shown = useMemo(() => shownCases(answer.cases, kind, search), [answer.cases, kind, search]);
  if (!auth.token) return null;
  const answered = page.data !== null;
  const at = (c: CaseRecord) => `${CASES_PATH}/${encodeURIComponent(c.id)}`;
  const reopen = (c: CaseRecord) => void runner.run("reopen", () => pageWrite(at(c), { method: "PATCH", body: { status: "open" }, queue: "never" }), TEXT.reopened);

  return (
    <PageHeader title={TEXT.title} subtitle={answered ? headingDetail(answer.open_count) : TEXT.detail} actions={[{ label: TEXT.add, icon: "plus", primary: true, onClick: add }]}>
      <PeopleTabStrip current={ROUTE} />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={TEXT.loadWhat} />
      {runner.error && !adding && !closing ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      <div className="vek-pr-tools">
        <ListTabs tabs={FILTERS} value={filter} onChange={setFilter} />
        <select aria-label="Kind" value={kind} onChange={(e) => setKind(e.target.value)}>
          <option value="">{TEXT.everyKind}</option>
          {answer.kinds.map(([k, w]) => (
            <option key={k} value={k}>
              {w}
            </option>
          ))}
        </select>
        <SearchBox label={TEXT.search} value={search} onChange={setSearch} inputRef={searchRef} />
      </div>
      {answered && shown.length === 0 ? (
        <div className="vek-pr-empty">
          <h2>{emptyTitle(filter)}</h2>
          <p className="vek-muted">{TEXT.emptyDetail}</p>
        </div>
      ) : null}
      <ul className="vek-pr-list" aria-label={TEXT.title}>
        {shown.map((c) => (
          <li key={c.id}>
            <div className="vek-pr-main">
              <p>
                <strong>{kindWord(c)}</strong> {c.title}
              </p>
              <p className="vek-muted">
                {dayText(c.occurred_on)}
                {c.employee_id ? (
                  <>
                    {" · "}
                    <PageLink href={`/light/people/${encodeURIComponent(c.employee_id)}?tab=record`}>{c.employee_name ?? "Somebody"}</PageLink>
                  </>
                ) : null}
                {c.site_name ? ` · ${c.site_name}` : ""}
                {c.status === "closed" ? ` · ${TEXT.closedWord}` : ""}
              </p>
              {c.details ? <p>{c.details}</p> : null}
              {c.outcome ? (
                <p>
                  {TEXT.outcome}
                  {c.outcome}
                </p>
              ) : null}
            </div>
            {c.status === "closed" ? (
              <button type="button" disabled={runner.busy !== null} onClick={() => reopen(c)}>
                {TEXT.reopen}
              </button>
            ) : (
              <button type="button" disabled={runner.busy !== null} onClick={() => setClosing(c)}>
                {TEXT.closeIt}
              </button>
            )}
          </li>
        ))}
      </ul>
      {adding ? (
        <RecordDialog
          title={TEXT.add}
          today={todayUtc()}
          people={people}
          sites={sites}
          error={runner.error}
          kinds={answer.kinds.length > 0 ? answer.kinds : undefined}
          onClose={() => {
            setAdding(false);
            runner.setError(null);
          }}
          onSave={async (body) => (await runner.run("add", () => pageWrite(CASES_PATH, { method: "POST", body, queue: "never" }), TEXT.recorded)) !== null}
        />
      ) : null}
      {closing ? (
        <CloseRecordDialog
          error={runner.error}
          onClose={() => {
            setClosing(null);
            runner.setError(null);
          }}
          onSave={async (outcome) => (await runner.run("close", () => pageWrite(at(closing), { method: "PATCH", body: closeBody(outcome), queue: "never" }), TEXT.closed)) !== null}
        />
      ) : null}
    </PageHeader>
  );
}
