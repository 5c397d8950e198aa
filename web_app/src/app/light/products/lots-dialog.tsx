// A product's lots: tracking on or off, the figures, lots with their expiry,
// receiving a lot (or putting shelf stock into one), writing off, and where a
// lot went.
import { useEffect, useState } from "react";
import type { WriteAnswer } from "@ui/api";
import { ModalDialog } from "@ui/shared/dialogs";
import { PageLink } from "@ui/shared/page-link";
import { amountInputText, formatMoneyMinor } from "@web/lib/page-helpers";
import { AMOUNT_NOT_READ, amountUnread } from "@web/lib/page-kit/money";
import { useBusinessData, type PageAccount } from "@web/lib/page-kit/data";
import { runWrite } from "@web/lib/page-kit/write";
import { lotTrace, receiveLot, setLotTracking, writeOffLot } from "./api";
import { LINKS } from "./products-texts";
import type { ProductRow } from "./sheet";
import {
  earliestExpiry,
  expiryLabel,
  instantDayText,
  lotBody,
  lotQtyRefusal,
  quantityText,
  readQuantity,
  reasonText,
  shownLots,
  WRITE_OFF_REASONS,
  writeOffReasonFor,
  type Lot,
  type LotsAnswer,
  type Movement,
} from "./stock-logic";
import { MISSING, rows, shownAmount, whole } from "@web/lib/page-kit/answer";

export const LOTS = {
  intro: "Lots and expiry — sales take the earliest-expiring lot that is still in date. Expired stock is never sold.",
  close: "Close",
  loading: "Opening the lots…",
  off: "Lot tracking is off for this product.",
  offHint: "Turn it on for anything with a use-by date — medicine, food, cosmetics. Each delivery is kept as its own lot with its expiry, the till sells the oldest first, and you can see what is about to expire.",
  turnOn: "Track lots and expiry",
  turnedOn: "Lot tracking is on. Bring the stock you already have into a lot below.",
  onBooks: "On the books",
  sellable: "Can be sold",
  expired: "Expired",
  noLot: "Not in a lot",
  noLotNote: (q: string) => `${q} on the books is in no lot, so the till cannot sell it. Bring it into a lot with Receive a lot and tick already on the shelf.`,
  receiveLot: "Receive a lot",
  stop: "Stop tracking lots",
  stopped: "Lot tracking is off.",
  noNumber: "Lot without a number",
  received: (d: string) => `Received ${d}`,
  costEach: (a: string) => `Cost ${a} each`,
  history: "Where it went",
  hide: "Hide history",
  theSale: "the sale",
  nothingMoved: "Nothing has moved yet.",
  writeOff: "Write off",
  noLots: "No lots with stock yet.",
  finished: (n: number) => `${n} finished lot${n === 1 ? "" : "s"} not shown.`,
  failed: "That did not go through.",
  howMany: "How many",
  batch: "Lot or batch number",
  batchHint: "As printed on the box",
  expiry: "Expiry date",
  cost: (c: string) => `Cost each (${c})`,
  onShelf: (q: string) => `Already on the shelf — describe stock you already have (up to ${q}) instead of adding a new delivery. Your stock count does not change.`,
  putInLot: "Put it in a lot",
  receive: "Receive",
  shelfDone: "Shelf stock is now in a lot.",
  lotDone: "Lot received and added to stock.",
  writeOffFrom: (n: string) => `Write off from ${n}`,
  thisLot: "this lot",
  writeOffNote: (q: string) => `It leaves your stock and goes on the books as a loss. ${q} in the lot.`,
  why: "Why",
  writtenOff: "Written off. Your stock and the books have it.",
  cancel: "Cancel",
} as const;

interface Props {
  account: PageAccount;
  product: ProductRow;
  onClose: () => void;
  onChanged: () => void;
}

