// The product units page: the counting units products show on labels and
// receipts, the one new products start in, and the usual set.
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
import { addUnit, editUnit, makeDefault, seedUsual, turnOff, turnOn } from "./api";
import { UnitDialog } from "./unit-dialog";
import {
  CATEGORIES_HREF,
  defaultUnit,
  headingText,
  offNotice,
  onNotice,
  PRODUCTS_HREF,
  seedNotice,
  shownUnits,
  showsAsText,
  startNotice,
  TEXT,
  turnOffTitle,
  unitBody,
  UNITS_PATH,
  type DraftUnit,
  type Unit,
} from "./units-logic";
import "./units.css";

// The units page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function UnitsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const list = usePageData<unknown>(token ? UNITS_PATH : null, token, { scope: businessId(auth) });
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const [showOff, setShowOff] = useState(false);
  // undefined: closed; null: a new unit
  const [editing, setEditing] = useState<Unit | null | undefined>(undefined);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);
  const newUnit = () => setEditing(null);
  usePageKeys({ onNew: newUnit });

  if (!token) return null;
  const units = listOf<Unit>(list.data);
  const shown = shownUnits(units, showOff);
  const def = defaultUnit(units);

  const send = async (call: () => Promise<WriteAnswer<unknown>>): Promise<string | null> => {
    setBusy(true);
    setError(null);
    showNotice(null);
    const done = await runWrite(call, { failed: TEXT.failed });
    setBusy(false);
    if (done.kind === "failed") return done.error;
    list.reload();
    return null;
  };
  const act = async (call: () => Promise<WriteAnswer<unknown>>, success: string) => {
    const failed = await send(call);
    if (failed) setError(failed);
    else showNotice(success);
  };
  const usual = () => void act(seedUsual, seedNotice(units.length > 0));
  const askOff = (u: Unit) =>
    setAsk({ title: turnOffTitle(u), detail: TEXT.turnOffDetail, reason: null, confirmLabel: TEXT.turnItOff, danger: true, onConfirm: () => act(() => turnOff(u.id), offNotice(u)) });
  const save = async (draft: DraftUnit): Promise<string | null> => {
    const unit = editing;
    const failed = await send(unit ? () => editUnit(unit.id, unitBody(draft)) : () => addUnit(unitBody(draft)));
    if (failed) return failed;
    showNotice(unit ? TEXT.saved : TEXT.added);
    setEditing(undefined);
    return null;
  };

  const footer = (
    <p>
      {TEXT.footer}
      <PageLink href={CATEGORIES_HREF}>{TEXT.categories}</PageLink>.
    </p>
  );

  return (
    <PageHeader
      title={TEXT.title}
      subtitle={list.data === null ? TEXT.before : headingText(units)}
      actions={[
        { label: TEXT.newUnit, icon: "plus", primary: true, onClick: newUnit },
        { label: TEXT.categories, icon: "tags", href: CATEGORIES_HREF },
      ]}
      footer={footer}
    >
      <PageLink className="vek-pu-back" href={PRODUCTS_HREF}>
        {TEXT.back}
      </PageLink>
      <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={list.data !== null} what={TEXT.loadWhat} />
      <PageMessages error={error} notice={notice} faded={faded} />
      {list.data !== null && units.length === 0 ? (
        <div className="vek-pu-empty">
          <strong>{TEXT.emptyTitle}</strong>
          <p>{TEXT.emptyBody}</p>
          <div className="vek-row vek-pu-center">
            <button type="button" className="vek-primary" disabled={busy} onClick={usual}>
              {TEXT.addUsual}
            </button>
            <button type="button" onClick={newUnit}>
              {TEXT.writeOwn}
            </button>
          </div>
        </div>
      ) : null}
      {units.length > 0 ? (
        <section className="vek-pu-list" aria-label={TEXT.title}>
          <div className="vek-row">
            <button type="button" onClick={() => setShowOff((v) => !v)}>
              {showOff ? TEXT.hideOff : TEXT.showOff}
            </button>
            <button type="button" disabled={busy} onClick={usual}>
              {TEXT.addUsual}
            </button>
          </div>
          <ul className="vek-pu-rows">
            {shown.map((u) => {
              const isDefault = def?.id === u.id;
              return (
                <li key={u.id} className={`vek-pu-row${u.is_active ? "" : " vek-pu-off"}`}>
                  <span className="vek-pu-short">{u.abbreviation}</span>
                  <div className="vek-pu-what">
                    <strong>{u.name}</strong>
                    {isDefault ? <span className="vek-pu-chip">{TEXT.startsHere}</span> : null}
                    <span className="vek-muted">{showsAsText(u)}</span>
                  </div>
                  <div className="vek-pu-actions">
                    {u.is_active && !isDefault ? (
                      <button type="button" disabled={busy} onClick={() => void act(() => makeDefault(u.id), startNotice(u))}>
                        {TEXT.startHere}
                      </button>
                    ) : null}
                    <button type="button" disabled={busy} onClick={() => setEditing(u)}>
                      {TEXT.edit}
                    </button>
                    {u.is_active ? (
                      <button type="button" disabled={busy} onClick={() => askOff(u)}>
                        {TEXT.turnOff}
                      </button>
                    ) : (
                      <button type="button" disabled={busy} onClick={() => void act(() => turnOn(u.id), onNotice(u))}>
                        {TEXT.turnOn}
                      </button>
                    )}
                  </div>
                </li>
              );
            })}
          </ul>
        </section>
      ) : null}
      {editing !== undefined ? <UnitDialog unit={editing} onSave={save} onClose={() => setEditing(undefined)} /> : null}
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </PageHeader>
  );
}
