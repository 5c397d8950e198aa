// "Categories": what the business calls each kind of money, and the line of
// the profit and loss it lands on. Only the owner changes them.
import { useState } from "react";
import { apiRequest } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, ModalDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { useBusyKeys } from "@web/lib/page-kit/busy-keys";
import { businessId, listOf } from "@web/lib/page-kit/data";
import { usePageRole } from "@web/lib/page-kit/role";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { OwnerNote, SAVE_FAILED, SettingsHeader, StatusLine, useStatusLine } from "../settings-widgets";
import {
  addPlaceholder, archived, archiveTitle, GROUPS_PATH, groupsFor, landsOn, landsTitle, LIST_PATH, moved, restored, shownCategories, TEXTS as T,
  UNPLACED_TAIL, unplacedCount, unplacedLead, type AccountGroup, type Category, type Direction,
} from "./categories-logic";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

const at = (id: string) => `/businesses/current/categories/${encodeURIComponent(id)}`;

const ADD_PATH = "/businesses/current/categories";

export default function CategoriesSettingsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const owner = usePageRole(auth).may("owner");
  const list = usePageData<Category[]>(token && scope ? LIST_PATH : null, token, { scope });
  const [direction, setDirection] = useState<Direction>("expense");
  const [search, setSearch] = useState("");
  const [showArchived, setShowArchived] = useState(false);
  const [name, setName] = useState("");
  const [groups, setGroups] = useState<AccountGroup[] | null>(null);
  const [placing, setPlacing] = useState<Category | null>(null);
  const [renaming, setRenaming] = useState<{ id: string; name: string } | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const line = useStatusLine();
  const writes = useBusyKeys();
  if (!token) return null;

  const all = list.data ? listOf<Category>(list.data) : [];
  const shown = shownCategories(all, direction, search, showArchived);
  const unplaced = unplacedCount(all);

  // one write per record at a time: a second press while it runs sends nothing
  const write = async (path: string, method: "POST" | "PATCH", body: object, notice: string) => {
    const out = await writes.run(`${method} ${path}`, () => runWrite(() => pageWrite(path, { queue: "may-queue", method, body }), { failed: SAVE_FAILED }));
    if (out === null) return false;
    if (out.kind === "failed") {
      line.fail(out.error);
      return false;
    }
    line.tell(out.kind === "queued" && out.notice ? out.notice : notice);
    list.reload();
    return true;
  };
  const place = async (c: Category) => {
    setPlacing(c);
    if (!groups) await apiRequest<AccountGroup[]>(GROUPS_PATH).then((g) => setGroups(listOf<AccountGroup>(g)), () => setGroups([]));
  };
  const add = async () => {
    if (name.trim() === "") return;
    if (await write(ADD_PATH, "POST", { name: name.trim(), direction }, T.added)) setName("");
  };

  return (
    <PageHeader>
      <SettingsHeader title={T.title} detail={T.detail} />
      <OwnerNote owner={owner} what={T.what} />
      <StatusLine error={line.error} notice={line.notice} />
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={list.data !== null} what={T.loadWhat} />
      {unplaced > 0 ? (
        <p className="vek-set-owner">
          {unplacedLead(unplaced)}
          <em>{T.unclassified}</em>
          {UNPLACED_TAIL}
        </p>
      ) : null}
      <div className="vek-set-toolbar">
        <div className="vek-kit-tabs" role="tablist">
          {(["expense", "income"] as const).map((d) => (
            <button key={d} type="button" role="tab" className="vek-kit-tab" aria-selected={direction === d} onClick={() => setDirection(d)}>
              {d === "expense" ? T.out : T.in}
            </button>
          ))}
        </div>
        <input type="search" placeholder={T.search} aria-label={T.search} value={search} onChange={(e) => setSearch(e.target.value)} />
        <button type="button" onClick={() => setShowArchived((a) => !a)}>
          {showArchived ? T.hideArchived : T.showArchived}
        </button>
      </div>
      {owner ? (
        <form
          className="vek-set-toolbar"
          onSubmit={(e) => {
            e.preventDefault();
            void add();
          }}
        >
          <input className="vek-set-add" value={name} placeholder={addPlaceholder(direction)} aria-label={addPlaceholder(direction)} onChange={(e) => setName(e.target.value)} />
          <button type="submit" className="vek-primary" disabled={name.trim() === "" || writes.keys.has(`POST ${ADD_PATH}`)}>
            {T.add}
          </button>
        </form>
      ) : null}
      {!list.data && list.isLoading ? <p className="vek-muted">{T.loading}</p> : null}
      {list.data && shown.length === 0 ? (
        <div className="vek-set-empty">
          <strong>{search.trim() ? T.nothingMatches : T.none}</strong>
          <p className="vek-muted">{search.trim() ? T.tryAnother : T.noneHint}</p>
        </div>
      ) : null}
      <ul className="vek-set-list">
        {shown.map((c) => (
          <li key={c.id} className="vek-set-item">
            <div>
              {renaming?.id === c.id ? (
                <span className="vek-set-inline">
                  <input aria-label={T.rename} value={renaming.name} onChange={(e) => setRenaming({ id: c.id, name: e.target.value })} />
                  <button
                    type="button"
                    disabled={renaming.name.trim() === ""}
                    onClick={async () => {
                      if (await write(at(c.id), "PATCH", { name: renaming.name.trim() }, T.renamed)) setRenaming(null);
                    }}
                  >
                    {T.save}
                  </button>
                </span>
              ) : (
                <strong>{`${c.name}${c.is_active ? "" : " · archived"}`}</strong>
              )}
              <p className="vek-muted">{landsOn(c, groups)}</p>
            </div>
            {owner ? (
              <div className="vek-set-actions">
                <button type="button" onClick={() => void place(c)}>
                  {T.whereItLands}
                </button>
                <button type="button" onClick={() => setRenaming({ id: c.id, name: c.name })}>
                  {T.rename}
                </button>
                {c.is_active ? (
                  <button
                    type="button"
                    onClick={() =>
                      setConfirm({
                        title: archiveTitle(c.name),
                        message: T.archiveMessage,
                        confirmLabel: T.archiveConfirm,
                        onConfirm: () => write(at(c.id), "PATCH", { is_active: false }, archived(c.name)),
                      })
                    }
                  >
                    {T.archive}
                  </button>
                ) : (
                  <button type="button" onClick={() => void write(at(c.id), "PATCH", { is_active: true }, restored(c.name))}>
                    {T.restore}
                  </button>
                )}
              </div>
            ) : null}
          </li>
        ))}
      </ul>
      <p className="vek-muted">
        {T.footer} <PageLink href="/light/classes">{T.classes}</PageLink>
      </p>
      {placing ? (
        <ModalDialog title={landsTitle(placing.name)} onClose={() => setPlacing(null)}>
          <p className="vek-muted">{T.landsDetail}</p>
          <div className="vek-set-actions">
            {groupsFor(groups ?? [], placing.direction).map((g) => (
              <button
                key={g.code}
                type="button"
                aria-pressed={placing.account_group === g.code}
                onClick={async () => {
                  if (await write(at(placing.id), "PATCH", { account_group: g.code }, moved(placing.name))) setPlacing(null);
                }}
              >
                {g.label}
              </button>
            ))}
            {placing.account_group ? (
              <button
                type="button"
                onClick={async () => {
                  if (await write(at(placing.id), "PATCH", { account_group: "" }, moved(placing.name))) setPlacing(null);
                }}
              >
                {T.clear}
              </button>
            ) : null}
          </div>
        </ModalDialog>
      ) : null}
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </PageHeader>
  );
}
