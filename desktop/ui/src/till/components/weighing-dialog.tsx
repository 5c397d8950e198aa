// The weighing dialog of a product sold by its unit.
import { useState } from "react";
import type { Product } from "../records";
import { tillFormats as F } from "../till-formats";
import { keepWeightInput, WEIGH_SHORTCUTS, weighingView } from "../weighed";

export interface WeighingDialogProps {
  product: Product;
  currency: string;
  onAdd: (qty: number) => void;
  onClose: () => void;
}

export function WeighingDialog({ product, currency, onAdd, onClose }: WeighingDialogProps) {
  const [text, setText] = useState("");
  const view = weighingView(product, text, currency, F.formatAmount);
  const add = () => view.canAdd && onAdd(view.qty);
  return (
    <div className="till-backdrop" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <section
        className="till-dialog"
        role="dialog"
        aria-label={view.title}
        onKeyDown={(e) => {
          if (e.key === "Escape") {
            e.preventDefault();
            onClose();
          } else if (e.key === "Enter") {
            e.preventDefault();
            add();
          }
        }}
      >
        <p className="till-muted">{view.title}</p>
        <h2>{product.name}</h2>
        <p className="till-muted">{view.priceText}</p>
        <input
          className="till-input till-big"
          aria-label={`Weight in ${product.unit}`}
          autoFocus
          inputMode="decimal"
          value={text}
          onChange={(e) => setText(keepWeightInput(e.target.value))}
        />
        <div className="till-chips">
          {WEIGH_SHORTCUTS.map((w) => (
            <button key={w} type="button" className="till-chip" onClick={() => setText(w)}>
              {`${w} ${product.unit}`}
            </button>
          ))}
        </div>
        <p className="till-row">
          <span>Comes to</span> <strong>{view.comesTo}</strong>
        </p>
        <div className="till-chips">
          <button type="button" className="till-button" onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="till-primary" disabled={!view.canAdd} onClick={add}>
            Add to the ticket
          </button>
        </div>
      </section>
    </div>
  );
}
