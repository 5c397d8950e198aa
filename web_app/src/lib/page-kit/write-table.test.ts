// @vitest-environment jsdom
// The page write table: every write of the pages goes through `pageWrite`
// with a queue choice the table agrees with, and a write it does not list
// stops a test.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { describe, expect, it } from "vitest";
import { freshPage, signIn } from "@ui/api/test-support";
import { NEEDS_CONNECTION, outcomeText, pageWrite, runWrite } from "./write";
import { tableChoices, UnlistedWriteError, writeProblem } from "./write-table";

const SRC = join(__dirname, "..", "..");

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) return sources(p);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$|test-support/.test(name) ? [p] : [];
  });
}

// Each call of `name` in the text, from the name to its closing bracket.
function calls(text: string, name: string): string[] {
  const out: string[] = [];
  const re = new RegExp(`\\b${name}\\s*(<[^()]*?>)?\\s*\\(`, "g");
  for (let m = re.exec(text); m; m = re.exec(text)) {
    let depth = 1;
    let i = m.index + m[0].length;
    while (depth > 0 && i < text.length) {
      const c = text[i++]!;
      if ("([{".includes(c)) depth++;
      else if (")]}".includes(c)) depth--;
    }
    out.push(text.slice(m.index, i));
  }
  return out;
}

const FILES = sources(SRC).filter((f) => !f.includes(join("lib", "page-kit", "write.ts")));

describe("every page write goes through the kit", () => {
  it("no page sends a write past pageWrite", () => {
    const past: string[] = [];
    for (const f of FILES) {
      const text = readFileSync(f, "utf8");
      const where = relative(SRC, f);
      for (const c of calls(text, "apiWrite")) past.push(`${where}: ${c.slice(0, 80)}`);
      for (const c of calls(text, "apiRequest")) if (/\bmethod\b/.test(c)) past.push(`${where}: ${c.slice(0, 80)}`);
    }
    expect(past).toEqual([]);
  });

  it("each write with a written-out path and choice agrees with the table", () => {
    const wrong: string[] = [];
    let seen = 0;
    for (const f of FILES) {
      const text = readFileSync(f, "utf8");
      for (const c of [...calls(text, "pageWrite"), ...calls(text, "pageWriteAnswer")]) {
        const path = /\(\s*(?:"([^"]+)"|`([^`]+)`)\s*,/.exec(c);
        const method = /method:\s*"(POST|PATCH|PUT|DELETE)"/.exec(c);
        const queue = /queue:\s*"(may-queue|never)"/.exec(c);
        if (!path || !method || !queue) continue;
        const written = (path[1] ?? path[2]!).replace(/\$\{[^}]*\}/g, "x");
        if (written.startsWith("x")) continue; // a helper gives the start of the path
        seen++;
        const problem = writeProblem(method[1]!, written, queue[1] as "may-queue" | "never");
        if (problem) wrong.push(`${relative(SRC, f)}: ${problem}`);
      }
    }
    expect(wrong).toEqual([]);
    expect(seen).toBeGreaterThan(50);
  });
});

describe("the table", () => {
  it.each([
    ["POST", "/bills/b-1/payments", ["may-queue", "never"]],
    ["PATCH", "/bills/b-1", ["never"]],
    ["POST", "/bills", ["may-queue"]],
    ["POST", "/bills/from-purchase-order/po-1", ["may-queue"]],
    ["POST", "/invoices/bulk-action", ["never"]],
    ["PATCH", "/locations/cash", ["never"]],
    ["POST", "/exports/schedules/s1/toggle?is_active=false", ["never"]],
    ["POST", "/nothing/here", null],
    ["GET", "/bills", null],
  ])("%s %s → %j", (method, path, want) => {
    expect(tableChoices(method, path)).toEqual(want);
  });

  it("names a write missing from the table, or a choice it does not list", () => {
    expect(writeProblem("POST", "/nothing/here", "never")).toBe("POST /nothing/here is not in the page write table");
    expect(writeProblem("PATCH", "/bills/b1", "may-queue")).toMatch(/"never" in the page write table, the call says "may-queue"/);
    expect(writeProblem("PATCH", "/bills/b1", "never")).toBeNull();
  });

  it("a write missing from the table stops the test instead of reading as a failure", async () => {
    const t = freshPage();
    signIn("tok");
    await expect(runWrite(() => pageWrite("/nothing/here", { method: "POST", body: {}, queue: "may-queue" }), { failed: "No." })).rejects.toBeInstanceOf(UnlistedWriteError);
    expect(t.server.writes()).toEqual([]);
  });
});

describe("a write's outcome and its texts", () => {
  type Reply = { status: number; json?: unknown; text?: string } | "network-error";
  it.each<[string, Reply, { detail?: boolean; offline?: string }, string]>([
    ["a refusal with the server's reason", { status: 422, json: { detail: "The name is taken." } }, {}, "The name is taken."],
    ["a refusal without a reason, never the status text", { status: 400, json: {} }, {}, "That did not work."],
    ["a refusal that is not JSON", { status: 400, text: "<html>Bad</html>" }, {}, "That did not work."],
    ["the client's generic words are never shown", { status: 400, json: { detail: "Something went wrong" } }, {}, "That did not work."],
    ["a server fault without a reason", { status: 500, json: {} }, {}, "That did not work."],
    ["a page whose sentence stands even with a reason", { status: 409, json: { detail: "Conflict on row 4" } }, { detail: false }, "That did not work."],
    ["no connection, with the page's offline text", "network-error", { offline: "Connect first." }, "Connect first."],
  ])("%s", async (_name, reply, texts, want) => {
    const t = freshPage();
    signIn("tok");
    t.server.handler = () => reply;
    const out = await runWrite(() => pageWrite("/bills/b1", { method: "PATCH", body: { note: "x" }, queue: "never" }), { failed: "That did not work.", ...texts });
    expect(out).toEqual({ kind: "failed", error: want });
  });

  it("a script fault inside the send reads as the page's sentence", async () => {
    const out = await runWrite(() => Promise.reject(new TypeError("Cannot read properties of undefined")), { failed: "That did not work." });
    expect(out).toEqual({ kind: "failed", error: "That did not work." });
  });

  it("queued only when the call may queue; the waiting notice, never the page's success text", async () => {
    const t = freshPage();
    signIn("tok");
    t.online.value = false;
    const never = await runWrite(() => pageWrite("/bills/b1", { method: "PATCH", body: { note: "x" }, queue: "never" }), { failed: "No." });
    expect(never).toEqual({ kind: "failed", error: NEEDS_CONNECTION });
    const may = await runWrite(() => pageWrite("/bills/suppliers", { method: "POST", body: { name: "Acme" }, queue: "may-queue" }), { failed: "No." });
    expect(may.kind).toBe("queued");
    expect(outcomeText(may, "Saved.")).toBe("Supplier saved on this device — it will send itself when you are back online.");
    expect(outcomeText({ kind: "saved", data: null }, "Saved.")).toBe("Saved.");
  });
});
