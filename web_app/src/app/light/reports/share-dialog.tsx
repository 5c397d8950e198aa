// Sharing the statements: a read-only link (owner or accountant), the
// headline numbers as a short text, and the links already shared.
import { useState } from "react";
import { ConfirmDialog, ModalDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { copyText } from "@ui/shared/menus";
import { mailtoLink, whatsappShareLink } from "@web/lib/page-helpers";
import { openWhatsApp } from "@web/lib/page-kit/contact";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { usePageRole } from "@web/lib/page-kit/role";
import { runWrite } from "@web/lib/page-kit/write";
import { createShare, revokeShare, SHARES_PATH } from "./api";
import type { CompareKey, RangeChoice } from "./reports-logic";
import {
  headlineSubject,
  headlineText,
  linkMessage,
  linkReady,
  linkSubject,
  NOTE_MAX,
  SHARE,
  SHARE_DAYS,
  shareBody,
  shareLine,
  withoutStars,
} from "./reports-output";
import type { ReportShare, Workspace } from "./reports-types";

export function ShareDialog({ account, ws, business, range, compare, onClose }: {
  account: PageAccount;
  ws: Workspace;
  business: string;
  range: RangeChoice;
  compare: CompareKey;
  onClose: () => void;
}) {
  const role = usePageRole(account);
  const links = useBusinessData<ReportShare[]>(account, role.pathFor("owner-or-accountant", SHARES_PATH));
  const [days, setDays] = useState(30);
  const [note, setNote] = useState("");
  const [busy, setBusy] = useState(false);
  const [made, setMade] = useState<ReportShare | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [copied, setCopied] = useState<"link" | "text" | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const headline = headlineText(ws, business);

  const copy = (text: string, what: "link" | "text") => {
    setError(null);
    copyText(text).then(
      () => setCopied(what),
      () => setError(SHARE.copyBlocked),
    );
  };

  const create = async () => {
    setBusy(true);
    setError(null);
    const out = await runWrite(() => createShare(shareBody(range, compare, days, note)), { failed: SHARE.createFailed });
    setBusy(false);
    if (out.kind === "saved") {
      setMade(out.data);
      links.reload();
    } else setError(out.kind === "failed" ? out.error : SHARE.createFailed);
  };

  const withdraw = (s: ReportShare) =>
    setConfirm({
      title: SHARE.withdrawAsk,
      message: shareLine(s).title,
      confirmLabel: SHARE.withdraw,
      cancelLabel: SHARE.keep,
      onConfirm: async () => {
        const out = await runWrite(() => revokeShare(s.id), { failed: SHARE.withdrawFailed });
        if (out.kind === "saved") links.reload();
        else setError(out.kind === "failed" ? out.error : SHARE.withdrawFailed);
      },
    });

  const list = Array.isArray(links.data) ? links.data : null;
  return (
    <ModalDialog title={SHARE.title} onClose={onClose} wide>
      <p className="vek-muted">{ws.range_label}</p>
      <section className="vek-rp-share" aria-label={SHARE.linkHeading}>
        <h3>{SHARE.linkHeading}</h3>
        <p>{SHARE.linkIntro}</p>
        {!role.may("owner-or-accountant") ? (
          <p className="vek-muted">{SHARE.notAllowed}</p>
        ) : made ? (
          <div className="vek-rp-col">
            <strong>{linkReady(made)}</strong>
            <input readOnly value={made.url} aria-label="Link" onFocus={(e) => e.currentTarget.select()} />
            <div className="vek-row vek-wrap">
              <button type="button" onClick={() => copy(made.url, "link")}>
                {copied === "link" ? SHARE.copied : SHARE.copyLink}
              </button>
              <button type="button" onClick={() => void openWhatsApp(async () => whatsappShareLink(null, linkMessage(business, ws.range_label, made)))}>
                WhatsApp
              </button>
              <a className="vek-rp-button" href={mailtoLink("", linkSubject(business, ws.range_label), linkMessage(business, ws.range_label, made))}>
                Email
              </a>
              <a className="vek-rp-button" href={made.url} target="_blank" rel="noreferrer noopener">
                Preview
              </a>
            </div>
          </div>
        ) : (
          <div className="vek-row vek-wrap">
            <label className="vek-kit-field">
              {SHARE.worksFor}
              <select value={days} onChange={(e) => setDays(Number(e.target.value))}>
                {SHARE_DAYS.map((d) => (
                  <option key={d} value={d}>{`${d} days`}</option>
                ))}
              </select>
            </label>
            <label className="vek-kit-field vek-rp-grow">
              {SHARE.note}
              <input value={note} maxLength={NOTE_MAX} placeholder={SHARE.notePlaceholder} onChange={(e) => setNote(e.target.value)} />
            </label>
            <button type="button" className="vek-primary" disabled={busy} onClick={() => void create()}>
              {busy ? SHARE.creating : SHARE.create}
            </button>
          </div>
        )}
      </section>
      <section className="vek-rp-share" aria-label={SHARE.headlineHeading}>
        <h3>{SHARE.headlineHeading}</h3>
        <pre className="vek-rp-headline">{headline}</pre>
        <div className="vek-row vek-wrap">
          <button type="button" onClick={() => void openWhatsApp(async () => whatsappShareLink(null, headline))}>
            WhatsApp
          </button>
          <a className="vek-rp-button" href={mailtoLink("", headlineSubject(business, ws.range_label), withoutStars(headline))}>
            Email
          </a>
          <button type="button" onClick={() => copy(withoutStars(headline), "text")}>
            {copied === "text" ? SHARE.copied : SHARE.copy}
          </button>
        </div>
      </section>
      {error ? (
        <p className="vek-rp-bad" role="alert">
          {error}
        </p>
      ) : null}
      {role.may("owner-or-accountant") ? (
        <section className="vek-rp-share" aria-label={SHARE.linksHeading}>
          <h3>{SHARE.linksHeading}</h3>
          {!list ? (
            links.error ? <p className="vek-rp-bad">{links.error}</p> : <p className="vek-muted">Loading…</p>
          ) : list.length === 0 ? (
            <p className="vek-muted">{SHARE.none}</p>
          ) : (
            <ul className="vek-plain">
              {list.map((s) => {
                const line = shareLine(s);
                return (
                  <li key={s.id} className="vek-row vek-between vek-rp-link">
                    <span className="vek-rp-col">
                      <span>{line.title}</span>
                      <small className="vek-muted">{line.detail}</small>
                    </span>
                    {!s.is_expired ? (
                      <button type="button" onClick={() => withdraw(s)}>
                        {SHARE.withdraw}
                      </button>
                    ) : null}
                  </li>
                );
              })}
            </ul>
          )}
        </section>
      ) : null}
      <div className="vek-row vek-end">
        <button type="button" onClick={onClose}>
          Close
        </button>
      </div>
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </ModalDialog>
  );
}
