// The recycle bin: how long deleted things are kept, what is in the bin, and
// putting things back or deleting them for good. Only the owner opens it.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { useBusinessData } from "@web/lib/page-kit/data";
import { usePageRole } from "@web/lib/page-kit/role";
import { SaveBar, SettingsCard, SettingsHeader, StatusLine } from "../settings-widgets";
import { runWrite, pageWrite } from "@web/lib/page-kit/write";
import {
  BIN,
  badgeText,
  choiceMarked,
  DAYS_REFUSED,
  daysValid,
  deletedLine,
  effectiveDays,
  emptyText,
  fieldForDays,
  FILTERS,
  inBin,
  listPath,
  pageAfterAnswer,
  pageCount,
  RETENTION_CHOICES,
  savedNotice,
  SETTINGS_PATH,
  snapshotLine,
  stateText,
  type BinEntry,
  type BinList,
  type Filter,
} from "./bin-logic";
import "./recycle-bin.css";
import { isRecordAnswer, record, rows, whole, wholeOr0 } from "@web/lib/page-kit/answer";

// The page has no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function RecycleBinPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const role = usePageRole(auth);
  const owner = role.may("owner");
  const [filter, setFilter] = useState<Filter>("");
  const [restored, setRestored] = useState(false);
  const [page, setPage] = useState(1);
  const settings = useBusinessData<{ retention_days?: number }>(auth, role.pathFor("owner", auth.session ? SETTINGS_PATH : null));
  const list = useBusinessData<BinList>(auth, role.pathFor("owner", auth.session ? listPath(filter, restored, page) : null), { accept: isRecordAnswer });
  const serverDays = typeof settings.data?.retention_days === "number" ? settings.data.retention_days : null;
  const [chosen, setChosen] = useState<number | null>(null);
  const [field, setField] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [putting, setPutting] = useState<string | null>(null);
  const [ask, setAsk] = useState<ReasonRequest | null>(null);

  // The server's days become the choice whenever a new answer arrives.
  const [seen, setSeen] = useState<unknown>(null);
  if (settings.data !== seen) {
    setSeen(settings.data);
    if (serverDays !== null) {
      setChosen(serverDays);
      setField(fieldForDays(serverDays));
    }
  }

  const back = pageAfterAnswer(page, list.data);
  if (back !== null) setPage(back);

  if (!auth.token) return null;
  if (!owner) {
    return (
      <PageHeader>
        <SettingsHeader title={BIN.title} detail={BIN.detail} />
        <p>{BIN.ownerOnly}</p>
      </PageHeader>
    );
  }

  const clear = () => {
    setError(null);
    setNotice(null);
  };
  const effective = effectiveDays(field, chosen);
  const changed = serverDays !== null && effective !== serverDays;

  const save = async () => {
    clear();
    if (!daysValid(effective)) {
      setError(DAYS_REFUSED);
      return;
    }
    setSaving(true);
    const outcome = await runWrite(() => pageWrite(SETTINGS_PATH, { queue: "may-queue", method: "PATCH", body: { retention_days: effective } }), { failed: BIN.failed.policy });
    setSaving(false);
    if (outcome.kind === "failed") return setError(outcome.error);
    setNotice(outcome.kind === "queued" ? outcome.notice : savedNotice(effective));
    settings.reload();
  };

  const putBack = async (e: BinEntry) => {
    clear();
    setPutting(e.id);
    const outcome = await runWrite(() => pageWrite(`/recycle-bin/${encodeURIComponent(e.id)}/restore`, { queue: "may-queue", method: "POST" }), { failed: BIN.failed.putBack });
    setPutting(null);
    if (outcome.kind === "failed") return setError(outcome.error);
    setNotice(outcome.kind === "queued" ? outcome.notice : BIN.back(e.entity_label));
    list.reload();
  };

  const deleteForever = (e: BinEntry) => {
    clear();
    setAsk({
      title: BIN.deleteTitle(e.entity_label),
      detail: BIN.deleteDetail,
      confirmLabel: BIN.deleteForever,
      danger: true,
      reason: null,
      onConfirm: async () => {
        const outcome = await runWrite(() => pageWrite(`/recycle-bin/${encodeURIComponent(e.id)}`, { queue: "may-queue", method: "DELETE" }), { failed: BIN.failed.delete });
        if (outcome.kind === "failed") {
          setError(outcome.error);
          throw new Error(outcome.error);
        }
        setNotice(outcome.kind === "queued" ? outcome.notice : BIN.deleted(e.entity_label));
        list.reload();
      },
    });
  };

  const data = list.data === null ? null : record(list.data);
  const items = rows(data?.items);
  const total = wholeOr0(data?.total);
  const pages = data ? pageCount(total, whole(data.per_page) ?? undefined) : 1;
  const now = new Date();

  return (
    <PageHeader>
      <SettingsHeader title={BIN.title} detail={BIN.detail} />
      <StatusLine error={error} notice={notice} />
      <SettingsCard title={BIN.keepTitle} detail={BIN.keepDetail}>
        <div role="group" aria-label={BIN.keepGroup} className="vek-bin-choices">
          {RETENTION_CHOICES.map((c) => (
            <button
              key={c.days}
              type="button"
              aria-pressed={choiceMarked(field, chosen, c.days)}
              onClick={() => {
                setChosen(c.days);
                setField("");
              }}
            >
              {c.label}
            </button>
          ))}
        </div>
        <label className="vek-kit-field vek-bin-days">
          {BIN.orDays}
          <input type="number" min={0} max={3650} placeholder={BIN.orDaysPlaceholder} value={field} onChange={(e) => setField(e.target.value)} />
        </label>
      </SettingsCard>
      <SaveBar
        dirty={changed}
        saving={saving}
        label={BIN.savePolicy}
        onUndo={() => {
          if (serverDays === null) return;
          setChosen(serverDays);
          setField(fieldForDays(serverDays));
        }}
        onSave={() => void save()}
      />
      <SettingsCard title={BIN.listTitle} detail={data && total !== 0 ? BIN.inBin(total) : undefined}>
        <div className="vek-bin-filters">
          {FILTERS.map((f) => (
            <button
              key={f.key || "all"}
              type="button"
              aria-pressed={filter === f.key}
              onClick={() => {
                clear();
                setFilter(f.key);
                setPage(1);
              }}
            >
              {f.label}
            </button>
          ))}
          <label className="vek-bin-switch">
            <input
              type="checkbox"
              role="switch"
              checked={restored}
              onChange={(e) => {
                clear();
                setRestored(e.target.checked);
                setPage(1);
              }}
            />
            {BIN.showRestored}
          </label>
        </div>
        <LoadError error={list.error} isAuthError={list.isAuthError} onRetry={list.reload} stale={data !== null} what={BIN.loadWhat} />
        {data && items.length === 0 ? <p className="vek-muted vek-bin-empty">{emptyText(filter)}</p> : null}
        <ul className="vek-bin-list">
          {items.map((e) => {
            const st = stateText(e, now);
            const snap = snapshotLine(e);
            return (
              <li key={e.id}>
                <div className="vek-bin-top">
                  <span className="vek-bin-badge">{badgeText(e.entity_type)}</span>
                  <span className={st.urgent ? "vek-bin-urgent" : "vek-muted"}>{st.text}</span>
                </div>
                <strong>{e.entity_label}</strong>
                {snap ? <div>{snap}</div> : null}
                <div className="vek-muted">{deletedLine(e)}</div>
                {inBin(e) ? (
                  <div className="vek-bin-actions">
                    <button type="button" disabled={putting === e.id} onClick={() => void putBack(e)}>
                      {putting === e.id ? BIN.puttingBack : BIN.putBack}
                    </button>
                    <button type="button" className="vek-danger" disabled={putting === e.id} onClick={() => deleteForever(e)}>
                      {BIN.deleteForever}
                    </button>
                  </div>
                ) : null}
              </li>
            );
          })}
        </ul>
        {pages > 1 ? (
          <nav className="vek-bin-pager" aria-label="Pages">
            <button type="button" disabled={page <= 1} onClick={() => setPage(page - 1)}>
              {BIN.previous}
            </button>
            <span>{BIN.pageOf(page, pages)}</span>
            <button type="button" disabled={page >= pages} onClick={() => setPage(page + 1)}>
              {BIN.next}
            </button>
          </nav>
        ) : null}
      </SettingsCard>
      <ReasonDialog ask={ask} onClose={() => setAsk(null)} />
    </PageHeader>
  );
}
