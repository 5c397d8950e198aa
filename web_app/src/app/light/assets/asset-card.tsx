// One asset of the register: its figures and progress, the monthly posting,
// and the edit form under it when opened.
import { useState } from "react";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import { amountInputText, formatMoneyMinor } from "@web/lib/page-helpers";
import { runWrite } from "@web/lib/page-kit/write";
import { deleteAsset, saveAsset, setAssetActive } from "./api";
import { AssetFields, EDIT_TEXTS, useAssetForm } from "./asset-forms";
import { cardLine, DELETE_MESSAGE, deleteTitle, editBody, editFormOf, FOOTNOTE, progress, TEXTS, type Asset } from "./assets-logic";

interface CardProps {
  asset: Asset;
  currency: string;
  choices: readonly string[];
  owner: boolean;
  open: boolean;
  posting: boolean;
  postingAny: boolean;
  onToggle: () => void;
  onPost: () => void;
  onChanged: () => void;
  onError: (text: string | null) => void;
}

export function AssetCard(p: CardProps) {
  const a = p.asset;
  const money = (minor: number) => formatMoneyMinor(minor, p.currency);
  const bar = progress(a.depreciation_progress_ratio);
  return (
    <li className="vek-assets-card vek-assets-item">
      <div className="vek-assets-item-head">
        <div>
          <strong className="vek-assets-name">{a.name}</strong> {a.is_active ? null : <span className="vek-assets-badge">{TEXTS.retired}</span>}
          <p className="vek-muted">{cardLine(a)}</p>
        </div>
        <div className="vek-assets-nbv">
          <span className="vek-muted">{TEXTS.netBookValue}</span>
          <strong>{money(a.net_book_value_minor)}</strong>
        </div>
      </div>
      <div className="vek-assets-progress">
        <span>{TEXTS.progress}</span> <span>{bar.text}</span>
        <div className="vek-assets-track">
          <div className={`vek-assets-bar vek-assets-${bar.tone}`} style={{ width: `${bar.width}%` }} />
        </div>
      </div>
      <dl className="vek-assets-facts">
        <Fact label={TEXTS.cost} value={money(a.acquisition_cost_minor)} />
        <Fact label={TEXTS.salvage} value={money(a.salvage_value_minor)} />
        <Fact label={TEXTS.accumulated} value={money(a.accumulated_depreciation_minor)} />
        <Fact label={TEXTS.monthlyExp} value={money(a.monthly_depreciation_minor)} />
      </dl>
      <div className="vek-assets-actions">
        {a.is_active ? (
          <button type="button" disabled={!p.owner || p.postingAny} onClick={p.onPost}>
            {p.posting ? TEXTS.posting : TEXTS.post}
          </button>
        ) : null}
        <button type="button" aria-expanded={p.open} onClick={p.onToggle}>
          {p.open ? TEXTS.close : TEXTS.edit}
        </button>
      </div>
      {p.open ? <EditAsset {...p} /> : null}
    </li>
  );
}

function Fact({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

function EditAsset({ asset: a, currency, choices, onChanged, onError }: CardProps) {
  const { form, set } = useAssetForm(() => editFormOf(a, currency, amountInputText));
  const [busy, setBusy] = useState<string | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);

  const run = async (key: string, send: () => ReturnType<typeof saveAsset | typeof deleteAsset>, failed: string) => {
    if (busy) return false;
    setBusy(key);
    onError(null);
    const done = await runWrite(send, { failed });
    setBusy(null);
    if (done.kind === "failed") {
      onError(done.error);
      return false;
    }
    onChanged();
    return true;
  };

  const save = () => {
    const out = editBody(form, a, currency);
    if ("refused" in out) {
      if (out.refused) onError(out.refused);
      return;
    }
    void run("save", () => saveAsset(a.id, out.body), "Could not save.");
  };

  const askDelete = () =>
    setConfirm({
      title: deleteTitle(a.name),
      message: DELETE_MESSAGE,
      confirmLabel: "Delete asset",
      onConfirm: async () => {
        if (!(await run("delete", () => deleteAsset(a.id), "Could not delete the asset."))) throw new Error("not deleted");
      },
    });

  return (
    <section className="vek-assets-edit" aria-label="Edit asset">
      <h3>Edit asset</h3>
      <AssetFields form={form} set={set} choices={choices} currency={currency} texts={EDIT_TEXTS(currency)} />
      <div className="vek-assets-actions">
        <button type="button" className="vek-primary" disabled={busy !== null} onClick={save}>
          {busy === "save" ? "Saving…" : "Save"}
        </button>
        <button
          type="button"
         
          disabled={busy !== null}
          onClick={() => void run("status", () => setAssetActive(a.id, !a.is_active), "Could not update status.")}
        >
          {a.is_active ? "Retire asset" : "Reactivate"}
        </button>
        <button type="button" className="vek-assets-danger" disabled={busy !== null} onClick={askDelete}>
          {busy === "delete" ? "Deleting…" : "Delete"}
        </button>
      </div>
      <p className="vek-muted">{FOOTNOTE}</p>
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
    </section>
  );
}
