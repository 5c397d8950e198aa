// End-to-end roads of the attendance and roster pages in the real app
// against the demo server: an absent day corrected to present (cleared first,
// as a tap on an absent cell does), and a week's roster built: a shift added
// from a cell, moved to somebody else with its menu, and a swap approved.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, demo, find, go, q, signInAndPick, startDemoServer, setValue } from "./screen.mjs";

// The page's words for a day ("Wed 18 Mar") and a weekday ("Wednesday").
const dayWords = (/** @type {string} */ d) => new Intl.DateTimeFormat("en-GB", { weekday: "short", day: "numeric", month: "short", timeZone: "UTC" }).format(new Date(`${d}T12:00:00Z`));
const weekday = (/** @type {string} */ d, /** @type {"short" | "long"} */ w) => new Intl.DateTimeFormat("en-GB", { weekday: w, timeZone: "UTC" }).format(new Date(`${d}T12:00:00Z`));
const localDay = (/** @type {Date} */ d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
const addDays = (/** @type {string} */ d, /** @type {number} */ n) => new Date(Date.parse(`${d}T00:00:00Z`) + n * 86_400_000).toISOString().slice(0, 10);

test("attendance: an absent day is corrected to present, and the server keeps one record for it", async () => {
  const server = await startDemoServer();
  try {
    const today = localDay(new Date());
    const { SHOP_ID } = await demo();
    const shop = server.state.staff.employees.filter((e) => e.business_id === SHOP_ID);
    // an absent day of the last week, of somebody on the books
    const absent = must(
      server.state.rota.attendance.find((r) => r.status === "absent" && r.date > addDays(today, -7) && r.date < today && shop.some((e) => e.id === r.employee_id && e.is_active)),
      "an absent day in the seed",
    );
    const name = must(shop.find((e) => e.id === absent.employee_id), "their record").full_name;
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/attendance");
    const cell = (/** @type {string} */ status) => button(`${name} on ${dayWords(absent.date)} — ${status}`);
    await find(app, cell("absent"), 15000);

    await click(app, cell("absent"));
    await find(app, cell("not marked"), 15000);
    await app.waitFor(async () => !server.state.rota.attendance.includes(absent), 15000);
    await click(app, cell("not marked"));
    await find(app, `${cell("present")}[not(@disabled)]`, 15000);
    const now = server.state.rota.attendance.filter((r) => r.employee_id === absent.employee_id && r.date === absent.date);
    equal(now.map((r) => r.status), ["present"], "one present record for the day");

    // the correction staff asked for is accepted
    await click(app, `//section[@aria-label='Corrections waiting']${button("Accept")}`);
    await find(app, "//*[@role='status'][normalize-space(.)=\"Moses Okello's correction accepted.\"]", 15000);
    equal(must(server.state.peopleToday.corrections.find((c) => c.id === "ac-kla-001"), "the correction").status, "approved", "the correction's answer");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("roster: a week is built — a shift added from a cell, moved to somebody else with its menu, a swap approved", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/roster");
    await find(app, "//table[contains(@class, 'vek-roster')]//th[@scope='row'][contains(., 'Joan Atim')]", 15000);
    const now = new Date();
    const monday = addDays(localDay(now), -((now.getDay() + 6) % 7));
    const sunday = addDays(monday, 6);

    await click(app, button(`Add a shift for Joan Atim on ${weekday(sunday, "long")}`));
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='Add shift']]";
    await find(app, `${dialog}//*[contains(., 'Joan Atim')]`);
    await setValue(app, `${dialog}//label[contains(., 'Call it')]/input`, "Stocktake");
    await setValue(app, `${dialog}//label[contains(., 'From')]/input`, "07:00");
    await setValue(app, `${dialog}//label[contains(., 'Until')]/input`, "13:00");
    await setValue(app, `${dialog}//label[contains(., 'Where')]/input`, "Back store");
    await click(app, `${dialog}${button("Add it")}`);
    await find(app, "//*[@role='status'][normalize-space(.)='Shift added.']", 15000);
    const added = must(server.state.rota.shifts.find((s) => s.shift_label === "Stocktake"), "the new shift");
    equal([added.employee_id, added.start_at, added.end_at, added.location_label], ["emp-kla-005", `${sunday}T07:00:00`, `${sunday}T13:00:00`, "Back store"], "the shift as sent");

    const chip = "//div[contains(@class, 'vek-roster-shift')][strong[normalize-space(.)='Stocktake']]";
    const target = `//*[@role='menu'][@aria-label='To whom, and which day']//button[@role='menuitem'][span[normalize-space(.)=${q(`Ruth Namubiru · ${weekday(addDays(monday, 5), "short")}`)}]]`;
    await click(app, `${chip}//button[normalize-space(.)='Move']`, 15000);
    await find(app, target, 15000);
    // the add's notice going must leave the menu open
    await app.waitFor(async () => (await app.post("/elements", { using: "xpath", value: "//*[@role='status'][normalize-space(.)='Shift added.']" })).length === 0, 15000, "the add's notice gone");
    await find(app, target, 1000);
    await click(app, target);
    await find(app, `//*[@role='status'][normalize-space(.)=${q(`Stocktake moved to Ruth Namubiru, ${weekday(addDays(monday, 5), "long")}.`)}]`, 15000);
    equal([added.employee_id, added.start_at.slice(0, 10)], ["emp-kla-003", addDays(monday, 5)], "moved on the server");
    await find(app, `//tr[th[contains(., 'Ruth Namubiru')]]/td[6]${chip}`, 15000);

    await click(app, `//section[@aria-label='Swaps waiting']${button("Approve")}`);
    await find(app, "//*[@role='status'][normalize-space(.)='Swap approved.']", 15000);
    equal(must(server.state.peopleToday.swaps.find((w) => w.id === "sw-kla-001"), "the swap").status, "approved", "the swap's answer");
    await quit(app);
  } finally {
    await server.close();
  }
});
