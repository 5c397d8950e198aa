// "Edit details": everything about the person on one form, in four groups,
// saved as one PATCH.
import { useState } from "react";
import { AMOUNT_NOT_READ } from "@web/lib/page-kit/money";
import { canSaveDetails, departmentChoices, detailsAmountUnread, detailsBody, detailsFormOf, roleSuggestions, SAVED, type DetailsForm } from "@web/lib/page-kit/employee-details-logic";
import { DetailsFields } from "@web/lib/page-kit/employee-details-fields";
import { employeePath } from "./file-logic";
import type { EmployeeFile } from "@web/lib/page-kit/employee-file-types";
import type { FileWriter } from "./file-writes";

export function EditDetails({ file, writer, onDone }: { file: EmployeeFile; writer: FileWriter; onDone: () => void }) {
  const e = file.employee;
  const currency = e.currency ?? "";
  const [f, setF] = useState<DetailsForm>(() => detailsFormOf(file));
  const set = (patch: Partial<DetailsForm>) => setF((old) => ({ ...old, ...patch }));
  const ready = canSaveDetails(f) && !detailsAmountUnread(f, currency);
  const save = async () => {
    if ((await writer.send({ path: employeePath(e.employee_id), method: "PATCH", body: detailsBody(f, currency), done: SAVED })) !== null) onDone();
  };
  return (
    <form
      className="vek-ef-card vek-ef-form vek-ef-edit"
      aria-label="Edit details"
      onSubmit={(ev) => {
        ev.preventDefault();
        if (ready && !writer.busy) void save();
      }}
    >
      <h2>Edit details</h2>
      <DetailsFields f={f} set={set} choices={{ currency, departments: departmentChoices(file), roles: roleSuggestions(file), managers: file.managers ?? [] }} />
      {detailsAmountUnread(f, currency) ? <p role="alert">{AMOUNT_NOT_READ}</p> : null}
      <div className="vek-row">
        <button type="submit" disabled={writer.busy || !ready}>
          Save
        </button>
        <button type="button" onClick={onDone}>
          Cancel
        </button>
      </div>
    </form>
  );
}