export function LotsDialog({ account, product, onClose, onChanged }: Props) {
  const answer = useBusinessData<LotsAnswer>(account, `/products/${encodeURIComponent(product.id)}/batches`);
  const data = answer.data;
  const [message, setMessage] = useState<{ text: string; error: boolean } | null>(null);
  const [form, setForm] = useState<"receive" | { writeOff: Lot } | null>(null);
  const [open, setOpen] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const scale = product.unit_scale && product.unit_scale > 0 ? product.unit_scale : 1;
  const qty = (n: number) => (whole(n) === null ? MISSING : quantityText(n, scale, product.unit ?? "each", product.unit_label));


  // Every action reloads the dialog and the list, and says how it went.
  const act = async (send: () => Promise<WriteAnswer<unknown>>, done: string) => {
    setBusy(true);
    const outcome = await runWrite(send, { failed: LOTS.failed });
    setBusy(false);
    setMessage(outcome.kind === "failed" ? { text: outcome.error, error: true } : { text: done, error: false });
    if (outcome.kind !== "failed") setForm(null);
    answer.reload();
    onChanged();
  };

  const lotRows = rows(data?.lots);
  const lots = data ? shownLots(lotRows) : null;
  return (
    <ModalDialog title={product.name} onClose={onClose} wide>
      <p>{LOTS.intro}</p>
      {message ? <p role={message.error ? "alert" : "status"} className={message.error ? "vek-danger" : "vek-notice"}>{message.text}</p> : null}
      {!data && answer.error ? <p role="alert" className="vek-danger">{answer.error}</p> : null}
      {!data ? (
        answer.error ? null : <p>{LOTS.loading}</p>
      ) : !data.track_batches ? (
        <>
          <p><strong>{LOTS.off}</strong></p>
          <p>{LOTS.offHint}</p>
          <button type="button" className="vek-kit-button" disabled={busy} onClick={() => void act(() => setLotTracking(product.id, true), LOTS.turnedOn)}>
            {LOTS.turnOn}
          </button>
        </>
      ) : (
        <>
          <dl className="vek-prod-figures">
            {([[LOTS.onBooks, data.stock_qty], [LOTS.sellable, data.sellable_qty], [LOTS.expired, data.expired_qty], [LOTS.noLot, data.untracked_qty]] as const).map(([k, v]) => (
              <div key={k}>
                <dt>{k}</dt>
                <dd>{qty(v)}</dd>
              </div>
            ))}
          </dl>
          {data.untracked_qty > 0 ? <p className="vek-prod-warn">{LOTS.noLotNote(qty(data.untracked_qty))}</p> : null}
          <div className="vek-row">
            <button type="button" className="vek-kit-button" onClick={() => setForm("receive")}>{LOTS.receiveLot}</button>
            {lotRows.length === 0 ? (
              <button type="button" className="vek-kit-button" disabled={busy} onClick={() => void act(() => setLotTracking(product.id, false), LOTS.stopped)}>
                {LOTS.stop}
              </button>
            ) : null}
          </div>
          {form === "receive" ? (
            <LotForm product={product} untracked={data.untracked_qty} qty={qty} busy={busy} onCancel={() => setForm(null)} onSend={(body) => void act(() => receiveLot(product.id, body), body.opening ? LOTS.shelfDone : LOTS.lotDone)} />
          ) : null}
          {form && typeof form === "object" ? (
            <WriteOffForm lot={form.writeOff} scale={scale} qty={qty} busy={busy} onCancel={() => setForm(null)} onSend={(body) => void act(() => writeOffLot(form.writeOff.id, body), LOTS.writtenOff)} />
          ) : null}
          {lots && lots.shown.length === 0 ? <p>{LOTS.noLots}</p> : null}
          <ul className="vek-prod-lots">
            {lots?.shown.map((l) => {
              const label = expiryLabel(l.expiry_date);
              return (
                <li key={l.id}>
                  <div className="vek-row vek-wrap">
                    <strong>{l.batch_no || LOTS.noNumber}</strong>
                    <span className={`vek-prod-tone-${label.tone}`}>{label.text}</span>
                    <span>{qty(l.qty)}</span>
                    <span>{LOTS.received(instantDayText(l.received_at))}</span>
                    {whole(l.cost_price_minor) !== null ? <span>{LOTS.costEach(shownAmount(l.cost_price_minor, (m) => formatMoneyMinor(m, product.currency)))}</span> : null}
                    <button type="button" className="vek-kit-button" onClick={() => setOpen(open === l.id ? null : l.id)}>{open === l.id ? LOTS.hide : LOTS.history}</button>
                    <button type="button" className="vek-kit-button" onClick={() => setForm({ writeOff: l })}>{LOTS.writeOff}</button>
                  </div>
                  {open === l.id ? <LotHistory lotId={l.id} qty={qty} /> : null}
                </li>
              );
            })}
          </ul>
          {lots && lots.finished > 0 ? <p className="vek-prod-muted">{LOTS.finished(lots.finished)}</p> : null}
        </>
      )}
      <div className="vek-row">
        <button type="button" className="vek-kit-button" onClick={onClose}>{LOTS.close}</button>
      </div>
    </ModalDialog>
  );
}

