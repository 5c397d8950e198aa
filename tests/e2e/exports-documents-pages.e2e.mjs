// End-to-end roads of the exports and documents pages against the demo
// server: an export prepared on the server and its file downloaded and filed;
// a 21 MB file refused before it is sent and a 2 KB file filed.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { assert, equal, home, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, filesUnder, find, go, labelled, q, signInAndPick, startDemoServer } from "./screen.mjs";

const SHOP = "biz-kampala-duka";

test("exports page: a customers export prepared to completion, then downloaded and filed under its name", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await go(app, "/light/export");
    await find(app, "//h2[normalize-space(.)='3 files prepared']", 15000);

    await click(app, "//button[@role='radio'][contains(normalize-space(.), 'Customers')]");
    await click(app, button("Download customers"));
    await find(app, "//h2[normalize-space(.)='4 files prepared']", 15000);
    const job = must(
      server.state.exports.jobs.filter((j) => j.business_id === SHOP && j.export_type === "customers_csv").sort((a, b) => b.id.localeCompare(a.id))[0],
      "the new customers job",
    );
    equal(job.status, "completed", "the job is complete");
    const customers = server.state.customers.filter((c) => c.business_id === SHOP && c.is_active).length;
    equal(job.row_count, customers, "one row per active customer");

    const row = `//ul[contains(@class,'vek-ex-jobs')]/li[.//strong[normalize-space(.)=${q(job.filename)}]]`;
    await find(app, `${row}//*[normalize-space(.)='Ready']`);
    // The seeded failed job cannot be downloaded.
    await find(app, "//ul[contains(@class,'vek-ex-jobs')]/li[.//*[normalize-space(.)='failed']]//button[normalize-space(.)='Download' and @disabled]");
    const before = new Set(filesUnder(h));
    await click(app, `(${row})[1]//button[normalize-space(.)='Download']`);
    const filed = await app.waitFor(() => filesUnder(h).find((f) => !before.has(f) && f.endsWith(job.filename)), 15000);
    const csv = readFileSync(filed, "utf8");
    equal(csv.split("\n")[0], "id,name,phone,owes_minor,credit_limit_minor,active", "the file's header");
    equal(csv.trim().split("\n").length, customers + 1, "the file's rows");
    await quit(app);
  } finally {
    await server.close();
  }
});

test("documents page: a 21 MB file is refused with the limit's text before sending, a 2 KB file is filed private", async () => {
  const server = await startDemoServer();
  try {
    const h = home();
    const app = await appAgainst(server, { home: h });
    await signInAndPick(app, server);
    await go(app, "/light/documents");
    await find(app, "//*[starts-with(normalize-space(.), '6 files · 2 private · 2 shared')]", 15000);
    await find(app, "//h2[normalize-space(.)='Your accountant is waiting on 2 documents']");
    const before = server.state.documents.documents.length;

    const big = join(h, "scanned-ledger.pdf");
    writeFileSync(big, Buffer.alloc(21 * 1024 * 1024, 0x20));
    const picker = await find(app, labelled("Choose files to upload"));
    await app.post(`/element/${picker}/value`, { text: big });
    await find(app, "//li[span[normalize-space(.)='scanned-ledger.pdf']][span[normalize-space(.)='Not filed — over the 20 MB limit']]", 15000);
    equal(server.state.documents.documents.length, before, "nothing was filed");
    assert(!server.log.some((r) => r.method === "POST" && r.path.includes("/documents")), "the big file was never sent");

    const small = join(h, "delivery-note.txt");
    writeFileSync(small, "Delivered: 20 bags of sugar.\n".repeat(80).slice(0, 2048));
    await app.post(`/element/${await find(app, labelled("Choose files to upload"))}/value`, { text: small });
    await find(app, "//*[normalize-space(.)='1 file filed. They are private until you share them.']", 15000);
    const doc = must(server.state.documents.documents.find((d) => d.file_name === "delivery-note.txt"), "the filed note");
    equal([doc.size_bytes, doc.shared_with_practice, doc.folder], [2048, false, null], "filed private, outside any folder");
    await find(app, "//li[contains(@class,'vek-doc-card')][.//button[normalize-space(.)='delivery-note']]//*[starts-with(normalize-space(.), '2 KB · ')]", 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});
