// A full-screen camera view that reads one barcode or QR code and hands its
// text to the page that opened it.
import { useEffect, useRef, useState } from "react";

import { startReader, switchTorch, type RunningReader } from "./reader";
import { startErrorText } from "./reader-setup";
import "./camera-overlay.css";
import { useLatest } from "../shared/use-latest";

export interface BarcodeOverlayProps {
  open: boolean;
  onDetect: (text: string) => void;
  onClose: () => void;
  hint?: string;
}

export function BarcodeOverlay({ open, onDetect, onClose, hint }: BarcodeOverlayProps) {
  const video = useRef<HTMLVideoElement>(null);
  const running = useRef<RunningReader | null>(null);
  const detect = useLatest(onDetect);
  const [error, setError] = useState<string | null>(null);
  const [light, setLight] = useState(false);

  useEffect(() => {
    if (!open || !video.current) return;
    let cancelled = false;
    // One code per opening, however many frames show it.
    let delivered = false;
    setError(null);
    setLight(false);
    startReader(video.current, (text) => {
      if (cancelled || delivered) return;
      delivered = true;
      running.current?.stop();
      detect.current(text);
    }).then(
      (reader) => {
        if (cancelled) reader.stop();
        else running.current = reader;
      },
      (e: unknown) => {
        if (!cancelled) setError(startErrorText(e));
      },
    );
    return () => {
      cancelled = true;
      running.current?.stop();
      running.current = null;
    };
  }, [open, detect]);

  if (!open) return null;

  const toggleLight = async () => {
    const next = await switchTorch(running.current?.track() ?? null, !light);
    if (next !== null) setLight(next);
  };

  return (
    <div className="camera-overlay" role="dialog" aria-modal="true" aria-label="Barcode scanner">
      <div className="camera-bar">
        <span className="camera-title">Scan Barcode</span>
        <button
          type="button"
          className="camera-light"
          aria-label={light ? "Turn off flashlight" : "Turn on flashlight"}
          onClick={() => void toggleLight()}
        >
          <span aria-hidden>💡</span>
          <span className="camera-wide">{light ? "Light off" : "Light on"}</span>
        </button>
        <button type="button" className="camera-close" aria-label="Close scanner" onClick={onClose}>
          ✕
        </button>
      </div>
      {error && (
        <div className="camera-error">
          <span className="camera-symbol" aria-hidden>
            📷
          </span>
          <p>{error}</p>
          <button type="button" onClick={onClose}>
            Close
          </button>
        </div>
      )}
      <div className="camera-frame" hidden={error !== null}>
        <video ref={video} className="camera-video" muted playsInline autoPlay />
        <div className="camera-marks" aria-hidden>
          <span className="tl" />
          <span className="tr" />
          <span className="bl" />
          <span className="br" />
        </div>
        <span className="camera-line" aria-hidden />
      </div>
      <p className="camera-hint">{hint ?? "Point the camera at a barcode or QR code"}</p>
    </div>
  );
}
