// The card that offers to bring the older version's till across, and the
// result once it has.
import { useState } from "react";
import { call, errorText } from "../start/bridge";
import { offerIntro, offerItems, resultItems, resultNote, type LegacyReport, type LegacySummary } from "./legacy-texts";
import "./legacy.css";

// The older till's summary, or null when there is none or the question failed.
export async function inspectLegacy(): Promise<LegacySummary | null> {
  try {
    return (await call("legacy_inspect")) ?? null;
  } catch {
    return null;
  }
}

export interface LegacyCardProps {
  summary: LegacySummary;
  // Shown in the prompt only.
  onLater?: () => void;
  onDone?: () => void;
}

export function LegacyCard({ summary, onLater, onDone }: LegacyCardProps) {
  const [report, setReport] = useState<LegacyReport | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [running, setRunning] = useState(false);

  const bringAcross = async () => {
    setError(null);
    setRunning(true);
    try {
      setReport(await call("legacy_import"));
    } catch (e) {
      setError(errorText(e));
    } finally {
      setRunning(false);
    }
  };

  if (report) {
    return (
      <div className="legacy-card">
        <div className="legacy-card__eyebrow">Brought across</div>
        <h2 className="legacy-card__title">Your old till is here</h2>
        <ul className="legacy-card__list">
          {resultItems(report).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
        <p className="legacy-card__note">{resultNote(report)}</p>
        {onDone ? (
          <div className="legacy-card__actions">
            <button type="button" className="legacy-button legacy-button--primary" onClick={onDone}>
              Done
            </button>
          </div>
        ) : null}
      </div>
    );
  }

  const items = offerItems(summary);
  return (
    <div className="legacy-card">
      <div className="legacy-card__eyebrow">The old VEK Desktop</div>
      <h2 className="legacy-card__title">Bring your old till across?</h2>
      <p>{offerIntro(summary)}</p>
      <ul className="legacy-card__list">
        <li>
          <strong>{items.sales.count}</strong>
          {items.sales.rest}
        </li>
        {items.others.map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
      <p className="legacy-card__note">
        Close the old VEK Desktop first. Each sale keeps its own number, so one that already reached your books is never
        posted twice.
      </p>
      {error ? (
        <p className="legacy-card__error" role="alert">
          {error}
        </p>
      ) : null}
      <div className="legacy-card__actions">
        <button type="button" className="legacy-button legacy-button--primary" disabled={running} onClick={() => void bringAcross()}>
          {running ? "Bringing it across…" : "Bring it across"}
        </button>
        {onLater ? (
          <>
            <button type="button" className="legacy-button" disabled={running} onClick={onLater}>
              Later
            </button>
            <span className="legacy-card__later">Later: it stays under Desktop settings.</span>
          </>
        ) : null}
      </div>
    </div>
  );
}
