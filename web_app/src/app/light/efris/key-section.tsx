// The device keystore: read and stored by the server, then its thumbprint and
// public key shown for the URA portal. The password lives only in this form
// and the one request that carries it.
import { useEffect, useRef, useState } from "react";
import { copyText } from "@ui/shared/menus";
import { fileRefusal, MIB, type UploadLimit } from "@web/lib/page-kit/upload-file";
import { uploadKey } from "./api";
import type { SectionProps } from "./act";
import { keyFacts, keyStoredText, thumbprintOf, validPeriod } from "./efris-logic";
import { KEY } from "./efris-texts";
import type { EfrisKey, EfrisStatus } from "./efris-types";

// A device keystore is a few kilobytes.
const KEY_FILE: UploadLimit = {
  maxBytes: MIB,
  types: KEY.accept.split(","),
  tooBig: "That key file is over 1 MB — choose the device's keystore.",
  wrongType: "Choose a .p12, .pfx, .pem, .key, .jks or .crt file.",
};

const COPIED_MS = 2_000;

export function KeySection({ status, busy, act, onProblem }: SectionProps & { status: EfrisStatus; onProblem: (text: string) => void }) {
  const [file, setFile] = useState<File | null>(null);
  const [password, setPassword] = useState("");
  const picker = useRef<HTMLInputElement>(null);

  const store = async () => {
    if (!file) {
      onProblem(KEY.chooseFirst);
      return;
    }
    const refused = fileRefusal(file, KEY_FILE);
    if (refused) {
      onProblem(refused);
      return;
    }
    const stored = await act("key", () => uploadKey(file, password), KEY.failed, (a) => keyStoredText(a?.warnings, KEY.stored));
    if (stored) {
      setFile(null);
      setPassword("");
      if (picker.current) picker.current.value = "";
    }
  };

  return (
    <section className="vek-ef-card" aria-label={KEY.heading}>
      <h2>{KEY.heading}</h2>
      <p className="vek-muted">{KEY.intro}</p>
      <div className="vek-ef-fields">
        <label className="vek-kit-field">
          {KEY.file}
          <input ref={picker} type="file" accept={KEY.accept} onChange={(e) => setFile(e.target.files?.[0] ?? null)} />
        </label>
        <input
          type="password"
          aria-label={KEY.password}
          placeholder={KEY.password}
          autoComplete="new-password"
          value={password}
          onChange={(e) => setPassword(e.target.value)}
        />
      </div>
      <button type="button" className="vek-primary" disabled={busy !== null} onClick={() => void store()}>
        {busy === "key" ? KEY.reading : KEY.store}
      </button>
      {status.key ? <KeyDetails k={status.key} onProblem={onProblem} /> : null}
    </section>
  );
}

function KeyDetails({ k, onProblem }: { k: EfrisKey; onProblem: (text: string) => void }) {
  const [copied, setCopied] = useState<"thumb" | "key" | null>(null);
  useEffect(() => {
    if (!copied) return;
    const t = setTimeout(() => setCopied(null), COPIED_MS);
    return () => clearTimeout(t);
  }, [copied]);

  if (!k.readable) return <p className="vek-ef-problem">{`${KEY.unreadable} ${k.problem ?? ""}`.trim()}</p>;
  const thumb = thumbprintOf(k);
  const copy = (what: "thumb" | "key", text: string, failed: string) =>
    void copyText(text).then(
      () => setCopied(what),
      () => onProblem(failed),
    );
  return (
    <div className="vek-ef-key">
      <div className="vek-ef-keyrow">
        <span className="vek-muted">{KEY.thumbprint}</span>
        <code className="vek-ef-thumb">{thumb}</code>
        <button type="button" onClick={() => copy("thumb", thumb, KEY.copyThumbFailed)}>
          {copied === "thumb" ? KEY.copied : KEY.copy}
        </button>
      </div>
      <dl className="vek-ef-facts">
        <dt>{KEY.certType}</dt>
        <dd>{k.certificate_type_portal || KEY.selfSigned}</dd>
        <dt>{KEY.validPeriod}</dt>
        <dd>{validPeriod(k)}</dd>
      </dl>
      <p>
        {KEY.registerUnder} <strong>{KEY.portalPlace}</strong>
        {KEY.registerTail}
      </p>
      {k.public_key_b64 ? (
        <div className="vek-ef-pubkey">
          <div className="vek-ef-keyrow">
            <span className="vek-muted">{KEY.publicKey}</span>
            <button type="button" onClick={() => copy("key", k.public_key_b64 ?? "", KEY.copyKeyFailed)}>
              {copied === "key" ? KEY.copied : KEY.copy}
            </button>
          </div>
          <textarea readOnly className="vek-ef-keytext" value={k.public_key_b64} aria-label={KEY.publicKey} />
          <p>
            {KEY.uploadPath} <strong>{KEY.upload}</strong>
            {KEY.defaultLead} <strong>{KEY.default}</strong>
            {KEY.defaultTail}
          </p>
        </div>
      ) : null}
      <p className="vek-muted">{keyFacts(k)}</p>
      {k.warnings.length > 0 ? (
        <ul className="vek-ef-warnings">
          {k.warnings.map((w) => (
            <li key={w}>{w}</li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
