// End-to-end road of the sites page and the cover board in the real app
// against the demo server: a new site (its location pasted from a map link),
// a post with its day and night shifts, then on the cover board for that site
// the empty night shift covered by putting somebody on it.
//
// The site form draws the map, which asks the tile service of the build for
// tiles: scripts/test builds with VITE_VEK_MAP_TILES_URL pointing at this
// machine, so nothing leaves it; do the same for a build of your own.
import { equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer, setValue } from "./screen.mjs";

const localDay = (/** @type {Date} */ d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;

const status = (/** @type {string} */ t) => `//*[@role='status'][normalize-space(.)=${q(t)}]`;

test("sites and cover: a site with a post is made, and its night shift is covered from the board", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/sites");
    await find(app, "//li[@aria-label='Nakasero warehouse']//*[normalize-space(.)='Needs security guard licence']", 15000);

    await click(app, `(${button("New site")})[1]`);
    const siteForm = "//*[@role='dialog'][.//h2[normalize-space(.)='New site']]";
    await find(app, `${siteForm}//*[contains(@class, 'vek-site-map')]`);
    await setValue(app, `${siteForm}//input[@placeholder='Nakawa warehouse']`, "Bugolobi flats");
    await setValue(app, `${siteForm}//input[@aria-label='Or paste coordinates or a Google Maps link']`, "https://www.google.com/maps/place/x/@0.3136,32.5811,17z");
    await click(app, `${siteForm}${button("Use it")}`);
    await find(app, `${siteForm}//*[@role='status'][normalize-space(.)='0.3136, 32.5811 · tap the map to move it']`);
    await click(app, `${siteForm}${button("Save site")}`);
    await find(app, status("Bugolobi flats added. Now add its posts."), 15000);
    const site = must(server.state.sites.sites.find((s) => s.name === "Bugolobi flats"), "the new site");
    equal([site.latitude, site.longitude, site.radius_m, site.gps_mode], [0.3136, 32.5811, 150, "record"], "the site as sent");

    const card = "//li[@aria-label='Bugolobi flats']";
    await click(app, `${card}${button("Add post")}`, 15000);
    const postForm = "//*[@role='dialog'][.//h2[normalize-space(.)='Add post']]";
    await setValue(app, `${postForm}//input[@placeholder='Main gate']`, "Front gate");
    await click(app, `${postForm}${button("Save post")}`);
    await find(app, status("Front gate saved."), 15000);
    await find(app, `${card}//*[normalize-space(.)='Day 06:00–18:00 × 1 · Night 18:00–06:00 × 1']`, 15000);
    const post = must(server.state.sites.posts.find((p) => p.site_id === site.id), "the new post");
    const night = must(server.state.sites.shifts.find((x) => x.post_id === post.id && x.label === "Night"), "its night shift");

    await click(app, `${card}//a[normalize-space(.)='Cover']`);
    const slot = "//li[@aria-label='Front gate · Night 18:00–06:00']";
    await find(app, `${slot}//*[normalize-space(.)='Nobody 0/1']`, 15000);
    await find(app, "//*[contains(normalize-space(.), 'One site only ·')]");
    await click(app, `${slot}${button("Add somebody")}`);
    const assign = "//*[@role='dialog'][.//h2[normalize-space(.)='Front gate · Night']]";
    await click(app, `${assign}//button[contains(., 'Joan Atim')]`);
    await click(app, `${assign}${button("Add 1")}`);
    await find(app, status("Put 1 on Front gate."), 15000);
    await find(app, `${slot}//*[normalize-space(.)='Covered 1/1']`, 15000);
    await find(app, `${slot}//a[normalize-space(.)='Joan Atim · KD005']`);
    const on = server.state.sites.cover.filter((c) => c.post_shift_id === night.id);
    equal(on.map((c) => [c.employee_id, c.day]), [["emp-kla-005", localDay(new Date())]], "the cover kept on the server");
    await quit(app);
  } finally {
    await server.close();
  }
});
