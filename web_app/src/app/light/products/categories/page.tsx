// The product categories page: groups and their subcategories, the one new
// products start on, and turning categories off the product editor's picker.
import { useState } from "react";
import type { WriteAnswer } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId, listOf } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { runWrite } from "@web/lib/page-kit/write";
import { addCategory, editCategory, setActive, setDefault } from "./api";
import {
  addBody,
  cascadeCalls,
  CATEGORIES_PATH,
  editBody,
  groupRows,
  headingText,
  PRODUCTS_HREF,
  startNotice,
  switchedNotice,
  TEXT,
  turnOffAsk,
  UNITS_HREF,
  type Category,
  type DraftCategory,
  type Editing,
} from "./categories-logic";
import { CategoryDialog } from "./category-dialog";
import { CategoryRow } from "./category-row";
import "./categories.css";

// The categories page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function CategoriesPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const list = usePageData<unknown>(token ? CATEGORIES_PATH : null, token, { scope: businessId(auth) });
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const [showOff, setShowOff] = useState(false);
  const [editing, setEditing] = useState<Editing | null>(null);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const newGroup = () => setEditing({ mode: "new", parent: null });
  usePageKeys({ onNew: newGroup });

  if (!token) return null;
  const categories = listOf<Category>(list.data);
  const rows = groupRows(categories, showOff);
  const hasOff = categories.some((c) => !c.is_active);

  // Sends the calls one after another; stops at the first failure. Null when all went.
  const send = async (calls: Array<() => Promise<WriteAnswer<unknown>>>): Promise<string | null> => {
    setBusy(true);
    setError(null);
    showNotice(null);
    let failed: string | null = null;
    for (const call of calls) {
      const done = await runWrite(call, { failed: TEXT.failed });
      if (done.kind === "failed") {
        failed = done.error;
        break;
      }
    }
    setBusy(false);
    list.reload();
    return failed;
  };
  const act = async (calls: Array<() => Promise<WriteAnswer<unknown>>>, success: string) => {
    const failed = await send(calls);
    if (failed) setError(failed);
    else showNotice(success);
  };

  const startHere = (c: Category | null) => void act([() => setDefault(c?.id ?? null)], startNotice(c));
  const switchGroup = (group: Category) => {
    const calls = cascadeCalls(group, categories).map((c) => () => setActive(c.id, c.is_active));
    const run = () => act(calls, switchedNotice(group, !group.is_active));
    if (!group.is_active) return void run();
    const { title, detail } = turnOffAsk(group, categories);
    setAsk({ title, detail, reason: null, confirmLabel: TEXT.turnItOff, danger: true, onConfirm: run });
  };
  const switchSub = (sub: Category) => void act([() => setActive(sub.id, !sub.is_active)], switchedNotice(sub, !sub.is_active));
  const save = async (draft: DraftCategory): Promise<string | null> => {
    if (!editing) return null;
    const call = editing.mode === "edit" ? () => editCategory(editing.category.id, editBody(draft, editing.parent !== null)) : () => addCategory(addBody(draft, editing.parent));
    const failed = await send([call]);
    if (failed) return failed;
    showNotice(editing.mode === "edit" ? TEXT.saved : TEXT.added);
    setEditing(null);
    return null;
  };

  const footer = (
    <>
      <p>
        How things are counted is in <PageLink href={UNITS_HREF}>{TEXT.units}</PageLink>.
      </p>
      <p>{TEXT.footerOff}</p>
    </>
  );

  return (
    <PageHeader
      title={TEXT.title}
      subtitle={list.data === null ? TEXT.before : headingText(categories)}
      actions={[
        { label: TEXT.newGroup, icon: "plus", primary: true, onClick: newGroup },
        { label: TEXT.units, icon: "tags", href: UNITS_HREF },
      ]}
      footer={footer}
    >
      <PageLink className="vek-pc-back" href={PRODUCTS_HREF}>
        {TEXT.back}
      </PageLink>
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={list.data !== null} what={TEXT.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {list.data !== null && categories.length === 0 ? (
        <div className="vek-pc-empty">
          <strong>{TEXT.emptyTitle}</strong>
          <p>{TEXT.emptyBody}</p>
          <button type="button" className="vek-primary" onClick={newGroup}>
            {TEXT.addFirst}
          </button>
        </div>
      ) : null}
      {categories.length > 0 ? (
        <section className="vek-pc-list" aria-label={TEXT.title}>
          {hasOff ? (
            <div className="vek-row">
              <button type="button" onClick={() => setShowOff((v) => !v)}>
                {showOff ? TEXT.hideOff : TEXT.showOff}
              </button>
            </div>
          ) : null}
          <ul className="vek-pc-rows">
            {rows.map(({ group, subs, allSubs }) => (
              <li key={group.id} className="vek-pc-group">
                <CategoryRow
                  c={group}
                  subCount={allSubs.length}
                  busy={busy}
                  onStart={startHere}
                  onAddSub={() => setEditing({ mode: "new", parent: group })}
                  onEdit={() => setEditing({ mode: "edit", category: group, parent: null })}
                  onSwitch={() => switchGroup(group)}
                />
                {subs.length > 0 ? (
                  <ul className="vek-pc-subs">
                    {subs.map((sub) => (
                      <li key={sub.id}>
                        <CategoryRow
                          c={sub}
                          busy={busy}
                          onStart={startHere}
                          onEdit={() => setEditing({ mode: "edit", category: sub, parent: group })}
                          onSwitch={() => switchSub(sub)}
                        />
                      </li>
                    ))}
                  </ul>
                ) : null}
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      {editing ? <CategoryDialog editing={editing} onSave={save} onClose={() => setEditing(null)} /> : null}
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </PageHeader>
  );
}
