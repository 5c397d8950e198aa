// The join code for phones, with the time it has left; a code that runs out is
// renewed by itself.
import { useEffect, useMemo, useRef, useState } from "react";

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

export function QrCard({ pairing, onRenew, now = Date.now }: { pairing: Pairing; onRenew: () => void; now?: () => number }) {
  const [, setTick] = useState(0);
  const renewedFor = useRef<string | null>(null);
  const left = countdown(pairing.join_expires_at, now());

  useEffect(() => {
    const t = window.setInterval(() => setTick((n) => n + 1), 1000);
    return () => window.clearInterval(t);
  }, []);

  useEffect(() => {
    if (left.expired && renewedFor.current !== pairing.join_expires_at) {
      renewedFor.current = pairing.join_expires_at;
      onRenew();
    }
  }, [left.expired, pairing.join_expires_at, onRenew]);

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
