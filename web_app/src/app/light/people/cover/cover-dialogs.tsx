// Putting people on a slot, and copying a day's or a week's cover forward.
import { useMemo, useState } from "react";
import { ModalDialog } from "@ui/shared/dialogs";
import { PersonPicker } from "@web/lib/page-kit/person-picker";
import { addDays } from "@web/lib/page-helpers";
import {
  addCount,
  assignLine,
  assignTitle,
  candidates,
  copyDefault,
  copyReady,
  copyTitle,
  TEXT,
  type CoverPerson,
  type CoverPost,
  type Slot,
} from "./cover-logic";

export interface AssignTarget {
  day: string;
  post: CoverPost;
  slot: Slot;
}

export function AssignDialog({ target, people, busy, error, onClose, onAdd }: {
  target: AssignTarget;
  people: readonly CoverPerson[];
  busy: boolean;
  error: string | null;
  onClose: () => void;
  onAdd: (ids: string[]) => void;
}) {
  const [chosen, setChosen] = useState<string[]>([]);
  const choices = useMemo(() => candidates(people, target.post, target.slot, target.day), [people, target]);
  return (
    <ModalDialog title={assignTitle(target.post, target.slot)} onClose={onClose}>
      <form
        className="vek-cover-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (chosen.length > 0 && !busy) onAdd(chosen);
        }}
      >
        <p className="vek-muted">{assignLine(target.slot, target.day)}</p>
        <PersonPicker people={choices} chosen={chosen} onChoose={setChosen} multiple limit={choices.length} />
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-row vek-cover-buttons">
          <button type="button" onClick={onClose}>
            {TEXT.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={chosen.length === 0 || busy}>
            {addCount(chosen.length)}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}

export function CopyDialog({ day, days, busy, error, onClose, onCopy }: {
  day: string;
  days: 1 | 7;
  busy: boolean;
  error: string | null;
  onClose: () => void;
  onCopy: (onto: string) => void;
}) {
  const [onto, setOnto] = useState(() => copyDefault(days, day));
  const ready = copyReady(day, onto);
  return (
    <ModalDialog title={copyTitle(days, day)} onClose={onClose}>
      <form
        className="vek-cover-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (ready && !busy) onCopy(onto);
        }}
      >
        <p className="vek-muted">{TEXT.copyWhy}</p>
        <label className="vek-kit-field">
          {days === 7 ? TEXT.startingOn : TEXT.onto}
          <input type="date" min={addDays(day, 1)} value={onto} onChange={(e) => setOnto(e.target.value)} />
        </label>
        {error ? <p role="alert" className="vek-danger">{error}</p> : null}
        <div className="vek-row vek-cover-buttons">
          <button type="button" onClick={onClose}>
            {TEXT.cancel}
          </button>
          <button type="submit" className="vek-primary" disabled={!ready || busy}>
            {TEXT.copy}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
