// The prompt over the signed-in workspace that offers the older till's data
// once per start, until the user says "Later".
import { useEffect, useState } from "react";
import { inspectLegacy, LegacyCard } from "./legacy-card";
import type { LegacySummary } from "./legacy-texts";

export const LEGACY_DISMISSED_KEY = "vek.legacy.dismissed";

function dismissed(): boolean {
  try {
    return localStorage.getItem(LEGACY_DISMISSED_KEY) === "1";
  } catch {
    return false;
  }
}

// Mount once with the signed-in workspace.
export function LegacyPrompt() {
  const [summary, setSummary] = useState<LegacySummary | null>(null);
  const [hidden, setHidden] = useState(false);

  useEffect(() => {
    const skip = dismissed();
    let live = true;
    void inspectLegacy().then((s) => {
      if (live && !skip) setSummary(s);
    });
    return () => {
      live = false;
    };
  }, []);

  if (!summary || hidden) return null;

  const later = () => {
    try {
      localStorage.setItem(LEGACY_DISMISSED_KEY, "1");
    } catch {
      // Not remembered: it offers again at the next start.
    }
    setHidden(true);
  };

  return (
    <div className="legacy-prompt" role="dialog" aria-modal="true" aria-label="Bring your old till across?">
      <LegacyCard summary={summary} onLater={later} onDone={() => setHidden(true)} />
    </div>
  );
}
