// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { configureApiEnv } from "../api/env";
import { freshPage, signIn, type FakeServer, type Reply, type SeenRequest } from "../api/test-support";
import type { Answer, Proposal } from "./assistant-api";
import { askWendari, useAssistantHost } from "./assistant-host";
import { AssistantPanel, SESSION_KEY } from "./assistant-panel";

const proposal = (over: Partial<Proposal> = {}): Proposal => ({
  id: "p1",
  status: "pending",
  title: "Fuel expense",
  lines: [{ label: "Amount", value: "UGX 50,000" }],
  warning: "Cash goes below zero",
  result_detail: null,
  target_path: null,
  can_confirm: true,
  can_undo: true,
  ...over,
});

const answer = (over: Partial<Answer> = {}): Answer => ({
  answer: "## Fuel\nYou spent **UGX 50,000**.\n1) one\n- two\nSee [Money](/light/money) or [x](https://evil.example)\n<img src=x onerror=alert(1)>",
  skills_used: ["propose_transaction", "money_summary", "propose_payment"],
  proposals: [proposal()],
  tables: [{ title: "Top costs", columns: ["What", "UGX"], rows: [["Fuel", "50,000"]], footer: ["Total", "50,000"] }],
  links: [{ label: "Open money", href: "/light/money" }],
  sources: [
    { label: "Expenses", url: "https://docs.example/guide/expenses" },
    { label: "Bad", url: "javascript:alert(1)" },
  ],
  mode: "full",
  elapsed_ms: 2340,
  follow_ups: ["And last month?"],
  session_id: "c9",
  ...over,
});

let server: FakeServer;

function reply(fn: (req: SeenRequest) => Reply) {
  server.handler = fn;
}

function Panel({ initiallyOpen = true }: { initiallyOpen?: boolean }) {
  const [open, setOpen] = useState(initiallyOpen);
  return <AssistantPanel open={open} onClose={() => setOpen(false)} pendingQuestion={null} onPendingTaken={() => {}} />;
}

function Host() {
  const host = useAssistantHost();
  return (
    <AssistantPanel open={host.open} onClose={() => host.setOpen(false)} pendingQuestion={host.pendingQuestion} onPendingTaken={host.takePending} />
  );
}

const settle = () => act(async () => {});

beforeEach(() => {
  server = freshPage().server;
  signIn("tok");
});
afterEach(() => localStorage.clear());

