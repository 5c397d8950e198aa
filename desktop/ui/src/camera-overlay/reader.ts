// The camera reader behind the overlay: a multi-format reader on a live video
// stream that hands over the first code it reads and then stops.
import { BrowserMultiFormatReader, type IScannerControls } from "@zxing/browser";
import { DecodeHintType, NotFoundException } from "@zxing/library";

import { FORMATS, SCAN_DELAY_MS, VIDEO_CONSTRAINTS } from "./reader-setup";

export interface RunningReader {
  stop: () => void;
  // The camera's video track, for the light.
  track: () => MediaStreamTrack | null;
}

export async function startReader(video: HTMLVideoElement, onText: (text: string) => void): Promise<RunningReader> {
  const hints = new Map<DecodeHintType, unknown>([[DecodeHintType.POSSIBLE_FORMATS, [...FORMATS]]]);
  const reader = new BrowserMultiFormatReader(hints, { delayBetweenScanAttempts: SCAN_DELAY_MS });
  let done = false;
  let controls: IScannerControls | null = null;
  const stop = () => {
    done = true;
    controls?.stop();
  };
  controls = await reader.decodeFromConstraints(VIDEO_CONSTRAINTS, video, (result, error, c) => {
    if (done) return;
    if (result) {
      done = true;
      c.stop();
      onText(result.getText());
      return;
    }
    if (error && !(error instanceof NotFoundException)) console.error("[BarcodeScanner]", error);
  });
  if (done) controls.stop();
  return {
    stop,
    track: () => {
      const stream = video.srcObject;
      return stream instanceof MediaStream ? (stream.getVideoTracks()[0] ?? null) : null;
    },
  };
}

// Switches the light when the track has one; answers the new state, or null.
export async function switchTorch(track: MediaStreamTrack | null, on: boolean): Promise<boolean | null> {
  if (!track || typeof track.getCapabilities !== "function") return null;
  try {
    const caps = track.getCapabilities() as MediaTrackCapabilities & { torch?: boolean };
    if (!caps.torch) return null;
    await track.applyConstraints({ advanced: [{ torch: on } as MediaTrackConstraintSet] });
    return on;
  } catch {
    return null;
  }
}
