// The page design departments and roles share: the list with its people,
// retiring and restoring, assigning and removing people, and the form.
import { useCallback, useMemo, useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { SearchBox } from "@web/lib/page-kit/list-toolbar";
import { ACTION_FAILED, useActionRunner } from "@web/lib/page-kit/people-action";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import { StructureForm } from "./structure-form";
import { StructureRow } from "./structure-row";
import {
  addFirst,
  addedNotice,
  assignBody,
  assignedNotice,
  emptyDetail,
  emptyTitle,
  findLabel,
  headingLine,
  newTitle,
  peopleIn,
  readStructure,
  removeBody,
  removedNotice,
  retiredToggle,
  retireNotice,
  shownItems,
  STRUCTURE_PATH,
  TEXT,
  type KindConfig,
  type StructureItem,
} from "./structure-logic";
import "./structure.css";
import { PageMessages } from "@web/lib/page-kit/page-messages";

// Every write here shows its answer, so none waits on this computer.
async function send(path: string, method: "POST" | "PATCH", body: unknown): Promise<void> {
  const outcome = await runWrite(() => pageWrite(path, { method, body, queue: "never" }), { failed: ACTION_FAILED });
  if (outcome.kind === "failed") throw new Error(outcome.error);
}

export function StructurePage({ kind }: { kind: KindConfig }) {
  const auth = useAuthSession({ requireBusiness: true });
  const page = useBusinessData<unknown>(auth, auth.session ? STRUCTURE_PATH : null);
  const { items, people } = useMemo(() => readStructure(page.data, kind), [page.data, kind]);
  const runner = useActionRunner(page.reload);
  const [showRetired, setShowRetired] = useState(false);
  const [search, setSearch] = useState("");
  const [opened, setOpened] = useState<ReadonlySet<string>>(new Set());
  const [form, setForm] = useState<{ item: StructureItem | null } | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);

  const create = useCallback(() => setForm({ item: null }), []);
  usePageKeys({ search: searchRef, onNew: create });

  const shown = useMemo(() => shownItems(items, showRetired, items.length > TEXT.searchMin ? search : ""), [items, showRetired, search]);
  if (!auth.token) return null;
  const answered = page.data !== null;
  const anyRetired = items.some((i) => !i.is_active);

  const toggle = (id: string) =>
    setOpened((s) => {
      const next = new Set(s);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const save = async (body: Record<string, string | null>) => {
    const item = form?.item ?? null;
    const label = String(body[kind.field]);
    const done = item
      ? await runner.run(() => send(`${kind.path}/${encodeURIComponent(item.id)}`, "PATCH", body), TEXT.saved)
      : await runner.run(() => send(kind.path, "POST", body), addedNotice(label));
    if (done) setForm(null);
  };

  return (
    <PageHeader
      title={kind.heading}
      subtitle={answered ? headingLine(items, people, kind) : kind.detail}
      actions={[{ label: newTitle(kind), icon: "plus", primary: true, onClick: create }]}
    >
      <PeopleTabStrip current={kind.route} />
      <LoadError error={page.error} isAuthError={page.isAuthError} onRetry={page.reload} stale={answered} what={TEXT.loadWhat} />
      <PageMessages error={form ? null : runner.error} notice={runner.notice} />
      <div className="vek-row vek-wrap vek-structure-tools">
        {items.length > TEXT.searchMin ? (
          <SearchBox label={findLabel(kind)} placeholder={findLabel(kind)} value={search} onChange={setSearch} inputRef={searchRef} />
        ) : null}
        {anyRetired ? (
          <button type="button" onClick={() => setShowRetired((s) => !s)}>
            {retiredToggle(showRetired, kind)}
          </button>
        ) : null}
        <PageLink href={TEXT.structurePath}>{TEXT.whoReports}</PageLink>
      </div>
      {answered && items.length === 0 ? (
        <div className="vek-structure-empty">
          <h2>{emptyTitle(kind)}</h2>
          <p className="vek-muted">{emptyDetail(kind)}</p>
          <button type="button" className="vek-primary" onClick={create}>
            {addFirst(kind)}
          </button>
        </div>
      ) : (
        <ul className="vek-structure-list">
          {shown.map((item) => {
            const inIt = peopleIn(people, item, kind);
            return (
              <StructureRow
                key={item.id}
                kind={kind}
                item={item}
                inIt={inIt}
                everybody={people}
                opened={opened.has(item.id)}
                busy={runner.busy}
                onToggle={() => toggle(item.id)}
                onEdit={() => setForm({ item })}
                onRetire={() => void runner.run(() => send(`${kind.path}/${encodeURIComponent(item.id)}`, "PATCH", { is_active: !item.is_active }), retireNotice(item, inIt.length))}
                onRemove={(p) => void runner.run(() => send(`/hr/employees/${encodeURIComponent(p.employee_id)}`, "PATCH", removeBody(kind)), removedNotice(p.employee_name, item.label))}
                onAssign={(id, name) => void runner.run(() => send(`/hr/employees/${encodeURIComponent(id)}`, "PATCH", assignBody(kind, item)), assignedNotice(name, item.label))}
              />
            );
          })}
        </ul>
      )}
      {form ? (
        <StructureForm kind={kind} item={form.item} busy={runner.busy} error={runner.error} onClose={() => setForm(null)} onSave={(b) => void save(b)} />
      ) : null}
    </PageHeader>
  );
}