describe("assistant panel", () => {
  it("asks a starter and shows the answer as elements, never as HTML", async () => {
    reply((req) => (req.path === "/ai/wendari-light/ask" ? { status: 200, json: answer() } : { status: 404 }));
    const { container } = render(<Panel />);
    expect(screen.getByText("Answers from your books. Changes wait for your OK.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Speak" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Who owes me money?" }));
    const card = await screen.findByRole("article");
    expect(server.seen.at(-1)).toMatchObject({
      method: "POST",
      path: "/ai/wendari-light/ask",
      body: { message: "Who owes me money?", session_id: null, page: "/" },
      headers: { Authorization: "Bearer tok" },
    });
    expect(localStorage.getItem(SESSION_KEY)).toBe("c9");

    const c = within(card);
    expect(card.querySelector(".wendari-markup > p > strong")?.textContent).toBe("Fuel");
    expect(c.getByText("UGX 50,000", { selector: "strong" })).toBeTruthy();
    expect(card.querySelector("ol")?.textContent).toBe("one");
    expect(card.querySelector("ul")?.textContent).toBe("two");
    expect(c.getByRole("link", { name: "Money" }).getAttribute("href")).toBe("/light/money");
    expect(c.queryByRole("link", { name: "x" })).toBeNull();
    expect(c.getByText("<img src=x onerror=alert(1)>")).toBeTruthy();
    expect(container.querySelector("img")).toBeNull();
    expect(c.getByRole("link", { name: "Open money →" })).toBeTruthy();
    const guide = c.getByRole("link", { name: "Guide: Expenses ↗" });
    expect(guide.getAttribute("rel")).toBe("noopener noreferrer");
    expect(guide.getAttribute("target")).toBe("_blank");
    expect(c.queryByText(/Guide: Bad/)).toBeNull();
    expect(c.getByText("Checked: draft, totals · 2.3s")).toBeTruthy();
    expect(c.getByRole("columnheader", { name: "UGX" })).toBeTruthy();
    expect(c.getByText("Cash goes below zero")).toBeTruthy();
    expect(c.getByRole("button", { name: "And last month?" })).toBeTruthy();

    const writeText = vi.fn(async (_: string) => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    fireEvent.click(c.getByRole("button", { name: "Copy" }));
    expect(await c.findByRole("button", { name: "Copied" })).toBeTruthy();
    expect(writeText.mock.calls[0]?.[0]).toContain("You spent UGX 50,000.");
  });

  it("confirms and undoes a proposal, and reloads after a refused action", async () => {
    let conversationReads = 0;
    reply((req) => {
      if (req.path === "/ai/wendari-light/ask") return { status: 200, json: answer() };
      if (req.path === "/ai/wendari-light/proposals/p1/confirm") {
        return { status: 200, json: { status: "confirmed", result_detail: "Recorded in Cash", target_path: "/light/money/t1" } };
      }
      if (req.path === "/ai/wendari-light/proposals/p1/undo") return { status: 409, json: { detail: "Too late to undo." } };
      if (req.path === "/ai/wendari-light/conversations/c9") {
        conversationReads++;
        return { status: 200, json: { id: "c9", turns: [{ role: "user", text: "fuel" }, { role: "assistant", answer: answer({ proposals: [proposal({ status: "confirmed", result_detail: "Recorded in Cash" })] }) }] } };
      }
      return { status: 404 };
    });
    render(<Panel />);
    fireEvent.change(screen.getByLabelText("Ask Wendari"), { target: { value: "  I paid 50k for fuel  " } });
    fireEvent.keyDown(screen.getByLabelText("Ask Wendari"), { key: "Enter" });
    const card = within(await screen.findByRole("article"));
    expect(server.seen.at(-1)?.body).toMatchObject({ message: "I paid 50k for fuel" });

    fireEvent.click(card.getByRole("button", { name: "Confirm" }));
    expect(await card.findByText("Confirmed")).toBeTruthy();
    expect(server.seen.at(-1)).toMatchObject({ path: "/ai/wendari-light/proposals/p1/confirm", body: { session_id: "c9" } });
    expect(card.getByText(/✓ Recorded in Cash/)).toBeTruthy();
    expect(card.getByRole("link", { name: "Open" }).getAttribute("href")).toBe("/light/money/t1");
    expect(card.queryByText("Cash goes below zero")).toBeNull();

    fireEvent.click(card.getByRole("button", { name: "Undo" }));
    await waitFor(() => expect(conversationReads).toBe(1));
    expect(await screen.findByText("Too late to undo.")).toBeTruthy();
  });

  it("shows who may confirm, hides dismissed proposals and turns failures into error turns", async () => {
    let n = 0;
    reply(() => {
      n++;
      if (n === 1) {
        return {
          status: 200,
          json: answer({
            proposals: [proposal({ id: "a", can_confirm: false }), proposal({ id: "b", title: "Gone", status: "dismissed" })],
            mode: "fallback",
            status_detail: null,
            elapsed_ms: null,
          }),
        };
      }
      return { status: 500, json: {} };
    });
    render(<Panel />);
    fireEvent.click(screen.getByRole("button", { name: "What is running low in stock?" }));
    const card = within(await screen.findByRole("article"));
    expect(card.getByText("Only the owner can confirm this.")).toBeTruthy();
    expect(card.queryByText("Gone")).toBeNull();
    expect(card.getByText("Answered from your books directly.")).toBeTruthy();

    fireEvent.click(card.getByRole("button", { name: "And last month?" }));
    expect((await screen.findByRole("alert")).textContent).not.toBe("");
  });

  it("ignores a question while another is answered and keeps the box's text", async () => {
    let release: (r: Response) => void = () => {};
    configureApiEnv({
      fetch: () => new Promise<Response>((r) => (release = r)),
    });
    render(<Panel />);
    const box = screen.getByLabelText("Ask Wendari") as HTMLTextAreaElement;
    fireEvent.change(box, { target: { value: "first" } });
    fireEvent.keyDown(box, { key: "Enter" });
    expect(await screen.findByText("Looking at your books…")).toBeTruthy();
    fireEvent.change(box, { target: { value: "second" } });
    fireEvent.keyDown(box, { key: "Enter" });
    expect(box.value).toBe("second");
    expect((screen.getByRole("button", { name: "Ask" }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => release(new Response(JSON.stringify(answer({ proposals: [] })), { status: 200 })));
    expect(await screen.findByRole("article")).toBeTruthy();
    expect(screen.queryByText("second", { selector: ".wendari-user" })).toBeNull();
  });

  it("reopens the stored conversation, and forgets one that cannot be opened", async () => {
    localStorage.setItem(SESSION_KEY, "c1");
    reply((req) =>
      req.path === "/ai/wendari-light/conversations/c1"
        ? { status: 200, json: { id: "c1", turns: [{ role: "user", text: "Hello" }, { role: "assistant", answer: answer({ answer: "Hi there", proposals: [] }) }, { role: "system" }] } }
        : { status: 404, json: { detail: "Not found" } },
    );
    const first = render(<Panel />);
    expect(await screen.findByText("Hi there")).toBeTruthy();
    expect(screen.getByText("Hello")).toBeTruthy();
    first.unmount();

    localStorage.setItem(SESSION_KEY, "gone");
    render(<Panel />);
    await waitFor(() => expect(localStorage.getItem(SESSION_KEY)).toBeNull());
    expect(screen.getByText("What needs my attention today?")).toBeTruthy();
  });

  it("lists, opens and deletes chats", async () => {
    localStorage.setItem(SESSION_KEY, "c1");
    const chats = [
      { id: "c1", title: "Fuel costs", updated_at: "2026-05-01T10:00:00" },
      { id: "c2", title: "Stock", updated_at: "2026-05-02T10:00:00Z" },
    ];
    reply((req) => {
      if (req.method === "GET" && req.path === "/ai/wendari-light/conversations") return { status: 200, json: chats };
      if (req.method === "DELETE") return { status: 204 };
      if (req.path.startsWith("/ai/wendari-light/conversations/")) return { status: 200, json: { id: req.path.split("/").pop(), turns: [] } };
      return { status: 404 };
    });
    render(<Panel />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Chats" }));
    expect(await screen.findByText("Recent chats")).toBeTruthy();
    expect(await screen.findByText("Fuel costs")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Delete Fuel costs" }));
    expect(screen.getByText("The conversation goes. Anything it recorded stays in your books.")).toBeTruthy();
    // Escape cancels the confirmation (the shared dialog's own rule) and leaves the panel open.
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.getByRole("dialog", { name: "Wendari" })).toBeTruthy();
    expect(screen.queryByRole("dialog", { name: "Delete this chat?" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Delete Fuel costs" }));
    fireEvent.click(within(screen.getByRole("dialog", { name: "Delete this chat?" })).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(screen.queryByText("Fuel costs")).toBeNull());
    expect(server.seen.some((r) => r.method === "DELETE" && r.path === "/ai/wendari-light/conversations/c1")).toBe(true);
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Chats" }));
    fireEvent.click(screen.getByRole("button", { name: "Chats" }));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByText("Recent chats")).toBeNull();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "Wendari" })).toBeNull();
  });

  it("shows an empty chat list when it cannot load", async () => {
    reply(() => ({ status: 500, json: {} }));
    render(<Panel />);
    fireEvent.click(screen.getByRole("button", { name: "Chats" }));
    expect(await screen.findByText("No earlier chats yet.")).toBeTruthy();
  });

  it("opens on a page's question and asks it once", async () => {
    reply(() => ({ status: 200, json: answer({ proposals: [] }) }));
    render(<Host />);
    expect(screen.queryByRole("dialog", { name: "Wendari" })).toBeNull();
    act(() => askWendari("Who owes me money?"));
    await screen.findByRole("article");
    await settle();
    expect(server.seen.filter((r) => r.path === "/ai/wendari-light/ask").map((r) => (r.body as { message: string }).message)).toEqual([
      "Who owes me money?",
    ]);
  });
});

describe("speech input where the webview has it", () => {
  it("puts what is heard after the typed text and stops on request", async () => {
    const made: FakeRecognition[] = [];
    class FakeRecognition {
      lang = "";
      interimResults = false;
      continuous = true;
      onresult: ((e: { results: ArrayLike<{ 0: { transcript: string } }> }) => void) | null = null;
      onend: (() => void) | null = null;
      onerror: (() => void) | null = null;
      started = false;
      constructor() {
        made.push(this);
      }
      start() {
        this.started = true;
      }
      stop() {
        this.onend?.();
      }
    }
    Object.defineProperty(window, "SpeechRecognition", { value: FakeRecognition, configurable: true });
    try {
      render(<Panel />);
      const box = screen.getByLabelText("Ask Wendari") as HTMLTextAreaElement;
      fireEvent.change(box, { target: { value: "Hello   " } });
      fireEvent.click(screen.getByRole("button", { name: "Speak" }));
      const r = made[0] as FakeRecognition;
      expect(r).toMatchObject({ started: true, interimResults: true, continuous: false });
      expect(box.placeholder).toBe("Listening…");
      act(() => r.onresult?.({ results: [{ 0: { transcript: "who owes" } }, { 0: { transcript: " me" } }] }));
      expect(box.value).toBe("Hello who owes me");
      fireEvent.click(screen.getByRole("button", { name: "Stop listening" }));
      expect(screen.getByRole("button", { name: "Speak" })).toBeTruthy();
    } finally {
      delete (window as unknown as { SpeechRecognition?: unknown }).SpeechRecognition;
    }
  });

  it("a malformed answer, live or in the stored conversation, draws what it can", async () => {
    const broken = {
      ...answer({ proposals: [], tables: [] }),
      answer: "Here is **what I found**",
      proposals: [{ id: "p7", status: "pending", title: "Payment", can_confirm: true, can_undo: false }],
      tables: [
        { title: "No rows", columns: ["Who", "Owes"] },
        { title: "Odd cells", columns: ["Who"], rows: [[{ name: "Ann" }], ["Bob"]] },
      ],
      follow_ups: [{ q: 1 }, "Who else?"],
    };
    reply((req) => (req.path === "/ai/wendari-light/ask" ? { status: 200, json: broken } : { status: 404 }));
    const { unmount } = render(<Panel />);
    fireEvent.click(screen.getByRole("button", { name: "Who owes me money?" }));
    const card = within(await screen.findByRole("article"));
    expect(card.getByText("what I found")).toBeTruthy();
    expect(card.getByLabelText("Payment")).toBeTruthy();
    expect(card.getByRole("button", { name: "Confirm" })).toBeTruthy();
    expect(card.getAllByRole("columnheader").map((h) => h.textContent)).toEqual(["Who", "Owes", "Who"]);
    expect(card.getAllByRole("cell").map((c) => c.textContent)).toEqual(["—", "Bob"]);
    expect(card.getByRole("button", { name: "Who else?" })).toBeTruthy();
    unmount();

    // The stored conversation holding an answer whose text is an object opens again.
    localStorage.setItem(SESSION_KEY, "c5");
    reply((req) =>
      req.path === "/ai/wendari-light/conversations/c5"
        ? {
            status: 200,
            json: {
              id: "c5",
              turns: [
                { role: "user", text: "Who owes me money?" },
                { role: "assistant", answer: { ...broken, answer: { text: "Ann" }, tables: [{ title: "T", rows: null }] } },
              ],
            },
          }
        : { status: 404 },
    );
    render(<Panel />);
    const reopened = within(await screen.findByRole("article"));
    expect(reopened.getByText("—")).toBeTruthy();
    expect(reopened.getByLabelText("Payment")).toBeTruthy();
    expect(screen.getByText("Who owes me money?")).toBeTruthy();
  });
});
