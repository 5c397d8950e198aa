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
  if (on) playSound(context(), name);
}
