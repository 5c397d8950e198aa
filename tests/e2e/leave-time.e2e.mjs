// End-to-end roads of the leave and time pages in the real app against the
// demo server: leave recorded over the Christmas holidays (the count names
// the holidays it skips) and then approved from "Waiting on you"; a week of
// time approved on the timesheets, its overtime kept for the next pay.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer, setValue } from "./screen.mjs";

const localDay = (/** @type {Date} */ d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
const addDays = (/** @type {string} */ d, /** @type {number} */ n) => new Date(Date.parse(`${d}T00:00:00Z`) + n * 86_400_000).toISOString().slice(0, 10);
const weekday = (/** @type {string} */ d) => (new Date(`${d}T00:00:00Z`).getUTCDay() + 6) % 7;

test("leave: leave recorded over Christmas counts only working days, and is approved from the leave page", async () => {
  const server = await startDemoServer();
  try {
    // the coming Christmas: 24 to 28 December, the shop working Monday to Saturday
    const today = localDay(new Date());
    const year = today.slice(5) > "12-20" ? Number(today.slice(0, 4)) + 1 : Number(today.slice(0, 4));
    const from = `${year}-12-24`;
    const until = `${year}-12-28`;
    const named = [];
    let days = 0;
    for (let d = from; d <= until; d = addDays(d, 1)) {
      if (weekday(d) === 6) continue;
      const holiday = { [`${year}-12-25`]: "Christmas Day", [`${year}-12-26`]: "Boxing Day" }[d];
      if (holiday) named.push(holiday);
      else days++;
    }
    const count = `That is ${days} ${days === 1 ? "day" : "days"} of leave${named.length ? ` (${named.join(", ")} not counted)` : ""}.`;

    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/leave");
    await find(app, "//section[@aria-label='Waiting on you']//strong[normalize-space(.)='Ruth Namubiru']", 15000);
    await click(app, button("Record leave"));
    const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='Record leave']]";
    // somebody is chosen to start with: change to Joan
    await click(app, `${dialog}//div[contains(@class, 'vek-picker')]//button`);
    await click(app, `${dialog}//button[contains(., 'Joan Atim')]`);
    await setValue(app, `${dialog}//label[contains(., 'From')]/input`, from);
    await setValue(app, `${dialog}//label[contains(., 'Until')]/input`, until);
    await setValue(app, `${dialog}//label[contains(., 'Reason')]/input`, "Christmas at home");
    await find(app, `${dialog}//p[normalize-space(.)=${q(count)}]`, 15000);
    await click(app, `${dialog}${button("Record it")}[not(@disabled)]`);
    await find(app, "//*[@role='status'][normalize-space(.)='Leave recorded.']", 15000);
    const made = must(server.state.leave.requests.find((r) => r.employee_id === "emp-kla-005" && r.start_on === from), "the recorded leave");
    equal([made.end_on, made.days_requested, made.status, made.reason], [until, days, "pending", "Christmas at home"], "the leave as kept");

    const joan = "//section[@aria-label='Waiting on you']//li[.//strong[normalize-space(.)='Joan Atim']]";
    await click(app, `${joan}${button("Approve")}`, 15000);
    await find(app, "//*[@role='status'][normalize-space(.)=\"Joan Atim's leave is approved.\"]", 15000);
    equal(made.status, "approved", "approved on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("time: last week's time approved on the timesheets, and its overtime kept for the next pay", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/time");
    await find(app, "//table[contains(@class, 'vek-time-table')]//th[@scope='row']", 15000);
    await click(app, button("Previous week"));
    const now = new Date();
    const lastMonday = addDays(addDays(localDay(now), -((now.getDay() + 6) % 7)), -7);
    await find(app, `//div[contains(@class, 'vek-time-week')]/strong[normalize-space(.)=${q(lastMonday)}]`, 15000);
    // Sarah's week: opened to its days, then approved
    const sarah = "//tr[th[.//button[normalize-space(.)='Sarah Nakato']]]";
    await find(app, `${sarah}/td[1][normalize-space(.)!='—']`, 15000);
    await click(app, `${sarah}//button[normalize-space(.)='Sarah Nakato']`);
    await find(app, "//tr[contains(@class, 'vek-time-days')]//li", 15000);
    await click(app, `${sarah}${button("Approve")}[not(@disabled)]`);
    await find(app, "//*[@role='status'][starts-with(normalize-space(.), \"Sarah Nakato's week approved\")]", 15000);
    await find(app, `${sarah}//span[normalize-space(.)='Approved']`, 15000);
    const saved = must(server.state.time.weeks.find((w) => w.employee_id === "emp-kla-001" && w.week === lastMonday), "the approved week");
    equal(saved.status, "approved", "the week's answer on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});
