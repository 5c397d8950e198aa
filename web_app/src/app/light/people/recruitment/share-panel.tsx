// The share panel of the careers page or of one role: the link box, share
// links, the message to copy and, in full, the QR image with its download and
// poster.
import { useEffect, useMemo, useState } from "react";
import { copyText } from "@ui/shared/menus";
import type { PageAccount } from "@web/lib/page-kit/data";
import { useBusinessData } from "@web/lib/page-kit/data";
import { apiFileRequest, saveBlob } from "@web/lib/page-kit/api-file";
import { PRINT_WINDOW_BLOCKED, openPreparedPrint } from "@web/lib/page-kit/prepared-print";
import { COPIED_MS, POSTER_PRINT_AFTER_MS, POSTER_WINDOW, SHARE, SHARE_LINKS, posterHtml, qrFileName, readShare, safeLink, sharePaths, type ShareLinks } from "./share-logic";

export function CopyButton({ text, label = SHARE.copy }: { text: string; label?: string }) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const t = window.setTimeout(() => setCopied(false), COPIED_MS);
    return () => window.clearTimeout(t);
  }, [copied]);
  return (
    <button type="button" onClick={() => void copyText(text).then(() => setCopied(true))}>
      {copied ? SHARE.copied : label}
    </button>
  );
}

export function LinkBox({ label, url }: { label: string; url: string }) {
  const href = safeLink(url);
  return (
    <div className="vek-hiring-linkbox" role="group" aria-label={label}>
      <span>{label}</span>
      <input readOnly aria-label={label} value={url} onFocus={(e) => e.currentTarget.select()} />
      <CopyButton text={url} />
      {href ? (
        <a href={href} target="_blank" rel="noopener noreferrer">
          {SHARE.open}
        </a>
      ) : null}
    </div>
  );
}

function useQr(path: string) {
  const [blob, setBlob] = useState<Blob | null>(null);
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    let live = true;
    void apiFileRequest(path)
      .then(async (res) => {
        if (!res.ok) throw new Error(SHARE.failed);
        const b = new Blob([await res.arrayBuffer()], { type: "image/svg+xml" });
        if (live) setBlob(b);
      })
      .catch(() => live && setFailed(true));
    return () => {
      live = false;
    };
  }, [path]);
  const url = useMemo(() => (blob ? URL.createObjectURL(blob) : null), [blob]);
  useEffect(() => () => void (url && URL.revokeObjectURL(url)), [url]);
  return { blob, url, failed };
}

const dataUrlOf = (blob: Blob) =>
  new Promise<string>((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(new Error(SHARE.failed));
    r.readAsDataURL(blob);
  });

function QrBlock({ share, path, onError }: { share: ShareLinks; path: string; onError: (t: string) => void }) {
  const qr = useQr(path);
  if (qr.failed) return <p className="vek-danger">{SHARE.failed}</p>;
  if (!qr.url || !qr.blob) return <p className="vek-muted">{SHARE.loading}</p>;
  const blob = qr.blob;
  const poster = () => {
    const w = openPreparedPrint(SHARE.posterWaiting, undefined, POSTER_WINDOW);
    if (!w) return onError(PRINT_WINDOW_BLOCKED);
    void dataUrlOf(blob)
      .then((data) => w.show(posterHtml(share, data), POSTER_PRINT_AFTER_MS))
      .catch(() => {
        w.close();
        onError(SHARE.failed);
      });
  };
  return (
    <div className="vek-hiring-qr">
      <img src={qr.url} alt={`QR code for ${share.title}`} width={160} height={160} />
      <div>
        <p className="vek-muted">{SHARE.qrHint}</p>
        <button type="button" onClick={() => saveBlob(blob, qrFileName(share.title))}>
          {SHARE.downloadQr}
        </button>
        <button type="button" onClick={poster}>
          {SHARE.poster}
        </button>
      </div>
    </div>
  );
}

export function SharePanel({ account, roleId, compact = false }: { account: PageAccount; roleId: string | null; compact?: boolean }) {
  const paths = sharePaths(roleId);
  const page = useBusinessData<unknown>(account, account.session ? paths.share : null);
  const share = readShare(page.data);
  const [error, setError] = useState<string | null>(null);
  if (!share) return page.error ? <p className="vek-danger">{page.error}</p> : <p className="vek-muted">{SHARE.loading}</p>;
  return (
    <div className="vek-hiring-share">
      <LinkBox label={roleId ? SHARE.roleLabel : SHARE.careersLabel} url={share.url} />
      <div className="vek-hiring-actions">
        {SHARE_LINKS.map(([key, label]) => {
          const href = safeLink(share[key]);
          return href ? (
            <a key={key} href={href} target="_blank" rel="noopener noreferrer">
              {label}
            </a>
          ) : null;
        })}
        <CopyButton text={share.text} label={SHARE.copyMessage} />
      </div>
      {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      {compact ? null : <QrBlock share={share} path={paths.qr} onError={setError} />}
    </div>
  );
}
