// The week's money per day and the recording streak, from the register the
// reports read, so the reports' "This week" agrees with their statements.
import type { Business, DemoState } from "../state.js";
import { countedEntries, isTransfer } from "../state/report-periods.js";

const DAY = 86_400_000;
const dayOf = (ms: number) => new Date(ms).toISOString().slice(0, 10);

function byDay(state: DemoState, b: Business) {
  const days = new Map<string, { in_minor: number; out_minor: number }>();
  const recorded = new Set<string>();
  for (const c of countedEntries(state, b).counted) {
    const day = dayOf(c.at);
    // a transfer between the business's own accounts is still a record made that day
    recorded.add(day);
    if (isTransfer(c.t)) continue;
    const d = days.get(day) ?? { in_minor: 0, out_minor: 0 };
    if (c.t.type === "income") d.in_minor += c.base;
    else d.out_minor += c.base;
    days.set(day, d);
  }
  return { days, recorded };
}

export function weekAndStreak(state: DemoState, b: Business) {
  const today = Math.floor(state.now().getTime() / DAY) * DAY;
  const { days, recorded } = byDay(state, b);
  const on = (ms: number) => days.get(dayOf(ms)) ?? { in_minor: 0, out_minor: 0 };
  const week = Array.from({ length: 7 }, (_, i) => {
    const ms = today - (6 - i) * DAY;
    return { date: dayOf(ms), ...on(ms) };
  });
  const before = Array.from({ length: 7 }, (_, i) => on(today - (13 - i) * DAY));
  // a streak still counts until today ends: it runs from today, or from yesterday
  const recordedToday = recorded.has(dayOf(today));
  let current = 0;
  for (let ms = recordedToday ? today : today - DAY; recorded.has(dayOf(ms)); ms -= DAY) current++;
  let best = 0;
  let run = 0;
  let last = -Infinity;
  for (const ms of [...recorded].map((d) => Date.parse(`${d}T00:00:00Z`)).sort((x, y) => x - y)) {
    run = ms - last === DAY ? run + 1 : 1;
    last = ms;
    best = Math.max(best, run);
  }
  return {
    days: week,
    week: { in_minor: week.reduce((n, d) => n + d.in_minor, 0), out_minor: week.reduce((n, d) => n + d.out_minor, 0) },
    previous_week: { in_minor: before.reduce((n, d) => n + d.in_minor, 0), out_minor: before.reduce((n, d) => n + d.out_minor, 0) },
    streak: {
      current,
      best,
      recorded_today: recordedToday,
      days: Array.from({ length: 14 }, (_, i) => {
        const date = dayOf(today - (13 - i) * DAY);
        return { date, recorded: recorded.has(date) };
      }),
    },
  };
}
