// Licences and certificates across all staff, with when each runs out.
import { useCallback, useMemo, useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs, SearchBox } from "@web/lib/page-kit/list-toolbar";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { LicenceDialog, RenewDialog } from "@web/lib/page-kit/staff-record-forms";
import { expiryText, LICENCE_TYPES, renewBody } from "@web/lib/page-kit/staff-records";
import {
  CREDENTIALS_PATH,
  dayText,
  DIRECTORY_PATH,
  FILTERS,
  nothingShown,
  pickPeople,
  readLicences,
  removeQuestion,
  renewedNotice,
  renewTitle,
  rowLine,
  shownLicences,
  TEXT,
  tiles,
  todayUtc,
  type Licence,
  type LicenceFilter,
} from "./licences-logic";
import "@web/lib/page-kit/people-records.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";
import { pageWrite } from "@web/lib/page-kit/write";

const ROUTE = "/light/people/licences";

export default function LicencesPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? CREDENTIALS_PATH : null);
  const [adding, setAdding] = useState(false);
  const directory = useBusinessData<unknown>(auth, auth.session && adding ? DIRECTORY_PATH : null);
  const answer = useMemo(() => readLicences(page.data), [page.data]);
  const people = useMemo(() => pickPeople(directory.data), [directory.data]);
  const runner = usePeopleActionRunner(page.reload);
  const [filter, setFilter] = useState<LicenceFilter>("attention");
  const [kind, setKind] = useState("");
  const [search, setSearch] = useState("");
  const [renewing, setRenewing] = useState<Licence | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const add = useCallback(() => setAdding(true), []);
  usePageKeys({ search: searchRef, onNew: add });

  const shown = useMemo(() => shownLicences(answer.credentials, filter, kind, search), [answer.credentials, filter, kind, search]);
  if (!auth.token) return null;
  const answered = page.data !== null;
  const kinds = answer.types.length > 0 ? answer.types : LICENCE_TYPES;

  const remove = (l: Licence) =>
    setConfirm({
      title: removeQuestion(l),
      message: TEXT.removeWhy,
      confirmLabel: TEXT.remove,
      tone: "danger",
      onConfirm: () => runner.run("remove", () => pageWrite(`${CREDENTIALS_PATH}/${encodeURIComponent(l.id)}`, { method: "DELETE", queue: "never" }), TEXT.removed),
    });

  return (
    <PageHeader title={TEXT.title} subtitle={TEXT.detail} actions={[{ label: TEXT.add, icon: "plus", primary: true, onClick: add }]}>
      <PeopleTabStrip current={ROUTE} />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={TEXT.loadWhat} />
      {runner.error && !adding && !renewing ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      {answered && answer.credentials.length === 0 ? (
        <div className="vek-pr-empty">
          <h2>{TEXT.emptyTitle}</h2>
          <p className="vek-muted">{TEXT.emptyDetail}</p>
          <button type="button" className="vek-primary" onClick={add}>
            {TEXT.emptyAdd}
          </button>
        </div>
      ) : answered ? (
        <>
          <div className="vek-pr-tiles">
            {tiles(answer.summary).map((t) => (
              <div key={t.label} className={`vek-pr-tile vek-pr-tone-${t.tone}`}>
                <strong>{t.value}</strong>
                {t.label}
              </div>
            ))}
          </div>
          <div className="vek-pr-tools">
            <ListTabs tabs={FILTERS} value={filter} onChange={setFilter} />
            <select aria-label="Kind" value={kind} onChange={(e) => setKind(e.target.value)}>
              <option value="">{TEXT.everyKind}</option>
              {kinds.map(([k, w]) => (
                <option key={k} value={k}>
                  {w}
                </option>
              ))}
            </select>
            <SearchBox label={TEXT.search} value={search} onChange={setSearch} inputRef={searchRef} />
          </div>
          {shown.length === 0 ? <p className="vek-muted">{nothingShown(filter)}</p> : null}
          <ul className="vek-pr-list" aria-label={TEXT.title}>
            {shown.map((l) => {
              const exp = expiryText(l, dayText);
              return (
                <li key={l.id}>
                  <div className="vek-pr-main">
                    <PageLink href={`/light/people/${encodeURIComponent(l.employee_id)}?tab=licences`}>{l.employee_name ?? "Somebody"}</PageLink>
                    <p className="vek-muted">{rowLine(l)}</p>
                  </div>
                  <span className={`vek-pr-tone-${exp.tone}`}>{exp.text}</span>
                  <button type="button" disabled={runner.busy !== null} onClick={() => setRenewing(l)}>
                    {TEXT.renew}
                  </button>
                  <button type="button" disabled={runner.busy !== null} onClick={() => remove(l)}>
                    {TEXT.remove}
                  </button>
                </li>
              );
            })}
          </ul>
        </>
      ) : null}
      {adding ? (
        <LicenceDialog
          people={people}
          error={runner.error}
          onClose={() => {
            setAdding(false);
            runner.setError(null);
          }}
          onSave={async (body) => (await runner.run("add", () => pageWrite(CREDENTIALS_PATH, { method: "POST", body, queue: "never" }), TEXT.saved)) !== null}
        />
      ) : null}
      {renewing ? (
        <RenewDialog
          title={renewTitle(renewing)}
          number={renewing.number ?? ""}
          error={runner.error}
          onClose={() => {
            setRenewing(null);
            runner.setError(null);
          }}
          onSave={async (expires, number) =>
            (await runner.run(
              "renew",
              () => pageWrite(`${CREDENTIALS_PATH}/${encodeURIComponent(renewing.id)}`, { method: "PATCH", body: renewBody(expires, number, todayUtc()), queue: "never" }),
              renewedNotice(renewing),
            )) !== null
          }
        />
      ) : null}
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </PageHeader>
  );
}
