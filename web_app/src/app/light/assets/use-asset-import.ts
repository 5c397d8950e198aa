// The CSV import: each usable row sent in order, the progress while it runs,
// and the result line with the rows' issues.
import { useState } from "react";
import { fileRefusal, MIB, type UploadLimit } from "@web/lib/page-kit/upload-file";
import { runWrite } from "@web/lib/page-kit/write";
import { createAsset } from "./api";
import { importResult, importRows, parseCsv } from "./assets-csv";

const ASSET_CSV: UploadLimit = { maxBytes: 5 * MIB, types: [".csv"], tooBig: "That file is over the 5 MB limit.", wrongType: "Choose a .csv file." };

export function useAssetImport(currency: string, done: () => void, fail: (text: string) => void) {
  const [progress, setProgress] = useState<{ done: number; total: number } | null>(null);
  const [result, setResult] = useState<string | null>(null);

  const run = async (file: File) => {
    if (progress) return;
    setResult(null);
    const refused = fileRefusal(file, ASSET_CSV);
    if (refused) {
      fail(refused);
      return;
    }
    const plan = importRows(parseCsv(await file.text()), currency, new Date());
    if ("refused" in plan) {
      fail(plan.refused);
      return;
    }
    const issues: string[] = [];
    let imported = 0;
    setProgress({ done: 0, total: plan.rows.length });
    for (const [i, r] of plan.rows.entries()) {
      if ("issue" in r) issues.push(r.issue);
      else {
        const sent = await runWrite(() => createAsset(r.body), { failed: "failed" });
        if (sent.kind === "failed") issues.push(`Row ${r.row}: ${sent.error}`);
        else imported += 1;
      }
      setProgress({ done: i + 1, total: plan.rows.length });
    }
    setProgress(null);
    setResult(importResult(imported, plan.rows.length, issues));
    done();
  };

  return { progress, result, run };
}
