// The roster and attendance pages in the real app with a shop of 300 staff:
// the last person is reached by scrolling the grid, their shift moved through
// a Move menu that lists everybody's week (taller than the window, so it
// scrolls inside itself) to the Sunday of the one above them, near the menu's
// end; on the 30-day attendance grid, a Sunday (nobody works Sundays in the
// demo) marked for the last person, in the row the box's overlay scroll bar
// would cover without the room kept below it.
import { equal, must, quit, test, until } from "./support.mjs";
import { appAgainst, button, click, demo, find, go, q, signInAndPick, startDemoServer } from "./screen.mjs";

const localDay = (/** @type {Date} */ d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
const addDays = (/** @type {string} */ d, /** @type {number} */ n) => new Date(Date.parse(`${d}T00:00:00Z`) + n * 86_400_000).toISOString().slice(0, 10);
const words = (/** @type {string} */ d, /** @type {Intl.DateTimeFormatOptions} */ o) => new Intl.DateTimeFormat("en-GB", { ...o, timeZone: "UTC" }).format(new Date(`${d}T12:00:00Z`));

// Scrolls a grid's box to its end, as the wheel would.
const TO_END = `const box = document.querySelector(arguments[0]); box.scrollTop = box.scrollHeight;`;

test("300 staff: the last person's shift moved from the bottom of the roster to the one above them through the long Move menu, and the last person's day marked on the 30-day attendance grid", async () => {
  const server = await startDemoServer({ seed: { extraStaff: 294 } });
  try {
    const { SHOP_ID } = await demo();
    const shop = server.state.staff.employees.filter((e) => e.business_id === SHOP_ID && e.is_active);
    equal(shop.length >= 300, true, "300 people on the books");
    const near = must(shop.at(-2), "the one above the last");
    const last = must(shop.at(-1), "the last person");
    const now = new Date();
    const today = localDay(now);
    const monday = addDays(today, -((now.getDay() + 6) % 7));
    const sunday = addDays(monday, 6);
    const shift = must(
      server.state.rota.shifts.find((s) => s.employee_id === last.id && s.shift_date.startsWith(monday)),
      "the last person's Monday shift",
    );

    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/roster");
    const row = `//table[contains(@class, 'vek-roster')]//tr[th[@scope='row'][contains(., ${q(last.full_name)})]]`;
    await find(app, "//table[contains(@class, 'vek-roster')]//th[@scope='row']", 15000);
    await app.exec(TO_END, [".vek-roster-box"]);
    await find(app, row, 15000);
    // every person on every day of the week
    await click(app, `${row}/td[1]//button[normalize-space(.)='Move']`);
    const menu = "//*[@role='menu'][@aria-label='To whom, and which day']";
    await find(app, menu, 15000);
    equal(await app.exec(`return document.evaluate(arguments[0], document, null, 7, null).snapshotLength`, [`${menu}//button[@role='menuitem']`]), shop.length * 7, "the menu's choices");
    await click(app, `${menu}//button[@role='menuitem'][span[normalize-space(.)=${q(`${near.full_name} · ${words(sunday, { weekday: "short" })}`)}]]`);
    await find(app, `//*[@role='status'][normalize-space(.)=${q(`${shift.shift_label} moved to ${near.full_name}, Sunday.`)}]`, 15000);
    equal([shift.employee_id, shift.shift_date], [near.id, `${sunday}T08:00:00`], "moved on the server");
    await find(app, `${row}/td[1][not(.//div[contains(@class, 'vek-roster-shift')])]`, 15000);

    await go(app, "/light/people/attendance");
    await click(app, button("30 days"), 15000);
    await app.waitFor(() => app.exec("return document.querySelectorAll('.vek-att-grid thead th').length === 31"), 15000, "the 30 days' columns");
    await app.exec(TO_END, [".vek-att-box"]);
    const day = must([1, 2, 3, 4, 5, 6, 7].map((n) => addDays(today, -n)).find((d) => new Date(`${d}T12:00:00Z`).getUTCDay() === 0), "last Sunday");
    const cell = (/** @type {string} */ status) =>
      button(`${last.full_name} on ${words(day, { weekday: "short" })} ${Number(day.slice(8))} ${words(day, { month: "short" })} — ${status}`);
    await click(app, cell("not marked"), 15000);
    await find(app, cell("present"), 15000);
    // The grid shows the mark as the write leaves; the server has it when the write is answered.
    const marked = () => server.state.rota.attendance.filter((r) => r.employee_id === last.id && r.date === day);
    await until(() => marked().length > 0, 15000, "the day's record on the server");
    equal(marked().map((r) => r.status), ["present"], "one record for the day");
    await quit(app);
  } finally {
    await server.close();
  }
});
