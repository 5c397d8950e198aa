// "Share your link": the address, ready-made messages, share targets, the QR
// code, its picture and the poster.
import { useMemo, useState } from "react";
import { copyText } from "@ui/shared/menus";
import { drawQrPicture, POSTER_NOTE, posterHtml, printPoster, qrFileName, qrMatrix, qrPath, type PosterWindow } from "./poster";
import type { ReferralLink } from "./referral-types";
import { LINK_TEXTS, linkName, PRODUCT, referralUrl, sharedLink } from "./referrals-logic";
import { SHARE } from "./referrals-texts";
import { fullMessage, MESSAGE_STYLES, SHARE_TITLE, shareTargets, type MessageStyle } from "./share";

interface Props {
  links: readonly ReferralLink[];
  site: string;
  business: string | null;
  notify: (text: string) => void;
  fail: (text: string) => void;
}

function downloadBlob(blob: Blob, name: string): void {
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  a.rel = "noopener";
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

const openPosterWindow = () => window.open("", "_blank") as PosterWindow | null;

export function ShareCard({ links, site, business, notify, fail }: Props) {
  const [chosen, setChosen] = useState<string | null>(null);
  const [style, setStyle] = useState<MessageStyle>("friendly");
  const [text, setText] = useState<string | null>(null);
  const link = sharedLink(links, chosen);
  const active = links.filter((l) => l.is_active);
  const url = referralUrl(site, link);
  const matrix = useMemo(() => qrMatrix(url), [url]);
  const qr = useMemo(() => qrPath(matrix), [matrix]);
  const styleText = MESSAGE_STYLES.find((s) => s.key === style)?.text(business) ?? "";
  const message = text ?? styleText;

  if (!link) {
    return (
      <section className="vek-rf-card" aria-label={SHARE.title}>
        <h2>{SHARE.title}</h2>
        <p>{LINK_TEXTS.noActive}</p>
      </section>
    );
  }

  const copy = (value: string, done: string | null) =>
    void copyText(value).then(
      () => done && notify(done),
      () => fail(LINK_TEXTS.failed),
    );

  const downloadQr = () => {
    const canvas = document.createElement("canvas");
    if (!drawQrPicture(canvas, matrix, link.code)) return fail(LINK_TEXTS.failed);
    canvas.toBlob((blob) => (blob ? downloadBlob(blob, qrFileName(link.code)) : fail(LINK_TEXTS.failed)), "image/png");
  };

  const share = typeof navigator !== "undefined" && typeof navigator.share === "function" ? navigator.share.bind(navigator) : null;

  return (
    <section className="vek-rf-card vek-rf-share" aria-label={SHARE.title}>
      <div className="vek-rf-share-main">
        <h2>{SHARE.title}</h2>
        {active.length > 1 ? (
          <label className="vek-kit-field">
            {SHARE.link}
            <select value={link.id} onChange={(e) => (setChosen(e.target.value), setText(null))}>
              {active.map((l) => (
                <option key={l.id} value={l.id}>
                  {linkName(l)}
                </option>
              ))}
            </select>
          </label>
        ) : null}
        <div className="vek-row">
          <input className="vek-rf-url" readOnly value={url} aria-label={SHARE.referralLink} />
          <button type="button" className="vek-primary" onClick={() => copy(url, LINK_TEXTS.copied)}>
            {SHARE.copyLink}
          </button>
        </div>
        <p className="vek-muted">
          {SHARE.codeBefore}
          <code>{link.code}</code>
          {SHARE.codeAfter}
        </p>
        <div className="vek-kit-tabs" role="tablist" aria-label={SHARE.messageStyle}>
          {MESSAGE_STYLES.map((s) => (
            <button key={s.key} type="button" role="tab" className="vek-kit-tab" aria-selected={s.key === style} onClick={() => (setStyle(s.key), setText(null))}>
              {s.label}
            </button>
          ))}
        </div>
        <textarea rows={3} aria-label={SHARE.message} value={message} onChange={(e) => setText(e.target.value)} />
        <div className="vek-row vek-wrap">
          {shareTargets(message, url).map((t) => (
            <a key={t.label} className="vek-rf-target" href={t.href} {...(t.web ? { target: "_blank", rel: "noopener noreferrer" } : {})}>
              {t.label}
            </a>
          ))}
          <button type="button" onClick={() => copy(fullMessage(message, url), null)}>
            {SHARE.copyMessage}
          </button>
          {share ? (
            <button type="button" onClick={() => void share({ title: SHARE_TITLE, text: message, url }).catch(() => {})}>
              {SHARE.more}
            </button>
          ) : null}
        </div>
      </div>
      <div className="vek-rf-qr">
        <svg className="vek-rf-qr-code" role="img" aria-label={SHARE.qrCode} viewBox={`0 0 ${qr.side} ${qr.side}`} width={160} height={160} shapeRendering="crispEdges">
          <rect width="100%" height="100%" fill="#fff" />
          <path d={qr.path} fill="#000" />
        </svg>
        <button type="button" onClick={downloadQr}>
          {SHARE.downloadQr}
        </button>
        <button type="button" onClick={() => (printPoster(posterHtml(url, link.code, PRODUCT), openPosterWindow) ? undefined : fail(LINK_TEXTS.failed))}>
          {SHARE.poster}
        </button>
        <p className="vek-muted">{POSTER_NOTE}</p>
      </div>
    </section>
  );
}
