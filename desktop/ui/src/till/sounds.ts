// The till's three sounds: short sine tones with a 10 ms linear rise and an
// exponential fall, played on one shared audio context. Audio failures are
// ignored; a sale never waits on a beep.

export interface Tone {
  hz: number;
  ms: number;
  peak: number;
  // Start after the sound begins, in seconds.
  at: number;
}

export type SoundName = "add" | "refuse" | "paid";

export const SOUNDS: Record<SoundName, Tone[]> = {
  add: [{ hz: 1320, ms: 70, peak: 0.05, at: 0 }],
  refuse: [{ hz: 220, ms: 180, peak: 0.06, at: 0 }],
  paid: [
    { hz: 880, ms: 120, peak: 0.05, at: 0 },
    { hz: 1320, ms: 180, peak: 0.05, at: 0.11 },
  ],
};

export const SOUND_KEY = "vek.till.sound";

// Any stored value but "off" (or none) leaves the sounds on.
export function soundsOn(stored: string | null): boolean {
  return stored !== "off";
}

interface Param {
  setValueAtTime(v: number, t: number): unknown;
  linearRampToValueAtTime(v: number, t: number): unknown;
  exponentialRampToValueAtTime(v: number, t: number): unknown;
}

export interface AudioLike {
  currentTime: number;
  state?: string;
  resume?(): Promise<void>;
  destination: unknown;
  createOscillator(): {
    type: string;
    frequency: { value: number };
    connect(node: unknown): unknown;
    start(t: number): void;
    stop(t: number): void;
  };
  createGain(): { gain: Param; connect(node: unknown): unknown };
}

export function playSound(audio: AudioLike | null, name: SoundName): void {
  if (!audio) return;
  try {
    const now = audio.currentTime;
    for (const tone of SOUNDS[name]) {
      const start = now + tone.at;
      const end = start + tone.ms / 1000;
      const osc = audio.createOscillator();
      const gain = audio.createGain();
      osc.type = "sine";
      osc.frequency.value = tone.hz;
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(tone.peak, start + 0.01);
      gain.gain.exponentialRampToValueAtTime(0.0001, end);
      osc.connect(gain);
      gain.connect(audio.destination);
      osc.start(start);
      osc.stop(end);
    }
  } catch {
    // no sound is better than a stuck till
  }
}
