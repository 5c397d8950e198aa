// A product a phone proposed: name, price and category to add it with.
import { useState } from "react";
import type { Proposal, ScanController } from "./controller";

export function ProposalCard(props: { scanner: ScanController; proposal: Proposal; currency: string; account: string | null }) {
  const { scanner, proposal, currency, account } = props;
  const [name, setName] = useState(proposal.name);
  const [price, setPrice] = useState(proposal.price_major === null ? "" : String(proposal.price_major));
  const [category, setCategory] = useState("General");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const add = async () => {
    setBusy(true);
    const failed = await scanner.acceptProposal(proposal.seq, { name, price, category }, account);
    setBusy(false);
    setError(failed);
  };
  return (
    <div className="scan-card scan-proposal">
      <p>
        From {proposal.device} · {proposal.mode === "stock" ? `to stock in ${proposal.qty}` : `to sell ${proposal.qty}`} ·{" "}
        <code>{proposal.barcode}</code>
      </p>
      <input aria-label="Name" value={name} onChange={(e) => setName(e.target.value)} />
      <label>
        Price ({currency}) <input inputMode="decimal" value={price} onChange={(e) => setPrice(e.target.value)} />
      </label>
      <label>
        Category <input value={category} onChange={(e) => setCategory(e.target.value)} />
      </label>
      <div className="scan-actions">
        <button type="button" className="scan-primary" disabled={busy} onClick={() => void add()}>
          {busy ? "Adding…" : proposal.mode === "stock" ? "Add and receive" : "Add and sell"}
        </button>
        <button type="button" disabled={busy} onClick={() => scanner.skipProposal(proposal.seq)}>
          Skip
        </button>
      </div>
      {error && <p className="scan-error">{error}</p>}
    </div>
  );
}
