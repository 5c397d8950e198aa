// One receipt: its facts and history, its look, and what can be done with it.
import { useEffect, useReducer, useRef } from "react";
import { getWebToken } from "@ui/api";
import { printReceiptHtml } from "@ui/printable/print-window";
import { PageLink } from "@ui/shared/page-link";
import { usePageData } from "@web/lib/page-frame/page-data";
import { whatsappShareLink } from "@web/lib/page-helpers";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { useNotice } from "@web/lib/page-kit/notice";
import { sandboxedPrintHtml } from "@web/lib/page-kit/print";
import { SidePanel } from "@web/lib/page-kit/side-panel";
import * as api from "./api";
import { ChangeMoney, EditDetails, VoidDialog } from "./receipt-dialogs";
import { ReceiptFacts } from "./receipt-facts";
import { failText, fallbackHtml, opener, saveBlob } from "./receipt-output";
import { initialPanel, panelReducer } from "./receipt-panel-state";
import type { Receipt } from "./receipt-types";
import { forText, panelNotes, pdfFileName, whatsappReceiptText, whenText, type ReceiptFirst } from "./receipts-logic";
import * as T from "./receipts-texts";
import { NoticeLine } from "@web/lib/page-kit/notice-line";

export type { ReceiptFirst };

const A = T.ACTIONS;

