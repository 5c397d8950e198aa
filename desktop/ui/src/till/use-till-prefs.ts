// The till's view and sound choices, kept in the page's local storage.
import { useCallback, useEffect, useState } from "react";
import { afterPaint } from "../shared/after-paint";
import { SOUND_KEY, soundsOn, type SoundName } from "./sounds";
import { play, prepareSounds } from "./till-audio";

const VIEW_KEY = "vek.till.view";

function stored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function store(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // the setting lasts for this page only
  }
}

export type TillView = "grid" | "list";

export function useTillPrefs() {
  const [view, setViewState] = useState<TillView>(() => (stored(VIEW_KEY) === "list" ? "list" : "grid"));
  const [sounds, setSounds] = useState(() => soundsOn(stored(SOUND_KEY)));
  const sound = useCallback((name: SoundName) => play(name, sounds), [sounds]);
  useEffect(() => afterPaint(() => prepareSounds(sounds)), [sounds]);
  const setView = (v: TillView) => {
    store(VIEW_KEY, v);
    setViewState(v);
  };
  const toggleSounds = () => {
    store(SOUND_KEY, sounds ? "off" : "on");
    setSounds(!sounds);
  };
  return { view, setView, sounds, sound, toggleSounds };
}
