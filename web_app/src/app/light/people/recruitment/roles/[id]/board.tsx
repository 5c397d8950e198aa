// The role's pipeline board: a column per stage, cards that move by their menu
// or by dragging, and the candidates turned down behind a toggle.
import { useState, type DragEvent } from "react";
import { PageLink } from "@ui/shared/page-link";
import { relativeTimeText } from "@web/lib/page-helpers";
import { candidateHref, stageWord, type CandidateRow, type Stage } from "../../hiring-logic";
import { Stars } from "../../stars";
import { MENU_STAGES, ROLE, cardLine, columnsOf, rejectedToggle } from "./role-logic";

function Card({ c, onMove }: { c: CandidateRow; onMove: (c: CandidateRow, to: Stage) => void }) {
  return (
    <li
      className="vek-hiring-cand"
      draggable
      onDragStart={(e: DragEvent) => {
        e.dataTransfer.setData("text/plain", c.id);
        e.dataTransfer.effectAllowed = "move";
      }}
    >
      <PageLink href={candidateHref(c.id)}>{c.full_name}</PageLink>
      <span className="vek-muted">{cardLine(relativeTimeText(c.applied_at), c.score)}</span>
      <Stars value={c.rating} />
      {c.knockout.length > 0 ? <span className="vek-hiring-flag" title={c.knockout.join(" · ")}>{ROLE.check}</span> : null}
      <select aria-label={`${ROLE.moveLabel} ${c.full_name}`} value={c.stage} onChange={(e) => onMove(c, e.target.value as Stage)}>
        {MENU_STAGES.map((s) => (
          <option key={s} value={s}>
            {stageWord(s)}
          </option>
        ))}
        {c.stage === "hired" ? <option value="hired">{stageWord("hired")}</option> : null}
      </select>
    </li>
  );
}

export function Board({ rows, onMove }: { rows: readonly CandidateRow[]; onMove: (c: CandidateRow, to: Stage) => void }) {
  const [over, setOver] = useState<Stage | null>(null);
  const [showRejected, setShowRejected] = useState(false);
  const rejected = rows.filter((r) => r.stage === "rejected");
  const drop = (stage: Stage) => (e: DragEvent) => {
    e.preventDefault();
    setOver(null);
    const c = rows.find((r) => r.id === e.dataTransfer.getData("text/plain"));
    if (c) onMove(c, stage);
  };
  return (
    <>
      <div className="vek-hiring-board">
        {columnsOf(rows).map(({ stage, rows: cards }) => (
          <section
            key={stage}
            aria-label={stageWord(stage)}
            className={`vek-hiring-column${over === stage ? " vek-hiring-column-over" : ""}`}
            onDragOver={(e) => {
              e.preventDefault();
              setOver(stage);
            }}
            onDragLeave={() => setOver(null)}
            onDrop={drop(stage)}
          >
            <h3>
              <span>{stageWord(stage)}</span>
              <span>{cards.length}</span>
            </h3>
            {cards.length === 0 ? <div className="vek-hiring-drop">{ROLE.dropHere}</div> : null}
            <ul className="vek-hiring-activity">
              {cards.map((c) => (
                <Card key={c.id} c={c} onMove={onMove} />
              ))}
            </ul>
          </section>
        ))}
      </div>
      {rejected.length > 0 ? (
        <>
          <button type="button" className="vek-hiring-linkish" onClick={() => setShowRejected(!showRejected)}>
            {rejectedToggle(rejected.length, showRejected)}
          </button>
          {showRejected ? (
            <ul className="vek-hiring-activity">
              {rejected.map((c) => (
                <Card key={c.id} c={c} onMove={onMove} />
              ))}
            </ul>
          ) : null}
        </>
      ) : null}
    </>
  );
}
