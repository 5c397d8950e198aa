// The join code for phones, with the time it has left; a code that runs out is
// renewed by itself (the controller keeps such renewals 30 s apart).
import { useEffect, useMemo, useState } from "react";

import type { Pairing } from "./controller";
import { countdown } from "./labels";
import { qrShape } from "./qr";

export function QrCode({ text, size = 140 }: { text: string; size?: number }) {
  const shape = useMemo(() => qrShape(text), [text]);
  return (
    <svg
      className="scan-qr"
      role="img"
      aria-label="Code for phones to scan"
      width={size}
      height={size}
      viewBox={`0 0 ${shape.size} ${shape.size}`}
      shapeRendering="crispEdges"
    >
      <rect width={shape.size} height={shape.size} fill="#ffffff" />
      <path d={shape.path} fill="#172b28" />
    </svg>
  );
}

export function QrCard({
  pairing,
  onRenew,
  onExpired,
  now = Date.now,
}: {
  pairing: Pairing;
  onRenew: () => void;
  // The code ran out: asked again each second while it stays out of date.
  onExpired: () => void;
  now?: () => number;
}) {
  const [tick, setTick] = useState(0);
  const left = countdown(pairing.join_expires_at, now());

  useEffect(() => {
    const t = window.setInterval(() => setTick((n) => n + 1), 1000);
    return () => window.clearInterval(t);
  }, []);

  useEffect(() => {
    if (left.expired) onExpired();
  }, [left.expired, pairing.join_expires_at, tick, onExpired]);

  return (
    <div className="scan-qr-card">
      <QrCode text={pairing.join_url} />
      <div className="scan-qr-text">
        <strong>Point the phone's camera here</strong>
        <p>Then tap Allow when it asks. Works with any phone with a camera and internet.</p>
        <div className="scan-qr-timer">
          <span>{left.text}</span>
          <button type="button" className="scan-link" onClick={onRenew}>
            New now
          </button>
        </div>
      </div>
    </div>
  );
}
