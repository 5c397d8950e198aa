// The server's clock as its answers' Date headers tell it. The join code's
// expiry and the phones' times are the server's, so a computer whose clock is
// off counts down to them on this clock, not its own.

// A Date header names the second the answer was made in: differences below
// this are its rounding, not a wrong clock.
const SKEW_FLOOR_MS = 2_000;

export interface ServerClock {
  // Notes an answer's Date header; an absent or unreadable one changes nothing.
  heard: (date: string | null) => void;
  // This computer's time moved to the server's.
  now: () => number;
}

export function serverClock(local: () => number = Date.now): ServerClock {
  let skew = 0;
  return {
    heard: (date) => {
      const said = date ? Date.parse(date) : Number.NaN;
      if (Number.isNaN(said)) return;
      // The middle of the named second.
      const off = said + 500 - local();
      skew = Math.abs(off) < SKEW_FLOOR_MS ? 0 : off;
    },
    now: () => local() + skew,
  };
}
