// One audio context for the till's sounds, made on first use; none where the
// page has no audio.
import { playSound, type AudioLike, type SoundName } from "./sounds";

let audio: AudioLike | null | undefined;

function context(): AudioLike | null {
  if (audio !== undefined) return audio;
  try {
    const Ctor = (window as unknown as { AudioContext?: new () => AudioLike }).AudioContext;
    audio = Ctor ? new Ctor() : null;
  } catch {
    audio = null;
  }
  return audio;
}

export function play(name: SoundName, on: boolean): void {
  if (!on) return;
  const audio = context();
  // A context made before any key was pressed may start suspended.
  if (audio?.state === "suspended") void audio.resume?.().catch(() => undefined);
  playSound(audio, name);
}

// Makes the context ahead of the first sound: making it takes WebKit a tenth of
// a second, which would otherwise hold up the first scan's line.
export function prepareSounds(on: boolean): void {
  if (on) context();
}
