// One supplier bill: its lines, payments, credit notes and history, the
// supplier's invoice file, and what can be done with it.
import { useRef, useState } from "react";
import { apiRequest, type WriteAnswer } from "@ui/api";
import { buildDocumentHtml } from "@ui/printable/document";
import { useAuthSession } from "@ui/shared/auth-session";
import { PageLink } from "@ui/shared/page-link";
import { useRouteParams } from "@ui/shared/router-hooks";
import { LoadError } from "@ui/shared/widgets";
import { PageFrame } from "@web/lib/page-frame/frame";
import { BUSINESS_PATH, businessId, useBusinessData, type BusinessRecord } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { PageMessages } from "@web/lib/page-kit/page-messages";
import { openPreparedPrint, PRINT_WINDOW_BLOCKED } from "@web/lib/page-kit/prepared-print";
import { fileRefusal, uploadFile } from "@web/lib/page-kit/upload-file";
import { runWrite } from "@web/lib/page-kit/write";
import { BillForm } from "../bill-form/bill-form";
import { BILL_FILE } from "../bill-form/bill-form-logic";
import type { Bill } from "../bill-form/bill-types";
import * as api from "./api";
import { billDocument } from "./bill-output";
import { downloadBillFile, openBillFile } from "./bill-file";
import { CancelPanel, CreditPanel, PayPanel } from "./bill-forms";
import {
  actionButtons,
  billPath,
  creditNotesPath,
  factsLine,
  fileNameOf,
  FORMS,
  money,
  NOTICES,
  REPEAT_LINK,
  repeatText,
  statementHref,
  voidText,
  type ActionKey,
  type CreditNote,
} from "./bill-page-logic";
import { BillLines, BillRecord } from "./bill-view";
import { LibraryDialog } from "./library-dialog";
import { ShareDialog } from "./share-dialog";
import "../bill-pages.css";
import { isRecordAnswer } from "@web/lib/page-kit/answer";

// Links to a bill carry nothing for the page to open.
export const ENTRY_KEYS = [] as const;

type Panel = "pay" | "credit" | "cancel" | "edit" | null;
const PANEL_OF: Partial<Record<ActionKey, Exclude<Panel, null>>> = { pay: "pay", credit: "credit", cancel: "cancel", edit: "edit" };

const idFromPath = (path: string) => decodeURIComponent(/^\/light\/bills\/([^/?]+)/.exec(path)?.[1] ?? "");

