// The business's logo: the current one beside the card, a PNG, JPEG or WebP
// chosen, then sent as the file of a multipart form.
import { useState } from "react";
import { NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import { fileRefusal, MIB, uploadFile, type UploadLimit } from "@web/lib/page-kit/upload-file";
import { SettingsCard } from "../settings-widgets";
import { LOGO_PATH, LOGO_TYPES, logoHint, TEXTS as T } from "./business-logic";

const LOGO_FILE: UploadLimit = {
  maxBytes: 8 * MIB,
  types: LOGO_TYPES,
  tooBig: "That picture is over 8 MB — choose a smaller one.",
  wrongType: "Choose a PNG, JPEG or WebP picture.",
};

interface Line {
  fail: (error: string) => void;
  tell: (notice: string) => void;
}

export function LogoCard({ owner, logo, line, onSaved }: { owner: boolean; logo: string | null; line: Line; onSaved: () => void }) {
  const [file, setFile] = useState<File | null>(null);
  const [busy, setBusy] = useState(false);
  const [input, setInput] = useState(0);

  const reset = () => {
    setFile(null);
    setInput((n) => n + 1);
  };
  const upload = async () => {
    if (!file) return;
    setBusy(true);
    const answer = await uploadFile(LOGO_PATH, file);
    setBusy(false);
    if (!answer.ok) return line.fail(answer.offline ? NEEDS_CONNECTION : (answer.detail ?? T.logoFailed));
    reset();
    line.tell(T.logoSaved);
    onSaved();
  };

  return (
    <SettingsCard title={T.logoTitle} detail={T.logoDetail} side={logo ? <img className="vek-set-logo" src={logo} alt={T.currentLogo} /> : null}>
      <div className="vek-set-toolbar">
        <input
          key={input}
          type="file"
          aria-label={T.logoFile}
          accept={LOGO_TYPES.join(",")}
          disabled={!owner || busy}
          onChange={(e) => {
            const chosen = e.target.files?.[0] ?? null;
            const refused = chosen ? fileRefusal(chosen, LOGO_FILE) : null;
            if (refused) line.fail(refused);
            setFile(refused ? null : chosen);
          }}
        />
        {file ? (
          <>
            <button type="button" className="vek-primary" disabled={!owner || busy} onClick={() => void upload()}>
              {busy ? T.uploading : T.useLogo}
            </button>
            <button type="button" disabled={busy} onClick={reset}>
              {T.cancel}
            </button>
          </>
        ) : null}
      </div>
      <small className="vek-muted">{logoHint(logo !== null)}</small>
    </SettingsCard>
  );
}
