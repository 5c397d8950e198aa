// The button a page shows to bring records of one type into the books.
import { useState } from "react";
import { balances } from "./button-api";
import { canOpen, type ImportType } from "./import-types";
import { ImportWizard, type Location } from "./wizard";

export function ImportButton({ type, currency, label = "Import", onImported, onError }: {
  type: ImportType;
  currency: string;
  label?: string;
  onImported?: () => void;
  onError?: (message: string) => void;
}) {
  const [opening, setOpening] = useState(false);
  const [open, setOpen] = useState<Location[] | null>(null);
  const start = async () => {
    setOpening(true);
    let locations: Location[] = [];
    let read = true;
    try {
      locations = await balances();
    } catch {
      read = false;
    }
    setOpening(false);
    if (!canOpen(type, read)) {
      onError?.("Could not open the importer.");
      return;
    }
    setOpen(locations);
  };
  return (
    <>
      <button type="button" disabled={opening} onClick={() => void start()}>
        {opening ? "Opening…" : label}
      </button>
      {open ? <ImportWizard type={type} currency={currency} locations={open} onClose={() => setOpen(null)} onImported={() => onImported?.()} /> : null}
    </>
  );
}