export function ReceiptPanel({ id, first, onClose, onSwitch, onChanged }: {
  id: string;
  first: ReceiptFirst;
  onClose: () => void;
  onSwitch: (id: string) => void;
  onChanged: () => void;
}) {
  const token = getWebToken();
  const one = usePageData<Receipt>(`/issued-receipts/${encodeURIComponent(id)}`, token);
  const r = one.data;
  const [s, dispatch] = useReducer(panelReducer, first, initialPanel);
  const { templates, look, kept, html, share, emailTo, dialog } = s;
  const [notice, setNotice, faded] = useNotice();
  const ran = useRef(false);

  useEffect(() => void api.getTemplates().then((t) => dispatch({ type: "templates", templates: t }), () => dispatch({ type: "templates", templates: [] })), []);
  useEffect(() => {
    api.getHtml(id, look).then(
      (h) => dispatch({ type: "html", html: h, asked: look }),
      () => dispatch({ type: "htmlFailed" }),
    );
  }, [id, look]);

  const run = async (what: () => Promise<string | null>) => {
    try {
      setNotice(await what());
    } catch (e) {
      setNotice(failText(e));
    }
  };
  const pdf = () =>
    run(async () => {
      if (!r) return null;
      try {
        const { blob, disposition } = await api.fetchPdf(id, look);
        saveBlob(blob, pdfFileName(disposition, r.display_number));
        return T.PDF_DONE;
      } catch {
        return T.PDF_FAILED;
      }
    });
  const print = () =>
    run(async () => {
      if (!r) return null;
      const doc = html?.html ? sandboxedPrintHtml(html.html, T.receiptTitle(r.display_number)) : fallbackHtml(r);
      return printReceiptHtml(doc, opener) ? null : T.PRINT_BLOCKED;
    });
  const link = async (): Promise<string> => {
    if (share) return share;
    const u = await api.shareReceipt(id);
    dispatch({ type: "share", url: u });
    return u;
  };
  const copyLink = () =>
    run(async () => {
      const url = await link();
      try {
        await navigator.clipboard.writeText(url);
        return T.LINK_COPIED;
      } catch {
        return T.shareThisLink(url);
      }
    });
  const whatsapp = () =>
    run(async () => {
      if (!r) return null;
      const number = (r.customer_phone ?? "").replace(/\D/g, "") || null;
      await openWhatsApp(async () => whatsappShareLink(number, whatsappReceiptText(r, await link())));
      return null;
    });

  // A PDF or print asked for by the opener runs once the receipt (and for
  // print, its preview) is there; asked-for dialogs open from the start.
  useEffect(() => {
    if (ran.current || !r || (first !== "pdf" && first !== "print")) return;
    if (first === "print" && html === undefined) return;
    ran.current = true;
    if (first === "pdf") void pdf();
    else void print();
  });

  if (!r) {
    return (
      <SidePanel className="vek-rc-panel" label={T.PANEL_LABEL} onClose={onClose}>
        <p>{one.error ?? T.LOADING}</p>
      </SidePanel>
    );
  }
  const issued = r.status === "issued";
  const setDialog = (d: typeof dialog) => dispatch({ type: "dialog", dialog: d });
  const setEmailTo = (to: string | null) => dispatch({ type: "email", to });
  return (
    <SidePanel className="vek-rc-panel" label={T.receiptTitle(r.display_number)} title={T.receiptTitle(r.display_number)} subtitle={`${forText(r)} · ${whenText(r.issued_at)}`} onClose={onClose}>
      {panelNotes(r).map((n) => (
        <p key={n} className="vek-rc-note-box">{n}</p>
      ))}
      <NoticeLine notice={notice} faded={faded} />
      <div className="vek-row vek-wrap">
        <button type="button" onClick={() => void pdf()}>{A.pdf}</button>
        <button type="button" onClick={() => void print()}>{A.print}</button>
        <button type="button" onClick={() => void copyLink()}>{A.copyLink}</button>
        <button type="button" onClick={() => void whatsapp()}>{A.whatsapp}</button>
        <button type="button" onClick={() => setEmailTo(r.customer_email ?? "")}>{A.email}</button>
        {r.invoice_id ? <PageLink href={`/light/invoices?open=${encodeURIComponent(r.invoice_id)}`}>{A.invoice}</PageLink> : null}
      </div>
      {emailTo !== null ? (
        <form
          className="vek-row"
          onSubmit={(e) => {
            e.preventDefault();
            void run(async () => T.sentTo((await api.emailReceipt(id, emailTo.trim())).sent_to ?? emailTo.trim())).then(() => setEmailTo(null));
          }}
        >
          <input aria-label={A.emailAddress} value={emailTo} onChange={(e) => setEmailTo(e.target.value)} />
          <button type="submit" disabled={!emailTo.includes("@")}>{A.send}</button>
        </form>
      ) : null}
      <div className="vek-row vek-wrap">
        {issued ? <button type="button" onClick={() => setDialog("edit")}>{A.edit}</button> : null}
        {issued && !r.is_fiscal ? <button type="button" onClick={() => setDialog("money")}>{A.money}</button> : null}
        {issued && !r.is_fiscal ? <button type="button" className="vek-danger" onClick={() => setDialog("void")}>{A.void}</button> : null}
        {r.replaced_by_id ? <button type="button" onClick={() => onSwitch(r.replaced_by_id as string)}>{A.replacedBy}</button> : null}
        {r.replaces_id ? <button type="button" onClick={() => onSwitch(r.replaces_id as string)}>{A.replaces}</button> : null}
      </div>
      <section>
        <h3>{A.look}</h3>
        <div className="vek-row">
          <select aria-label={A.template} value={look ?? ""} onChange={(e) => dispatch({ type: "look", look: e.target.value || null })}>
            {templates.map((t) => (
              <option key={t.id} value={t.id}>{t.name}</option>
            ))}
          </select>
          {look && look !== kept ? (
            <button
              type="button"
              onClick={() =>
                void run(async () => {
                  await api.patchReceipt(id, { template_id: look }, "never");
                  dispatch({ type: "kept", look });
                  return T.LOOK_KEPT;
                })
              }
            >
              {A.keepLook}
            </button>
          ) : null}
          <PageLink href="/light/settings/receipts">{A.editTemplates}</PageLink>
        </div>
        {/* Server HTML only in a frame without scripts or this page's origin. */}
        {html?.html ? <iframe title={A.preview} className="vek-rc-preview" sandbox="" srcDoc={html.html} /> : null}
      </section>
      {share ? (
        <div className="vek-row">
          <code className="vek-rc-link">{share}</code>
          <button type="button" onClick={() => void run(async () => (await api.withdrawShare(id), dispatch({ type: "share", url: null }), T.LINK_WITHDRAWN))}>
            {A.withdraw}
          </button>
        </div>
      ) : null}
      <ReceiptFacts r={r} />
      {dialog === "edit" ? (
        <EditDetails receipt={r} onClose={() => setDialog(null)} onSaved={() => (setDialog(null), one.reload(), onChanged())} />
      ) : null}
      {dialog === "money" ? (
        <ChangeMoney receipt={r} onClose={() => setDialog(null)} onDone={(newId) => (setDialog(null), onChanged(), onSwitch(newId))} />
      ) : null}
      {dialog === "void" ? <VoidDialog receipt={r} onClose={() => setDialog(null)} onDone={() => (setDialog(null), one.reload(), onChanged())} /> : null}
    </SidePanel>
  );
}
