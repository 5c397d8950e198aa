// One person's file: who they are, their job and pay, letters, leave, time,
// licences, documents, kit, reviews, record, pay and exit, each on its own tab.
import { useEffect, useRef, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { useRouteParams } from "@ui/shared/router-hooks";
import { LoadError } from "@ui/shared/widgets";
import { PageFrame } from "@web/lib/page-frame/frame";
import { useHandOff } from "@web/lib/page-frame/hand-off-hook";
import { useBusinessData } from "@web/lib/page-kit/data";
import { ContractTab } from "./contract-tab";
import { DocumentsTab } from "./documents-tab";
import { ExitTab } from "./exit-tab";
import {
  BACK_TEXT,
  badgeOf,
  CANCEL_EXIT,
  COMPLETE_EXIT,
  CONFIRM_PROBATION,
  employeePath,
  EXIT_FAILED,
  filePath,
  headerButtons,
  headLine,
  kitNotReturned,
  LOAD_WHAT,
  LOADING,
  BACK_HREF,
  TABS,
  tabFromQuery,
  tabLabel,
  type Tab,
} from "./file-logic";
import type { EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import { useFileWriter } from "./file-writes";
import { KitTab } from "./kit-tab";
import { LettersTab } from "./letters-tab";
import { JobTab } from "./job-tab";
import { LeaveTab, PayTab, ReviewsTab, TimeTab } from "./lists-tabs";
import { OverviewTab } from "./overview-tab";
import { LicencesTab, RecordTab } from "./records-tabs";
import { TimelineTab } from "./timeline-tab";
import "./file.css";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

// `tab` names the tab to open ("letters", "Exit"…).
export const ENTRY_KEYS = ["tab"] as const;

export default function EmployeeFilePage() {
  const auth = useAuthSession({ requireBusiness: true });
  const params = useRouteParams();
  const id = params.employeeId || decodeURIComponent(window.location.pathname.split("/").pop() ?? "");
  const answer = useBusinessData<EmployeeFile>(auth, id ? filePath(id) : null);
  const writer = useFileWriter(answer.reload);
  const [tab, setTab] = useState<Tab>("Overview");
  // a template the Letters tab previews once when opened from another tab,
  // with the job change it goes with
  const [letterTemplate, setLetterTemplate] = useState<{ ref: string; changeId: string | null; contractId: string | null } | null>(null);
  const [editing, setEditing] = useState(false);
  const [ask, setAsk] = useState<ConfirmRequest | null>(null);
  const file = answer.data;
  const e = file?.employee ?? null;
  // a refusal is shown above the tabs; bring it into view from a long form
  const errorLine = useRef<HTMLParagraphElement>(null);
  useEffect(() => {
    if (writer.error) errorLine.current?.scrollIntoView?.({ block: "nearest" });
  }, [writer.error]);

  useHandOff(
    (query) => {
      const named = tabFromQuery(query.get("tab"));
      if (named) setTab(named);
      return true;
    },
    { keys: ENTRY_KEYS },
  );

  if (!auth.token) return null;

  const openLetter = (ref: string, changeId: string | null = null, contractId: string | null = null) => {
    setLetterTemplate({ ref, changeId, contractId });
    setTab("Letters");
  };
  const editDetails = () => {
    setEditing(true);
    setTab("Overview");
  };
  const exitWrite = (action: "cancel" | "complete", done: string) =>
    writer.send({ path: `${employeePath(id)}/offboarding/${action}`, body: action === "complete" ? {} : undefined, done, failed: EXIT_FAILED });
  const buttons = e ? headerButtons(e) : null;
  const badge = e ? badgeOf(e) : null;

  const confirmProbation = () =>
    e &&
    setAsk({
      title: CONFIRM_PROBATION.title(e.employee_name),
      message: CONFIRM_PROBATION.message,
      confirmLabel: CONFIRM_PROBATION.confirm,
      tone: "default",
      onConfirm: () => writer.send({ path: `${employeePath(id)}/confirm-probation`, done: CONFIRM_PROBATION.done }),
    });
  const cancelExit = () =>
    e &&
    setAsk({
      title: CANCEL_EXIT.title(e.employee_name),
      message: CANCEL_EXIT.message,
      confirmLabel: CANCEL_EXIT.confirm,
      tone: "default",
      onConfirm: () => exitWrite("cancel", CANCEL_EXIT.done),
    });
  const completeExit = () =>
    e &&
    setAsk({
      title: COMPLETE_EXIT.title(e.employee_name),
      message: COMPLETE_EXIT.message(kitNotReturned(file?.assets).length),
      confirmLabel: COMPLETE_EXIT.confirm,
      onConfirm: () => exitWrite("complete", COMPLETE_EXIT.done),
    });

  return (
    <PageFrame>
      <div className="vek-light-column vek-ef">
        <PageLink href={BACK_HREF} className="vek-ef-back">
          {BACK_TEXT}
        </PageLink>
        <header className="vek-ef-head">
          <div className="vek-row vek-wrap">
            {e || !answer.error ? <h1>{e ? e.employee_name : LOADING}</h1> : null}
            {badge ? <span className={`vek-ef-badge vek-ef-${badge.tone}`}>{badge.text}</span> : null}
          </div>
          {e ? <p className="vek-light-sub">{headLine(e)}</p> : null}
          {buttons ? (
            <div className="vek-row vek-wrap vek-ef-buttons">
              <button type="button" onClick={editDetails}>
                Edit details
              </button>
              {buttons.confirm ? (
                <button type="button" disabled={writer.busy} onClick={confirmProbation}>
                  Confirm probation
                </button>
              ) : null}
              {buttons.startExit ? (
                <button type="button" onClick={() => setTab("Exit")}>
                  Start exit
                </button>
              ) : null}
              {buttons.cancelExit ? (
                <button type="button" disabled={writer.busy} onClick={cancelExit}>
                  Cancel exit
                </button>
              ) : null}
              {buttons.completeExit ? (
                <button type="button" className="vek-ef-danger" disabled={writer.busy} onClick={completeExit}>
                  Complete exit
                </button>
              ) : null}
            </div>
          ) : null}
        </header>
        <LoadError error={answer.error} isAuthError={answer.isAuthError} onRetry={answer.reload} stale={file !== null} what={LOAD_WHAT} />
        <NoticeLine notice={writer.notice} faded={writer.faded} className="vek-notice" />
        {writer.error ? (
          <p ref={errorLine} className="vek-danger" role="alert">
            {writer.error}
          </p>
        ) : null}
        {file && e ? (
          <div className="vek-ef-tabs" role="tablist" aria-label="Their file">
            {TABS.map((t) => (
              <button key={t} type="button" role="tab" aria-selected={tab === t} className="vek-kit-tab" onClick={() => setTab(t)}>
                {tabLabel(t, file)}
              </button>
            ))}
          </div>
        ) : null}
        {file && e ? (
          <div role="tabpanel" aria-label={tab} className="vek-ef-panel">
            {tab === "Overview" ? <OverviewTab file={file} writer={writer} editing={editing} onEdit={setEditing} /> : null}
            {tab === "Timeline" ? <TimelineTab account={auth} employeeId={id} /> : null}
            {tab === "Job & pay" ? <JobTab account={auth} file={file} writer={writer} onLetter={openLetter} /> : null}
            {tab === "Contract" ? <ContractTab account={auth} employeeId={id} writer={writer} onLetter={(ref, contractId) => openLetter(ref, null, contractId)} /> : null}
            {tab === "Letters" ? (
              <LettersTab
                account={auth}
                employeeId={id}
                writer={writer}
                template={letterTemplate?.ref ?? null}
                changeId={letterTemplate?.changeId ?? null}
                contractId={letterTemplate?.contractId ?? null}
                onTemplateUsed={() => setLetterTemplate(null)}
              />
            ) : null}
            {tab === "Leave" ? <LeaveTab file={file} writer={writer} /> : null}
            {tab === "Time" ? <TimeTab file={file} /> : null}
            {tab === "Licences" ? <LicencesTab file={file} writer={writer} /> : null}
            {tab === "Documents" ? <DocumentsTab file={file} writer={writer} onFiled={answer.reload} /> : null}
            {tab === "Equipment" ? <KitTab file={file} writer={writer} /> : null}
            {tab === "Reviews" ? <ReviewsTab file={file} writer={writer} /> : null}
            {tab === "Record" ? <RecordTab file={file} writer={writer} /> : null}
            {tab === "Pay" ? <PayTab file={file} /> : null}
            {tab === "Exit" ? <ExitTab key={`${e.employment_status}-${e.is_active}`} account={auth} file={file} writer={writer} onCertificate={openLetter} /> : null}
          </div>
        ) : answer.error ? null : (
          <p className="vek-muted">{LOADING}</p>
        )}
      </div>
      <ConfirmDialog request={ask} onClose={() => setAsk(null)} />
    </PageFrame>
  );
}
