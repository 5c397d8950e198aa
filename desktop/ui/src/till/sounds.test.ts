import { describe, expect, it } from "vitest";
import { playSound, soundsOn, type AudioLike } from "./sounds";

function fakeAudio(currentTime: number) {
  const log: string[] = [];
  const audio: AudioLike = {
    currentTime,
    destination: "out",
    createOscillator: () => {
      const osc = {
        type: "",
        frequency: { value: 0 },
        connect: () => undefined,
        start: (t: number) => log.push(`start ${osc.type} ${osc.frequency.value} ${t.toFixed(3)}`),
        stop: (t: number) => log.push(`stop ${t.toFixed(3)}`),
      };
      return osc;
    },
    createGain: () => ({
      gain: {
        setValueAtTime: (v: number, t: number) => log.push(`set ${v} ${t.toFixed(3)}`),
        linearRampToValueAtTime: (v: number, t: number) => log.push(`rise ${v} ${t.toFixed(3)}`),
        exponentialRampToValueAtTime: (v: number, t: number) => log.push(`fall ${v} ${t.toFixed(3)}`),
      },
      connect: () => undefined,
    }),
  };
  return { audio, log };
}

describe("till sounds", () => {
  it("plays the paid chime as two tones, the second 0.11 s later", () => {
    const { audio, log } = fakeAudio(1);
    playSound(audio, "paid");
    expect(log).toEqual([
      "set 0 1.000", "rise 0.05 1.010", "fall 0.0001 1.120", "start sine 880 1.000", "stop 1.120",
      "set 0 1.110", "rise 0.05 1.120", "fall 0.0001 1.290", "start sine 1320 1.110", "stop 1.290",
    ]);
  });

  it("ignores audio failures and a missing context", () => {
    const broken = { ...fakeAudio(0).audio, createOscillator: () => { throw new Error("no audio"); } };
    expect(() => playSound(broken, "refuse")).not.toThrow();
    expect(() => playSound(null, "add")).not.toThrow();
    expect([soundsOn(null), soundsOn("on"), soundsOn("off")]).toEqual([true, true, false]);
  });
});
