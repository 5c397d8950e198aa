// "New fixed asset": the add form over the register.
import { useState } from "react";
import { NEEDS_CONNECTION, runWrite } from "@web/lib/page-kit/write";
import { createAsset } from "./api";
import { AssetFields, ADD_TEXTS, useAssetForm } from "./asset-forms";
import { addBody, emptyAddForm } from "./assets-logic";

interface Props {
  currency: string;
  choices: readonly string[];
  onAdded: () => void;
  onError: (text: string | null) => void;
}

export function AddAsset({ currency, choices, onAdded, onError }: Props) {
  const { form, set } = useAssetForm(() => emptyAddForm());
  const [busy, setBusy] = useState(false);
  const body = addBody(form, currency);

  const submit = async () => {
    if (!body || busy) return;
    setBusy(true);
    onError(null);
    const done = await runWrite(() => createAsset(body), { failed: "Could not create asset.", offline: NEEDS_CONNECTION });
    setBusy(false);
    if (done.kind === "failed") onError(done.error === NEEDS_CONNECTION ? done.error : "Could not create asset.");
    else onAdded();
  };

  return (
    <section className="vek-assets-card vek-assets-add" aria-label="New fixed asset">
      <h2>New fixed asset</h2>
      <p className="vek-muted">Add an item to the register</p>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        <AssetFields form={form} set={set} choices={choices} currency={currency} texts={ADD_TEXTS(currency)} />
        <button type="submit" className="vek-primary" disabled={!body || busy}>
          {busy ? "Adding…" : "Add fixed asset"}
        </button>
      </form>
    </section>
  );
}
