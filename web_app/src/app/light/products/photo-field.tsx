// The product's photo: uploaded at once for a product that exists, kept for
// the save of a new one.
import { useRef, useState } from "react";
import { runWrite } from "@web/lib/page-kit/write";
import { removePhoto, uploadPhoto } from "./api";
import { EDITOR as E, PHOTO_TYPES, photoRefusal } from "./editor-logic";
import type { ProductRow } from "./sheet";

interface Props {
  productId: string | null;
  thumb: string | null;
  waiting: File | null;
  onWaiting: (file: File | null) => void;
  onSaved: (p: ProductRow | null) => void;
}

export function PhotoField({ productId, thumb, waiting, onWaiting, onSaved }: Props) {
  const input = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const shown = preview ?? thumb;

  const chosen = async (file: File | undefined) => {
    if (!file) return;
    const refusal = photoRefusal(file);
    if (refusal) return setError(refusal);
    setError(null);
    if (!productId) {
      onWaiting(file);
      setPreview(URL.createObjectURL(file));
      return;
    }
    setBusy(true);
    const outcome = await runWrite(() => uploadPhoto(productId, file), { failed: E.uploadFailed });
    setBusy(false);
    if (outcome.kind === "failed") return setError(E.uploadFailed);
    setPreview(URL.createObjectURL(file));
    onSaved(outcome.data);
  };

  const remove = async () => {
    if (!productId) {
      onWaiting(null);
      setPreview(null);
      return;
    }
    setBusy(true);
    const outcome = await runWrite(() => removePhoto(productId), { failed: E.removeFailed });
    setBusy(false);
    if (outcome.kind === "failed") return setError(E.removeFailed);
    setPreview(null);
    onSaved(outcome.data);
  };

  const has = !!shown || !!waiting;
  return (
    <section className="vek-prod-photo" aria-label={E.photo}>
      <div className="vek-prod-photo-box">{shown ? <img src={shown} alt={E.photo} /> : <span>{E.addPhoto}</span>}</div>
      <div>
        <strong>{E.photo}</strong>
        <p className="vek-prod-muted">{E.photoHint}</p>
        <input ref={input} type="file" accept={PHOTO_TYPES} hidden aria-label={E.choosePhoto} onChange={(e) => void chosen(e.target.files?.[0])} />
        <div className="vek-row">
          <button type="button" className="vek-kit-button" disabled={busy} onClick={() => input.current?.click()}>
            {busy ? E.saving : has ? E.change : E.choosePhoto}
          </button>
          {has ? (
            <button type="button" className="vek-kit-button" disabled={busy} onClick={() => void remove()}>
              {E.remove}
            </button>
          ) : null}
        </div>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
      </div>
    </section>
  );
}
