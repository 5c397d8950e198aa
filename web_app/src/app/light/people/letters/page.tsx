// Letters issued to staff, and the templates new letters are written from.
import { useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { ListTabs } from "@web/lib/page-kit/list-toolbar";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { isNoConnection, pageWrite } from "@web/lib/page-kit/write";
import {
  deleteDetail,
  deleteQuestion,
  draftOf,
  FILTERS,
  headingDetail,
  issuedLine,
  letterBadge,
  LETTERS_PATH,
  newDraft,
  readLetters,
  readTemplates,
  saveRequest,
  shownLetters,
  templateMeta,
  TEMPLATES_PATH,
  TEXT,
  type Draft,
  type LetterFilter,
  type Template,
} from "./letters-logic";
import { TemplateEditor } from "./template-editor";
import "@web/lib/page-kit/people-records.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

const ROUTE = "/light/people/letters";
type Tab = "issued" | "templates";
const TABS: ReadonlyArray<{ key: Tab; label: string }> = [
  { key: "issued", label: TEXT.issued },
  { key: "templates", label: TEXT.templates },
];

export default function LettersPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const [tab, setTab] = useState<Tab>("issued");
  const lettersData = useBusinessData<unknown>(auth, auth.session ? LETTERS_PATH : null);
  const templatesData = useBusinessData<unknown>(auth, auth.session && tab === "templates" ? TEMPLATES_PATH : null);
  const letters = useMemo(() => readLetters(lettersData.data), [lettersData.data]);
  const tpl = useMemo(() => readTemplates(templatesData.data), [templatesData.data]);
  const runner = usePeopleActionRunner(templatesData.reload);
  const [filter, setFilter] = useState<LetterFilter>("all");
  // the editor's draft, with a counter so choosing the same template again starts it afresh
  const [editing, setEditing] = useState<{ draft: Draft; n: number } | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  if (!auth.token) return null;
  const current = tab === "issued" ? lettersData : templatesData;
  const answered = current.data !== null;
  const shown = shownLetters(letters, filter);
  const edit = (draft: Draft) => setEditing((e) => ({ draft, n: (e?.n ?? 0) + 1 }));

  const save = async (d: Draft) => {
    const req = saveRequest(d);
    // any refusal reads the same; only a missing connection says so
    const send = () =>
      pageWrite<Template>(req.path, { method: req.method, body: req.body, queue: "never" }).catch((e: unknown) => {
        throw isNoConnection(e) ? e : new Error("");
      });
    const made = await runner.run("save", send, TEXT.saved, TEXT.saveFailed);
    if (made && typeof made.ref === "string") edit(draftOf({ ...made, fields: [] }));
  };
  const remove = (t: Template) =>
    setConfirm({
      title: deleteQuestion(t),
      message: deleteDetail(t),
      confirmLabel: TEXT.delete,
      tone: "danger",
      onConfirm: async () => {
        const gone = await runner.run("delete", () => pageWrite(`${TEMPLATES_PATH}/${encodeURIComponent(t.ref)}`, { method: "DELETE", queue: "never" }), "");
        if (gone !== null && editing?.draft.ref === t.ref) setEditing(null);
      },
    });

  return (
    <PageHeader title={TEXT.title} subtitle={lettersData.data !== null ? headingDetail(letters) : TEXT.detail}>
      <PeopleTabStrip current={ROUTE} />
      <ListTabs tabs={TABS} value={tab} onChange={setTab} />
      <LoadError error={current.error} isAuthError={current.isAuthError} onRetry={current.reload} stale={answered} what={TEXT.loadWhat} />
      {runner.error ? <p role="alert" className="vek-danger">{runner.error}</p> : null}
      <NoticeLine notice={runner.notice} faded={runner.faded} className="vek-notice" />
      {tab === "issued" ? (
        <>
          <div className="vek-pr-tools">
            <ListTabs tabs={FILTERS} value={filter} onChange={setFilter} />
          </div>
          {answered && shown.length === 0 ? <p className="vek-muted">{TEXT.noLetters}</p> : null}
          {shown.length > 0 ? (
            <table className="vek-pr-table">
              <thead>
                <tr>
                  <th>{TEXT.person}</th>
                  <th>{TEXT.letter}</th>
                  <th>{TEXT.issued}</th>
                  <th>{TEXT.status}</th>
                </tr>
              </thead>
              <tbody>
                {shown.map((l) => (
                  <tr key={l.id}>
                    <td>
                      {l.employee_id ? (
                        <PageLink href={`/light/people/${encodeURIComponent(l.employee_id)}?tab=letters`}>{l.employee_name ?? TEXT.somebody}</PageLink>
                      ) : (
                        TEXT.somebody
                      )}
                    </td>
                    <td>{l.title}</td>
                    <td>{issuedLine(l)}</td>
                    <td>{letterBadge(l)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          ) : null}
        </>
      ) : (
        <div className="vek-pr-split">
          <div>
            <button type="button" className="vek-primary" onClick={() => edit(newDraft())}>
              {TEXT.newTemplate}
            </button>
            <ul className="vek-pr-list" aria-label={TEXT.templates}>
              {tpl.templates.map((t) => (
                <li key={t.ref}>
                  <div className="vek-pr-main">
                    <button type="button" className="vek-link" aria-current={editing?.draft.ref === t.ref ? "true" : undefined} onClick={() => edit(draftOf(t))}>
                      {t.title}
                    </button>
                    <p className="vek-muted">{templateMeta(t)}</p>
                  </div>
                  {t.source === "yours" ? (
                    <button type="button" disabled={runner.busy !== null} onClick={() => remove(t)}>
                      {TEXT.delete}
                    </button>
                  ) : null}
                </li>
              ))}
            </ul>
          </div>
          {editing ? (
            <TemplateEditor key={editing.n} draft={editing.draft} kinds={tpl.kinds} fields={tpl.record_fields} busy={runner.busy !== null} onSave={(d) => void save(d)} />
          ) : answered ? (
            <p className="vek-muted">{TEXT.choose}</p>
          ) : null}
        </div>
      )}
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </PageHeader>
  );
}
