// The button a page shows to bring records of one type into the books.
import { useState, type ReactNode } from "react";
import { balances } from "./button-api";
import { canOpen, type ImportType } from "./import-types";
import { ImportWizard, type Location } from "./wizard";

// The importer's opening (the accounts read first) and its wizard, for a page
// that offers "Import" among its page actions rather than as a button.
export function useImporter({ type, currency, onImported, onError }: {
  type: ImportType;
  currency: string;
  onImported?: () => void;
  onError?: (message: string) => void;
}): { opening: boolean; start: () => Promise<void>; wizard: ReactNode } {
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
  const wizard = open ? <ImportWizard type={type} currency={currency} locations={open} onClose={() => setOpen(null)} onImported={() => onImported?.()} /> : null;
  return { opening, start, wizard };
}

export function ImportButton({ type, currency, label = "Import", onImported, onError }: {
  type: ImportType;
  currency: string;
  label?: string;
  onImported?: () => void;
  onError?: (message: string) => void;
}) {
  const importer = useImporter({ type, currency, onImported, onError });
  return (
    <>
      <button type="button" disabled={importer.opening} onClick={() => void importer.start()}>
        {importer.opening ? "Opening…" : label}
      </button>
      {importer.wizard}
    </>
  );
}