function LotHistory({ lotId, qty }: { lotId: string; qty: (n: number) => string }) {
  const [moves, setMoves] = useState<Movement[] | null>(null);
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    lotTrace(lotId).then((a) => setMoves(a.movements ?? []), () => setFailed(true));
  }, [lotId]);
  if (failed) return <p className="vek-danger">{LOTS.failed}</p>;
  if (!moves) return null;
  if (moves.length === 0) return <p>{LOTS.nothingMoved}</p>;
  return (
    <ul className="vek-prod-history">
      {moves.map((m) => (
        <li key={m.id}>
          {instantDayText(m.at)} · {reasonText(m.reason)}
          {m.transaction_id ? <> (<PageLink href={LINKS.transaction(m.transaction_id)}>{LOTS.theSale}</PageLink>)</> : null} ·{" "}
          {m.delta_qty >= 0 ? "+" : "−"}
          {qty(Math.abs(m.delta_qty))}
        </li>
      ))}
    </ul>
  );
}

function LotForm({ product, untracked, qty, busy, onCancel, onSend }: {
  product: ProductRow;
  untracked: number;
  qty: (n: number) => string;
  busy: boolean;
  onCancel: () => void;
  onSend: (body: ReturnType<typeof lotBody>) => void;
}) {
  const scale = product.unit_scale && product.unit_scale > 0 ? product.unit_scale : 1;
  const [count, setCount] = useState(untracked > 0 ? String(untracked / scale) : "");
  const [batch, setBatch] = useState("");
  const [expiry, setExpiry] = useState("");
  const [cost, setCost] = useState(product.cost_price_minor != null ? amountInputText(product.cost_price_minor, product.currency) : "");
  const [opening, setOpening] = useState(untracked > 0);
  const n = readQuantity(count, scale);
  const refusal = lotQtyRefusal(Number.isNaN(n) ? 0 : n, opening, untracked, qty(untracked)) ?? (amountUnread(cost, product.currency) ? AMOUNT_NOT_READ : null);
  return (
    <section className="vek-prod-lotform" aria-label={LOTS.receiveLot}>
      <div className="vek-row vek-wrap">
        <label>{LOTS.howMany}<input inputMode="decimal" value={count} onChange={(e) => setCount(e.target.value)} /></label>
        <label>{LOTS.batch}<input maxLength={60} placeholder={LOTS.batchHint} value={batch} onChange={(e) => setBatch(e.target.value)} /></label>
        <label>{LOTS.expiry}<input type="date" min={opening ? undefined : earliestExpiry()} value={expiry} onChange={(e) => setExpiry(e.target.value)} /></label>
        <label>{LOTS.cost(product.currency)}<input inputMode="decimal" value={cost} onChange={(e) => setCost(e.target.value)} /></label>
      </div>
      {untracked > 0 ? (
        <label className="vek-row">
          <input type="checkbox" checked={opening} onChange={(e) => setOpening(e.target.checked)} /> {LOTS.onShelf(qty(untracked))}
        </label>
      ) : null}
      {refusal ? <p role="alert" className="vek-danger">{refusal}</p> : null}
      <div className="vek-row">
        <button type="button" className="vek-kit-button" disabled={busy || refusal !== null} onClick={() => onSend(lotBody(n, batch, expiry, cost, product.currency, opening))}>
          {opening ? LOTS.putInLot : LOTS.receive}
        </button>
        <button type="button" className="vek-kit-button" onClick={onCancel}>{LOTS.cancel}</button>
      </div>
    </section>
  );
}

function WriteOffForm({ lot, scale, qty, busy, onCancel, onSend }: {
  lot: Lot;
  scale: number;
  qty: (n: number) => string;
  busy: boolean;
  onCancel: () => void;
  onSend: (body: { qty: number; reason: string }) => void;
}) {
  const [count, setCount] = useState(String(lot.qty / scale));
  const [reason, setReason] = useState(writeOffReasonFor(lot));
  const n = readQuantity(count, scale);
  const allowed = n > 0 && n <= lot.qty;
  return (
    <section className="vek-prod-lotform" aria-label={LOTS.writeOff}>
      <h3>{LOTS.writeOffFrom(lot.batch_no || LOTS.thisLot)}</h3>
      <p>{LOTS.writeOffNote(qty(lot.qty))}</p>
      <div className="vek-row vek-wrap">
        <label>{LOTS.howMany}<input inputMode="decimal" value={count} onChange={(e) => setCount(e.target.value)} /></label>
        <label>
          {LOTS.why}
          <select value={reason} onChange={(e) => setReason(e.target.value)}>
            {WRITE_OFF_REASONS.map(([k, label]) => <option key={k} value={k}>{label}</option>)}
          </select>
        </label>
      </div>
      <div className="vek-row">
        <button type="button" className="vek-kit-button" disabled={busy || !allowed} onClick={() => onSend({ qty: n, reason })}>{LOTS.writeOff}</button>
        <button type="button" className="vek-kit-button" onClick={onCancel}>{LOTS.cancel}</button>
      </div>
    </section>
  );
}
