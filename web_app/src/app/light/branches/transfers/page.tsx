// The stock transfers page: moving stock-tracked goods between branches —
// drafted, sent (on the road), received with a count, or cancelled back.
import { useState } from "react";
import type { WriteAnswer } from "@ui/api";
import { useAuthSession } from "@ui/shared/auth-session";
import { ReasonDialog, type ReasonRequest } from "@ui/shared/dialogs";
import { usePageKeys } from "@ui/shared/page-keys";
import { PageLink } from "@ui/shared/page-link";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId, listOf } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { runWrite } from "@web/lib/page-kit/write";
import { cancelTransfer, draftTransfer, receiveTransfer, sendTransfer } from "./api";
import { DraftForm } from "./draft-form";
import { ReceiveDialog } from "./receive-dialog";
import { TransferCard } from "./transfer-card";
import {
  BRANCHES_HREF,
  BRANCHES_PATH,
  CANCEL,
  countText,
  DRAFT,
  IN_TRANSIT_PATH,
  PRODUCTS_PATH,
  RECEIVE,
  roadText,
  sentNotice,
  startBranch,
  TEXT,
  trackedProducts,
  TRANSFERS_PATH,
  type BranchOption,
  type DraftBody,
  type InTransit,
  type ProductOption,
  type receiveBody,
  type Transfer,
} from "./transfers-logic";
import "./transfers.css";
import { rows } from "@web/lib/page-kit/answer";

// The stock transfers page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

interface BranchAnswer {
  is_multi_branch?: boolean;
  items?: BranchOption[];
  default_branch_id?: string | null;
}

export default function TransfersPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const ready = token !== null && auth.session !== null;
  const branchData = usePageData<BranchAnswer>(ready ? BRANCHES_PATH : null, token, { scope });
  const transfers = usePageData<unknown>(ready ? TRANSFERS_PATH : null, token, { scope });
  const road = usePageData<unknown>(ready ? IN_TRANSIT_PATH : null, token, { scope });
  const products = usePageData<unknown>(ready ? PRODUCTS_PATH : null, token, { scope });
  const [formOpen, setFormOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, showNotice, faded] = useNotice();
  const [receiving, setReceiving] = useState<Transfer | null>(null);
  const [cancelling, setCancelling] = useState<Transfer | null>(null);
  usePageKeys({ onNew: () => setFormOpen(true) });

  if (!ready || !token) return null;
  if (branchData.data === null && branchData.isLoading) return null;
  const multi = branchData.data?.is_multi_branch === true;
  const branches = rows(branchData.data?.items).filter((b) => b.is_active !== false);
  const list = rows(listOf<Transfer>(transfers.data));
  const onRoad = rows(listOf<InTransit>(road.data));
  const offered = trackedProducts(listOf<ProductOption>(products.data));

  // One write; null when it went, else the text shown.
  const write = async (send: () => Promise<WriteAnswer<unknown>>, success: string): Promise<string | null> => {
    setBusy(true);
    setError(null);
    showNotice(null);
    const done = await runWrite(send, { failed: TEXT.failed });
    setBusy(false);
    if (done.kind === "failed") {
      setError(done.error);
      return done.error;
    }
    transfers.reload();
    road.reload();
    showNotice(success);
    return null;
  };
  const saveDraft = async (body: DraftBody) => {
    const failed = await write(() => draftTransfer(body), DRAFT.saved);
    if (failed) return false;
    setFormOpen(false);
    return true;
  };
  const receive = async (body: ReturnType<typeof receiveBody>) => {
    const t = receiving;
    if (!t) return null;
    const failed = await write(() => receiveTransfer(t.id, body), RECEIVE.done(t.reference));
    if (!failed) setReceiving(null);
    return failed;
  };
  // a refusal shows inside the open dialog: the dialog shows what onConfirm rejects with
  const cancelAsk: ReasonRequest | null = cancelling
    ? {
        title: CANCEL.title(cancelling.reference),
        detail: (
          <>
            <p className="vek-st-plain">{CANCEL.detail(cancelling.from_branch_name)}</p>
          </>
        ),
        reason: { label: CANCEL.label, placeholder: CANCEL.placeholder },
        confirmLabel: CANCEL.confirm,
        danger: true,
        onConfirm: async (reason: string) => {
          const t = cancelling;
          if (!reason.trim()) throw new Error("no reason");
          const failed = await write(() => cancelTransfer(t.id, reason.trim()), CANCEL.done(t.reference, t.from_branch_name));
          // the dialog stays open on a failure
          if (failed) throw new Error(failed);
        },
      }
    : null;

  if (!multi) {
    return (
      <PageHeader title={TEXT.title} subtitle={TEXT.subtitle} eyebrow={TEXT.eyebrow}>
        <section className="vek-st-single">
          <h2>{TEXT.singleTitle}</h2>
          <p>{TEXT.singleBody}</p>
          <PageLink className="vek-st-link-button" href={BRANCHES_HREF}>
            {TEXT.openBranch}
          </PageLink>
        </section>
      </PageHeader>
    );
  }

  return (
    <PageHeader title={TEXT.title} subtitle={TEXT.subtitle} eyebrow={TEXT.eyebrow}>
      {receiving || cancelling ? null : <PageMessages error={error} notice={notice} faded={faded} />}
      {onRoad.length > 0 ? (
        <section className="vek-st-road" aria-label={TEXT.onRoad}>
          <h2>{TEXT.onRoad}</h2>
          <p className="vek-muted">{TEXT.onRoadBody}</p>
          <ul>
            {onRoad.map((r) => (
              <li key={r.product_id}>{roadText(r)}</li>
            ))}
          </ul>
        </section>
      ) : null}
      <div className="vek-row vek-st-bar">
        <h2>{countText(list.length)}</h2>
        {formOpen ? null : (
          <button type="button" className="vek-primary" onClick={() => setFormOpen(true)}>
            {TEXT.newTransfer}
          </button>
        )}
      </div>
      {formOpen ? (
        <DraftForm
          branches={branches}
          products={offered}
          start={startBranch(branches, branchData.data?.default_branch_id)}
          onSave={saveDraft}
          onCancel={() => setFormOpen(false)}
        />
      ) : null}
      <ul className="vek-st-cards">
        {list.map((t) => (
          <TransferCard
            key={t.id}
            t={t}
            busy={busy}
            onSend={() => void write(() => sendTransfer(t.id), sentNotice(t))}
            onReceive={() => setReceiving(t)}
            onCancel={() => {
              setError(null);
              setCancelling(t);
            }}
          />
        ))}
      </ul>
      {receiving ? <ReceiveDialog transfer={receiving} onReceive={receive} onClose={() => setReceiving(null)} /> : null}
      <ReasonDialog ask={cancelAsk} onClose={() => setCancelling(null)} />
    </PageHeader>
  );
}
