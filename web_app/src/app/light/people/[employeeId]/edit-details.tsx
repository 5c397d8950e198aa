// "Edit details": everything about the person on one form, in four groups,
// saved as one PATCH.
import { useState } from "react";
import { canSaveDetails, departmentChoices, detailsBody, detailsFormOf, roleSuggestions, SAVED, type DetailsForm } from "./edit-logic";
import { DetailsFields } from "./details-fields";
import { employeePath } from "./file-logic";
import type { EmployeeFile } from "./file-types";
import type { FileWriter } from "./file-writes";

export function EditDetails({ file, writer, onDone }: { file: EmployeeFile; writer: FileWriter; onDone: () => void }) {
  const e = file.employee;
  const currency = e.currency ?? "";
  const [f, setF] = useState<DetailsForm>(() => detailsFormOf(file));
  const set = (patch: Partial<DetailsForm>) => setF((old) => ({ ...old, ...patch }));
  const save = async () => {
    if ((await writer.send({ path: employeePath(e.employee_id), method: "PATCH", body: detailsBody(f, currency), done: SAVED })) !== null) onDone();
  };
  return (
    <form
      className="vek-ef-card vek-ef-form vek-ef-edit"
      aria-label="Edit details"
      onSubmit={(ev) => {
        ev.preventDefault();
        if (canSaveDetails(f) && !writer.busy) void save();
      }}
    >
      <h2>Edit details</h2>
      <DetailsFields f={f} set={set} choices={{ currency, departments: departmentChoices(file), roles: roleSuggestions(file), managers: file.managers ?? [] }} />
      <div className="vek-row">
        <button type="submit" disabled={writer.busy || !canSaveDetails(f)}>
          Save
        </button>
        <button type="button" onClick={onDone}>
          Cancel
        </button>
      </div>
    </form>
  );
}
