// @vitest-environment jsdom
// A staged row's amount typed in the review step: text that does not read is
// refused at the cell and keeps the row from being saved, never saved as 0.
import { fireEvent, render, screen } from "@testing-library/react";
import { useReducer } from "react";
import { expect, it, vi } from "vitest";
import { AMOUNT_NOT_READ } from "@web/lib/page-kit/money";
import type { StagedRow } from "./files";
import { ReviewStep } from "./review-step";
import { initialWizardState, wizardReducer } from "./wizard-state";

const ROW: StagedRow = {
  row_index: 0,
  normalized: { customer_name: "Otieno Motors", issued_at: "2026-03-01T00:00:00+00:00", due_at: null, category_label: "", total_minor: 150_000, note: null, currency: "KES" },
  action: "create_new",
  issues: [],
};

function Review({ onSaveRow, onContinue }: { onSaveRow: (r: StagedRow) => void; onContinue: () => void }) {
  const [state, send] = useReducer(wizardReducer, { ...initialWizardState(""), step: 2, rows: [ROW], server: { 0: "create_new" } });
  const noop = () => undefined;
  return (
    <ReviewStep
      type="invoices"
      currency="KES"
      figures={{ total: 1, created: 1, updated: 0, skipped: 0, duplicates: 0, errors: 0 }}
      state={state}
      send={send}
      onAnalyse={noop}
      onClean={noop}
      onAutoClean={noop}
      onResolve={noop}
      onSaveRow={(r) => onSaveRow({ ...r, normalized: state.edits[r.row_index]?.normalized ?? r.normalized })}
      onContinue={onContinue}
    />
  );
}

it.each([
  ["1,500,000", 150_000_000, false],
  ["1,50", null, true],
  ["15,00", null, true],
] as const)("a total typed as %s in KES", (typed, sent, refused) => {
  const saved: StagedRow[] = [];
  const onContinue = vi.fn();
  render(<Review onSaveRow={(r) => saved.push(r)} onContinue={onContinue} />);
  const cell = screen.getByRole("textbox", { name: "Total 1" });
  fireEvent.change(cell, { target: { value: typed } });
  const save = screen.getByRole("button", { name: "Save" });
  const next = screen.getByRole("button", { name: "Continue to import" });
  expect([(save as HTMLButtonElement).disabled, (next as HTMLButtonElement).disabled]).toEqual([refused, refused]);
  expect(screen.queryByRole("alert")?.textContent ?? null).toBe(refused ? AMOUNT_NOT_READ : null);
  expect(cell.getAttribute("aria-invalid")).toBe(refused ? "true" : null);
  fireEvent.click(save);
  fireEvent.click(next);
  expect(saved.map((r) => r.normalized.total_minor)).toEqual(sent === null ? [] : [sent]);
  expect(onContinue).toHaveBeenCalledTimes(refused ? 0 : 1);
});
