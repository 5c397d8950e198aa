// The branches page: one business run from several places. Opens branches,
// shows each one's 30-day figures, makes one the main branch, closes one,
// shows who is scoped to it and attaches tills and drawers.
import { useState } from "react";
import type { WriteAnswer } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId, listOf } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { runWrite } from "@web/lib/page-kit/write";
import { attachLocation, closeBranch, makePrimary, openBranch } from "./api";
import { BranchCard } from "./branch-card";
import { BranchForm } from "./branch-form";
import {
  BRANCHES_PATH,
  branchListOf,
  closeAsk,
  countLine,
  FIGURES,
  FORM,
  makeMainAsk,
  openBody,
  STATS_PATH,
  stayText,
  TEXT,
  totals,
  TRANSFERS_HREF,
  type BranchForm as Form,
  type BranchItem,
  type BranchStat,
} from "./branches-logic";
import "./branches.css";

// The branches page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

export default function BranchesPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const ready = token !== null && auth.session !== null;
  const list = usePageData<unknown>(ready ? BRANCHES_PATH : null, token, { scope });
  const stats = usePageData<unknown>(ready ? STATS_PATH : null, token, { scope });
  const [formOpen, setFormOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const [staffOf, setStaffOf] = useState<string | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  usePageKeys({ onNew: () => setFormOpen(true) });

  // nothing until the session is known, nor while the branch list is first asked for
  if (!ready || !token) return null;
  if (list.data === null && list.isLoading) return null;
  const branches = branchListOf(list.data);
  const items = branches?.items ?? [];
  const figures = listOf<BranchStat>(stats.data);

  const write = async (send: () => Promise<WriteAnswer<unknown>>, failed: string): Promise<boolean> => {
    setBusy(true);
    setError(null);
    showNotice(null);
    const done = await runWrite(send, { failed });
    setBusy(false);
    if (done.kind === "failed") {
      setError(done.error);
      return false;
    }
    return true;
  };
  const reloadAll = () => {
    list.reload();
    stats.reload();
  };
  const open = async (form: Form): Promise<boolean> => {
    if (!(await write(() => openBranch(openBody(form)), FORM.failed))) return false;
    setFormOpen(false);
    reloadAll();
    showNotice(FORM.opened);
    return true;
  };
  const ask = (texts: ReturnType<typeof makeMainAsk>, send: () => Promise<WriteAnswer<unknown>>, tone: string) =>
    setConfirm({
      title: texts.title,
      message: texts.message,
      confirmLabel: texts.confirmLabel,
      tone,
      onConfirm: async () => {
        if (await write(send, TEXT.failed)) {
          reloadAll();
          showNotice(texts.done);
        }
      },
    });
  const attach = async (locationId: string, branchId: string | null): Promise<boolean> => {
    if (!(await write(() => attachLocation(locationId, branchId), TEXT.failed))) return false;
    list.reload();
    return true;
  };

  const form = formOpen ? <BranchForm token={token} onOpen={open} onCancel={() => setFormOpen(false)} /> : null;
  const multi = branches?.is_multi_branch === true;
  const sum = totals(items, figures);

  return (
    <PageHeader title={TEXT.title} subtitle={TEXT.subtitle} eyebrow={TEXT.eyebrow}>
      <PageMessages error={error} notice={notice} faded={faded} />
      {!multi && !formOpen ? (
        <section className="vek-br-invite">
          <h2>{TEXT.singleTitle}</h2>
          <p>{TEXT.singleBody}</p>
          <p>{stayText(items)}</p>
          <button type="button" className="vek-primary" onClick={() => setFormOpen(true)}>
            {TEXT.openBranch}
          </button>
        </section>
      ) : null}
      {form}
      {multi ? (
        <>
          <dl className="vek-br-totals">
            <div>
              <dt>{FIGURES.branches}</dt>
              <dd>{sum.active}</dd>
            </div>
            <div>
              <dt>{FIGURES.revenue}</dt>
              <dd>{sum.revenue}</dd>
            </div>
            <div>
              <dt>{FIGURES.profit}</dt>
              <dd className={sum.profitBad ? "vek-br-bad" : "vek-br-good"}>{sum.profit}</dd>
            </div>
            <div>
              <dt>{FIGURES.transactions}</dt>
              <dd>{sum.transactions}</dd>
            </div>
          </dl>
          <div className="vek-row vek-br-bar">
            <span className="vek-muted">{countLine(sum.active)}</span>
            <PageLink href={TRANSFERS_HREF}>{TEXT.transfers}</PageLink>
            {formOpen ? null : (
              <button type="button" onClick={() => setFormOpen(true)}>
                {TEXT.openAnother}
              </button>
            )}
          </div>
          <ul className="vek-br-cards">
            {items.map((b: BranchItem) => (
              <BranchCard
                key={b.id}
                branch={b}
                stat={b.is_active ? figures.find((s) => s.branch_id === b.id) : undefined}
                token={token}
                scope={scope}
                busy={busy}
                staffOpen={staffOf === b.id}
                onStaff={() => setStaffOf((open) => (open === b.id ? null : b.id))}
                onMakeMain={() => ask(makeMainAsk(b), () => makePrimary(b.id), "default")}
                onClose={() => ask(closeAsk(b), () => closeBranch(b.id), "danger")}
                onAttach={attach}
              />
            ))}
          </ul>
        </>
      ) : null}
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </PageHeader>
  );
}