export default function BillPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const params = useRouteParams();
  const id = params.id || idFromPath(window.location.pathname);
  const answer = useBusinessData<Bill>(auth, id ? billPath(id) : null, { accept: isRecordAnswer });
  const credits = useBusinessData<{ credit_notes?: CreditNote[] }>(auth, id ? creditNotesPath(id) : null);
  const bid = businessId(auth);
  const [panel, setPanel] = useState<Panel>(null);
  const [dialog, setDialog] = useState<"share" | "library" | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice, faded] = useNotice();
  const fileRef = useRef<HTMLInputElement>(null);

  if (!auth.token) return null;
  const bill = answer.data;

  const reload = () => {
    answer.reload();
    credits.reload();
  };

  // One action at a time; the bill is read again after it.
  const act = async (send: () => Promise<WriteAnswer<unknown>>, done: string, failed: string = NOTICES.failed) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    const outcome = await runWrite(send, { failed });
    setBusy(false);
    if (outcome.kind === "failed") {
      setError(outcome.error);
      return;
    }
    setPanel(null);
    setDialog(null);
    setNotice(done);
    reload();
  };

  const print = () => {
    if (!bill) return;
    setError(null);
    const win = openPreparedPrint("Preparing the bill…");
    if (!win) {
      setError(PRINT_WINDOW_BLOCKED);
      return;
    }
    const shown = bill;
    void apiRequest<BusinessRecord>(BUSINESS_PATH)
      .catch(() => null)
      .then((b) => win.show(buildDocumentHtml(billDocument(shown, b))));
  };

  const attach = async (file: File | undefined) => {
    if (!file || !bill || busy) return;
    const refused = fileRefusal(file, BILL_FILE);
    if (refused) {
      if (fileRef.current) fileRef.current.value = "";
      setError(refused);
      return;
    }
    setBusy(true);
    setError(null);
    const up = await uploadFile(`${billPath(bill.id)}/document`, file);
    setBusy(false);
    if (fileRef.current) fileRef.current.value = "";
    if (!up.ok) {
      setError(up.detail ?? NOTICES.notAttached);
      return;
    }
    setNotice(NOTICES.attached);
    reload();
  };

  const onAction = (key: ActionKey) => {
    if (!bill) return;
    const panelFor = PANEL_OF[key];
    if (panelFor) {
      setPanel((p) => (p === panelFor ? null : panelFor));
      return;
    }
    switch (key) {
      case "approve":
        return void act(() => api.approve(bill.id), NOTICES.approved);
      case "reject":
        return void act(() => api.reject(bill.id), NOTICES.rejected);
      case "print":
        return print();
      case "share":
        return setDialog("share");
      case "open-file":
        return void openBillFile(bill.id).then((ok) => (ok ? undefined : setError(NOTICES.notOpened)));
      case "download-file":
        return void downloadBillFile(bill.id, fileNameOf(bill)).then((ok) => (ok ? undefined : setError(NOTICES.notDownloaded)));
      case "file-to-library":
        return void act(() => api.fileToLibrary(bill.id), NOTICES.filed);
      case "from-library":
        return setDialog("library");
      case "attach":
        return fileRef.current?.click();
    }
  };

  return (
    <PageFrame>
      <div className="vek-light-column vek-bill-page">
        <PageLink href="/light/bills" className="vek-bp-back">
          ← Bills
        </PageLink>
        <LoadError error={answer.error} isAuthError={answer.isAuthError} onRetry={reload} stale={!!bill} what="the bill" />
        {bill ? (
          <>
            <header className="vek-bill-head">
              <div>
                <h1>{bill.supplier_name}</h1>
                <PageLink href={statementHref(bill.supplier_name)}>Their statement</PageLink>
                <p className="vek-muted">{factsLine(bill)}</p>
              </div>
              <div className="vek-bill-owed">
                {bill.balance_due_minor > 0 ? (
                  <>
                    <strong>{money(bill.balance_due_minor, bill)}</strong>
                    <span className="vek-muted">{`still owed of ${money(bill.total_minor, bill)}`}</span>
                  </>
                ) : bill.status === "void" ? null : (
                  <strong>paid in full</strong>
                )}
              </div>
            </header>
            {bill.status === "void" ? (
              <div className="vek-bill-banner" role="note">
                <span>{voidText(bill)}</span>
                <button type="button" disabled={busy} onClick={() => void act(() => api.bringBack(bill.id), NOTICES.restored)}>
                  Bring back
                </button>
              </div>
            ) : null}
            {bill.repeat_id ? (
              <p className="vek-muted">
                {repeatText(bill)} <PageLink href="/light/bills">{REPEAT_LINK}</PageLink>
              </p>
            ) : null}
            {bill.approval_status === "pending_owner" || bill.approval_status === "pending_second" ? (
              bill.approval_note ? <p className="vek-bill-banner">{bill.approval_note}</p> : null
            ) : null}
            <div className="vek-row vek-wrap vek-bill-actions">
              {actionButtons(bill, bid !== null).map((b) => (
                <button
                  key={b.key}
                  type="button"
                  className={b.key === "pay" || b.key === "approve" ? "vek-primary" : undefined}
                  aria-pressed={PANEL_OF[b.key] ? panel === PANEL_OF[b.key] : undefined}
                  disabled={busy}
                  onClick={() => onAction(b.key)}
                >
                  {b.label}
                </button>
              ))}
              <input ref={fileRef} type="file" hidden accept="application/pdf,image/*" aria-label="Invoice file" onChange={(e) => void attach(e.target.files?.[0])} />
            </div>
            <PageMessages error={error} notice={notice} faded={faded} />
            {panel === "pay" ? (
              <PayPanel account={auth} bill={bill} busy={busy} onSend={(body, done) => void act(() => api.pay(bill.id, body), done, FORMS.payFailed)} />
            ) : panel === "cancel" ? (
              <CancelPanel busy={busy} onSend={(body) => void act(() => api.cancel(bill.id, (body as { reason: string }).reason), NOTICES.cancelled)} />
            ) : panel === "credit" ? (
              <CreditPanel bill={bill} busy={busy} onSend={(body) => void act(() => api.credit(bill.id, body), NOTICES.credited)} />
            ) : null}
            <BillLines bill={bill} />
            <BillRecord bill={bill} credits={credits.data?.credit_notes ?? []} />
            {panel === "edit" ? (
              <BillForm
                account={auth}
                currency={bill.currency}
                mode={{ kind: "edit", bill }}
                suppliers={[]}
                onClose={() => setPanel(null)}
                onSaved={(saved) => {
                  setPanel(null);
                  setError(saved.error);
                  setNotice(NOTICES.saved);
                  reload();
                }}
              />
            ) : null}
            {dialog === "share" ? <ShareDialog account={auth} bill={bill} onPrint={print} onClose={() => setDialog(null)} /> : null}
            {dialog === "library" && bid ? (
              <LibraryDialog
                account={auth}
                businessId={bid}
                busy={busy}
                onClose={() => setDialog(null)}
                onPick={(d) => void act(() => api.fromLibrary(bill.id, d.id), NOTICES.fromLibrary(d.title))}
              />
            ) : null}
          </>
        ) : null}
      </div>
    </PageFrame>
  );
}
