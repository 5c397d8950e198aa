import { describe, expect, it } from "vitest";
import type { ImportJob } from "./api";
import type { StagedRow } from "./files";
import { currentRow, initialWizardState, wizardReducer, type WizardAction, type WizardState } from "./wizard-state";

const staged = (row_index: number, action: StagedRow["action"], name: string): StagedRow =>
  ({ row_index, action, normalized: { name }, issues: [] }) as unknown as StagedRow;
const job = { id: "j1" } as ImportJob;
const a = staged(0, "create_new", "Tea");
const b = staged(1, "update_existing", "Milk");
const base = initialWizardState("loc-1");
const with_ = (over: Partial<WizardState>): WizardState => ({ ...base, ...over });

describe("import wizard transitions", () => {
  const cases: [string, WizardState, WizardAction, Partial<WizardState>][] = [
    ["a call starts: it runs and the last error goes", with_({ error: "Upload failed." }), { type: "start", label: "map" }, { busy: "map", error: null }],
    ["an upload moves to mapping with a fresh check", with_({ check: { ready: true } as never }), { type: "uploaded", job, map: { name: 0 } }, { job, map: { name: 0 }, check: null, step: 1 }],
    ["a column mapped or skipped", with_({ map: { name: 0, price: 1 } }), { type: "mapColumn", key: "price", column: null }, { map: { name: 0, price: null } }],
    [
      "loaded rows drop the edits and keep the server's actions",
      with_({ edits: { 0: { normalized: {}, action: "skip" } } }),
      { type: "rows", rows: [a, b] },
      { rows: [a, b], server: { 0: "create_new", 1: "update_existing" }, edits: {} },
    ],
    [
      "an edit starts from the staged row",
      with_({ rows: [a, b] }),
      { type: "edit", row: b, patch: { action: "skip" } },
      { edits: { 1: { normalized: { name: "Milk" }, action: "skip" } } },
    ],
    [
      "a second edit keeps the first",
      with_({ rows: [a], edits: { 0: { normalized: { name: "Tea" }, action: "skip" } } }),
      { type: "edit", row: a, patch: { normalized: { name: "Green tea" } } },
      { edits: { 0: { normalized: { name: "Green tea" }, action: "skip" } } },
    ],
    [
      "a saved row replaces the staged one and forgets its edit and typed cells",
      with_({ rows: [a, b], edits: { 0: { normalized: {}, action: "skip" }, 1: { normalized: {}, action: "skip" } }, typed: { "0:name": "x", "1:name": "y", "10:name": "z" } }),
      { type: "rowSaved", row: staged(1, "skip", "Oat milk") },
      { rows: [a, staged(1, "skip", "Oat milk")], edits: { 0: { normalized: {}, action: "skip" } }, typed: { "0:name": "x", "10:name": "z" } },
    ],
    [
      "all edits saved clears edits and typed cells",
      with_({ rows: [a, b], edits: { 0: { normalized: {}, action: "skip" } }, typed: { "0:name": "x" } }),
      { type: "editsSaved", rows: [staged(0, "skip", "Tea")] },
      { rows: [staged(0, "skip", "Tea"), b], edits: {}, typed: {} },
    ],
    ["an import done asks for the recent list again", with_({ round: 2 }), { type: "imported", job }, { result: job, round: 3 }],
    ["the guide toggles", base, { type: "toggleGuide" }, { guide: true }],
  ];
  it.each(cases)("%s", (_, state, action, expected) => {
    expect(wizardReducer(state, action)).toEqual({ ...state, ...expected });
  });

  it("starts on the upload step at the first location, skipping rows with errors", () => {
    expect(base).toMatchObject({ step: 0, location: "loc-1", skipErrors: true, busy: null, recent: null });
  });

  it("reads a row as edited, else as staged", () => {
    const edited = { normalized: { name: "Chai" }, action: "skip" as const };
    expect(currentRow({ edits: { 0: edited } }, a)).toBe(edited);
    expect(currentRow({ edits: {} }, b)).toEqual({ normalized: { name: "Milk" }, action: "update_existing" });
  });
});
