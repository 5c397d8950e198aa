// "Permissions & Roles": whose permissions (a picker, and buttons for the
// first twelve people), then the chosen person's editor.
import { useState } from "react";
import { PersonPicker } from "@web/lib/page-kit/person-picker";
import { buttonLevel, initials, personLine, pickerFlag, shownPerson, type AccessPerson, type PermissionModule } from "./access-logic";
import { PERMS } from "./access-texts";
import { grantsFromList, type GrantSet, type Preset } from "./grants";
import { PermissionEditor } from "./permission-editor";

export function PermissionsTab({ people, presets, modules, chosen, busy, onChoose, onSwitchOn, onSave }: {
  people: AccessPerson[];
  presets: Preset[];
  modules: PermissionModule[];
  chosen: string | null;
  busy: boolean;
  onChoose: (id: string) => void;
  onSwitchOn: (p: AccessPerson) => void;
  onSave: (p: AccessPerson, grants: GrantSet) => void;
}) {
  const [draft, setDraft] = useState<{ id: string; grants: GrantSet } | null>(null);
  if (people.length === 0) {
    return (
      <div className="vek-acc-empty">
        <strong>{PERMS.noPeopleTitle}</strong>
        <p>{PERMS.noPeopleBody}</p>
      </div>
    );
  }
  const person = shownPerson(people, chosen)!;
  const saved = grantsFromList(person.grants);
  const grants = draft && draft.id === person.employee_id ? draft.grants : saved;
  const choose = (id: string) => {
    setDraft(null);
    onChoose(id);
  };
  return (
    <section className="vek-acc-perms">
      <div className="vek-acc-whose">
        <h3>{PERMS.whose}</h3>
        <p className="vek-muted">{PERMS.whoseDetail}</p>
        {people.length > 6 ? (
          <PersonPicker
            label={PERMS.pickerLabel}
            limit={8}
            chosen={null}
            onChoose={choose}
            people={people.map((p) => ({ id: p.employee_id, name: p.employee_name, hint: personLine(p), flag: pickerFlag(p, presets) }))}
          />
        ) : null}
        <div className="vek-acc-people-buttons">
          {people.slice(0, 12).map((p) => (
            <button
              key={p.employee_id}
              type="button"
              aria-pressed={p.employee_id === person.employee_id}
              aria-label={p.employee_name}
              title={p.employee_name}
              onClick={() => choose(p.employee_id)}
            >
              <span className="vek-acc-initials">{initials(p.employee_name)}</span>
              <span className="vek-muted">{buttonLevel(p, presets)}</span>
            </button>
          ))}
        </div>
      </div>
      {person.status === "none" || person.status === "revoked" ? (
        <div className="vek-acc-empty">
          <strong>{PERMS.cannotTitle(person.employee_name)}</strong>
          <p>{PERMS.cannotBody}</p>
          <button type="button" className="vek-primary" disabled={busy} onClick={() => onSwitchOn(person)}>
            {PERMS.switchAccessOn}
          </button>
        </div>
      ) : (
        <PermissionEditor
          person={person}
          saved={saved}
          draft={grants}
          presets={presets}
          modules={modules}
          busy={busy}
          onDraft={(g) => setDraft({ id: person.employee_id, grants: g })}
          onSave={(g) => onSave(person, g)}
        />
      )}
    </section>
  );
}
