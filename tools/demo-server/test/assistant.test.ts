import assert from "node:assert/strict";
import { test } from "node:test";

import { readAmount } from "../src/routes/assistant.js";
import { call, signIn, withServer } from "./helpers.js";

test("amounts in plain words", () => {
  const cases: Array<[string, number | null]> = [
    ["I paid 50k for fuel", 50_000],
    ["spent 1,500 on airtime", 1500],
    ["bought stock for 1.5m", 1_500_000],
    ["paid for fuel", null],
  ];
  for (const [text, want] of cases) assert.equal(readAmount(text), want, text);
});

test("questions answered from the books, a drafted entry confirmed and undone, chats listed and deleted", () =>
  withServer(async (s) => {
    const token = await signIn(s);
    const ask = (message: string, session_id: string | null) =>
      call(s, "POST", "/ai/wendari-light/ask", { token, body: { message, session_id, page: "/light" } });

    const owes = (await ask("Who owes me money?", null)).body;
    assert.deepEqual(owes.skills_used, ["customers"]);
    assert.deepEqual(owes.tables[0].rows[0], ["Ssekandi Hardware", "UGX 120,000"]);
    const session = owes.session_id as string;

    const cash = () => s.state.locations.find((l) => l.id === "loc-kla-cash")!.balance_minor;
    const before = cash();
    const draft = (await ask("I paid 50k for fuel in cash today", session)).body;
    assert.equal(draft.session_id, session);
    const proposal = draft.proposals[0];
    assert.deepEqual([proposal.status, proposal.title, proposal.can_confirm], ["pending", "Money out: fuel", true]);
    assert.equal(cash(), before, "nothing is written before the OK");

    const act = (action: string) =>
      call(s, "POST", `/ai/wendari-light/proposals/${proposal.id}/${action}`, { token, body: { session_id: session } });
    assert.equal((await act("confirm")).body.status, "confirmed");
    assert.equal(cash(), before - 50_000);
    assert.equal((await act("confirm")).status, 409);
    assert.equal((await act("undo")).body.status, "undone");
    assert.equal(cash(), before);

    const list = (await call(s, "GET", "/ai/wendari-light/conversations", { token })).body;
    assert.deepEqual(list.map((c: { id: string; title: string }) => [c.id, c.title]), [[session, "Who owes me money?"]]);
    const chat = (await call(s, "GET", `/ai/wendari-light/conversations/${session}`, { token })).body;
    assert.deepEqual(chat.turns.map((t: { role: string }) => t.role), ["user", "assistant", "user", "assistant"]);
    assert.equal((await call(s, "DELETE", `/ai/wendari-light/conversations/${session}`, { token })).status, 204);
    assert.equal((await call(s, "GET", `/ai/wendari-light/conversations/${session}`, { token })).status, 404);
  }));
