import { cpus, loadavg } from "node:os";
// The in-page timing both screen benches install: `settle(cond)` resolves when
// the document first satisfies `cond` (after the event's own task, then on each
// change), `painted()` with the end of the next frame and the animation frame
// after it, and `time(name, t0, cond)` records the three against `t0` under
// `out[name]`. `v` names the page object that holds `out` and `pending`.
export function timingScript(v) {
  return `
  const painted = () =>
    new Promise((res) =>
      requestAnimationFrame(() => {
        let frame = 0;
        setTimeout(() => (frame = performance.now()), 0);
        requestAnimationFrame(() => res({ frame, next: performance.now() }));
      }),
    );
  ${v}.settle = (cond) =>
    new Promise((res) => {
      setTimeout(() => {
        if (cond()) return res(performance.now());
        const obs = new MutationObserver(() => {
          if (cond()) { obs.disconnect(); res(performance.now()); }
        });
        obs.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
      }, 0);
    });
  ${v}.time = async (name, t0, cond) => {
    ${v}.pending++;
    try {
      const dom = await ${v}.settle(cond);
      const { frame, next } = await painted();
      (${v}.out[name] ||= []).push({ total: next - t0, frame: frame - t0, dom: dom - t0 });
    } finally {
      ${v}.pending--;
    }
  };`;
}

// A page script that moves the application to `path` as its router would.
export const go = (path) => `history.pushState(null, "", ${JSON.stringify(path)}); window.dispatchEvent(new PopStateEvent("popstate"));`;

// What the figures are reported with: the median, in milliseconds, and the machine's load.
export const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
export const ms = (x) => `${x.toFixed(1)} ms`;
export const machine = () => `${cpus().length} cores, load average ${loadavg().map((x) => x.toFixed(2)).join(" / ")} (1 / 5 / 15 min)`;

// The median of one timing (`frame`, `dom`, `total`) over a list of samples.
export const pick = (xs, key) => median(xs.map((x) => x[key]));
