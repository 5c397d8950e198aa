// The assistant panel: a conversation with the server about the books, whose
// proposed entries are written only after the user confirms them.
import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from "react";
import { ReasonDialog, type ReasonRequest } from "../shared/dialogs";
import { useCurrentPath } from "../shared/router-hooks";
import { useScrollLock } from "../shared/scroll-lock";
import {
  actOnProposal,
  ask as askServer,
  deleteChat,
  listChats,
  openConversation,
  type ChatSummary,
  type Proposal,
  type ProposalAction,
} from "./assistant-api";
import { STARTERS, waitingText } from "./assistant-texts";
import { AnswerCard, type ProposalMark } from "./answer-card";
import {
  coarsePointer,
  failureText,
  lastAnswerIndex,
  store,
  stored,
  turnsOf,
  withoutMark,
  withProposal,
  type Turn,
} from "./assistant-state";
import { ChatList } from "./chat-list";
import { speechRecognition, spokenText, type RecognitionLike } from "./speech-input";
import "./assistant.css";

export type { Turn } from "./assistant-state";

export const SESSION_KEY = "vek_wendari_light_session";
export const FULL_KEY = "vek_wendari_light_full";
const INPUT_LIMIT = 2000;
// Full screen is offered on large windows only.
const LARGE_WINDOW = 1024;

export interface AssistantPanelProps {
  open: boolean;
  onClose: () => void;
  // A question handed in by "vek:wendari-ask"; asked once the panel is ready.
  pendingQuestion: string | null;
  onPendingTaken: () => void;
}

export function AssistantPanel({ open, onClose, pendingQuestion, onPendingTaken }: AssistantPanelProps) {
  const page = useCurrentPath();
  const [turns, setTurns] = useState<Turn[]>([]);
  const [input, setInput] = useState("");
  const [asking, setAsking] = useState(false);
  const [seconds, setSeconds] = useState(0);
  const [marks, setMarks] = useState<Record<string, ProposalMark>>({});
  const [full, setFull] = useState(() => stored(FULL_KEY) === "1");
  const [chatsShown, setChatsShown] = useState(false);
  const [chats, setChats] = useState<ChatSummary[] | null>(null);
  const [opening, setOpening] = useState(false);
  const [confirmDelete, setConfirmDelete] = useState<ReasonRequest | null>(null);
  const [listening, setListening] = useState(false);
  const [conversationId, setConversationId] = useState<string | null>(() => stored(SESSION_KEY));
  const [openedOnce, setOpenedOnce] = useState(false);
  const [wide, setWide] = useState(() => window.innerWidth >= LARGE_WINDOW);
  const inputRef = useRef<HTMLTextAreaElement>(null);
  const endRef = useRef<HTMLDivElement>(null);
  const recognition = useRef<RecognitionLike | null>(null);
  const askingRef = useRef(false);
  const Recognition = speechRecognition();
  const touch = coarsePointer();

  useScrollLock(open);

  const focusInput = useCallback((ms: number) => {
    setTimeout(() => inputRef.current?.focus(), ms);
  }, []);

  const setCurrent = (id: string | null) => {
    setConversationId(id);
    store(SESSION_KEY, id);
  };

  const load = useCallback(async (id: string) => {
    setOpening(true);
    try {
      const c = await openConversation(id);
      setConversationId(c.id ?? id);
      store(SESSION_KEY, c.id ?? id);
      setTurns(turnsOf(c));
    } catch {
      setConversationId(null);
      store(SESSION_KEY, null);
      setTurns([]);
    } finally {
      setOpening(false);
    }
  }, []);

  // First opening in this workspace: the stored conversation comes back.
  useEffect(() => {
    if (!open || openedOnce) return;
    setOpenedOnce(true);
    const id = stored(SESSION_KEY);
    if (id) void load(id);
  }, [open, openedOnce, load]);

  useEffect(() => {
    if (!open || touch) return;
    const t = setTimeout(() => inputRef.current?.focus(), 50);
    return () => clearTimeout(t);
  }, [open, touch]);

  useEffect(() => {
    const onResize = () => setWide(window.innerWidth >= LARGE_WINDOW);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);

  useEffect(() => {
    if (!asking) return;
    setSeconds(0);
    const began = Date.now();
    const t = setInterval(() => setSeconds(Math.floor((Date.now() - began) / 1000)), 1000);
    return () => clearInterval(t);
  }, [asking]);

  useEffect(() => {
    endRef.current?.scrollIntoView?.({ block: "end" });
  }, [turns, asking]);

  // Recognition stops when the panel goes away.
  useEffect(() => {
    if (open) return;
    recognition.current?.stop();
    return undefined;
  }, [open]);
  useEffect(() => () => recognition.current?.stop(), []);

  // Escape closes the chat list, else the panel; the delete question handles its own.
  useEffect(() => {
    if (!open) return;
    const onKey = (e: globalThis.KeyboardEvent) => {
      if (e.key !== "Escape" || confirmDelete) return;
      if (chatsShown) setChatsShown(false);
      else onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open, confirmDelete, chatsShown, onClose]);

  const askQuestion = useCallback(
    async (raw: string) => {
      const message = raw.trim();
      if (message === "" || askingRef.current) return;
      askingRef.current = true;
      setInput("");
      setTurns((t) => [...t, { kind: "user", text: message }]);
      setAsking(true);
      try {
        const answer = await askServer(message, conversationId, page);
        setCurrent(answer.session_id || null);
        setChats(null);
        setTurns((t) => [...t, { kind: "assistant", answer }]);
      } catch (e) {
        setTurns((t) => [...t, { kind: "error", text: failureText(e) || "Wendari could not answer. Try again." }]);
      } finally {
        askingRef.current = false;
        setAsking(false);
        focusInput(30);
      }
    },
    [conversationId, page, focusInput],
  );

  useEffect(() => {
    if (!open || !openedOnce || opening || asking || !pendingQuestion) return;
    onPendingTaken();
    void askQuestion(pendingQuestion);
  }, [open, openedOnce, opening, asking, pendingQuestion, onPendingTaken, askQuestion]);

  const onProposal = async (proposal: Proposal, action: ProposalAction) => {
    if (!conversationId) return;
    setMarks((m) => ({ ...m, [proposal.id]: { busy: action } }));
    try {
      const updated = await actOnProposal(proposal.id, action, conversationId);
      setTurns((ts) => withProposal(ts, proposal.id, updated));
      setMarks((m) => withoutMark(m, proposal.id));
    } catch (e) {
      setMarks((m) => ({ ...m, [proposal.id]: { error: failureText(e) || "That did not go through." } }));
      void load(conversationId);
    }
  };

  const newConversation = () => {
    setCurrent(null);
    setTurns([]);
    setMarks({});
    setChatsShown(false);
    focusInput(0);
  };

  const toggleChats = () => {
    const show = !chatsShown;
    setChatsShown(show);
    if (show && chats === null) listChats().then(setChats, () => setChats([]));
  };

  const askDelete = (chat: ChatSummary) =>
    setConfirmDelete({
      title: "Delete this chat?",
      detail: "The conversation goes. Anything it recorded stays in your books.",
      confirmLabel: "Delete",
      danger: true,
      onConfirm: async () => {
        await deleteChat(chat.id);
        setChats((list) => (list ?? []).filter((c) => c.id !== chat.id));
        if (chat.id === conversationId) newConversation();
      },
    });

  const toggleFull = () => {
    const next = !full;
    setFull(next);
    store(FULL_KEY, next ? "1" : null);
  };

  const listen = () => {
    if (!Recognition) return;
    if (listening) {
      recognition.current?.stop();
      return;
    }
    const r = new Recognition();
    r.lang = navigator.language || "en-US";
    r.interimResults = true;
    r.continuous = false;
    const typed = input;
    r.onresult = (e) => setInput(spokenText(typed, e.results).slice(0, INPUT_LIMIT));
    r.onend = () => {
      setListening(false);
      recognition.current = null;
      inputRef.current?.focus();
    };
    r.onerror = () => setListening(false);
    recognition.current = r;
    setListening(true);
    r.start();
  };

  const onInputKey = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (e.key === "Enter" && !e.shiftKey) {
      e.preventDefault();
      void askQuestion(input);
    }
  };

  if (!open) return null;
  const fullScreen = full && wide;
  const lastAnswer = lastAnswerIndex(turns);
  const hint = listening ? "Listening…" : touch ? "Ask Wendari…" : "Ask Wendari… (Shift+Enter for a new line)";

  return (
    <div className={fullScreen ? "wendari wendari--full" : "wendari"}>
      {fullScreen ? null : <button type="button" className="wendari__backdrop" aria-label="Close Wendari" onClick={onClose} />}
      <section className="wendari__panel" role="dialog" aria-label="Wendari">
        <header className="wendari__head">
          <div>
            <h2 className="wendari__title">Wendari</h2>
            <p className="wendari-muted">Answers from your books. Changes wait for your OK.</p>
          </div>
          <div className="wendari-row">
            <button type="button" className="wendari-button" onClick={newConversation}>
              New
            </button>
            <button type="button" className="wendari-button" aria-pressed={chatsShown} onClick={toggleChats}>
              Chats
            </button>
            {wide ? (
              <button type="button" className="wendari-button" onClick={toggleFull}>
                {full ? "Exit full screen" : "Full screen"}
              </button>
            ) : null}
            <button type="button" className="wendari-button" aria-label="Close Wendari" onClick={onClose}>
              ✕
            </button>
          </div>
        </header>

        {chatsShown ? (
          <ChatList
            chats={chats}
            currentId={conversationId}
            onOpen={(id) => {
              setChatsShown(false);
              void load(id);
            }}
            onDelete={askDelete}
          />
        ) : null}

        <div className="wendari__messages">
          {opening ? <p className="wendari-muted">Opening your conversation…</p> : null}
          {!opening && turns.length === 0 ? (
            <div className="wendari-empty">
              <p>
                Ask about sales, spending, stock, who owes you — or tell it what happened and it will draft the entry.
              </p>
              <div className={fullScreen ? "wendari-starters wendari-starters--two" : "wendari-starters"}>
                {STARTERS.map((s) => (
                  <button key={s} type="button" className="wendari-chip" onClick={() => void askQuestion(s)}>
                    {s}
                  </button>
                ))}
              </div>
            </div>
          ) : null}
          {turns.map((t, i) =>
            t.kind === "user" ? (
              <div key={i} className="wendari-user">
                {t.text}
              </div>
            ) : t.kind === "error" ? (
              <div key={i} className="wendari-error" role="alert">
                {t.text}
              </div>
            ) : (
              <AnswerCard
                key={i}
                answer={t.answer}
                marks={marks}
                onProposal={(p, a) => void onProposal(p, a)}
                latest={i === lastAnswer}
                asking={asking}
                onFollowUp={(q) => void askQuestion(q)}
              />
            ),
          )}
          {asking ? (
            <p className="wendari-muted" role="status">
              {waitingText(seconds)}
            </p>
          ) : null}
          <div ref={endRef} />
        </div>

        <div className="wendari__input">
          <textarea
            ref={inputRef}
            aria-label="Ask Wendari"
            placeholder={hint}
            maxLength={INPUT_LIMIT}
            rows={fullScreen ? 2 : 1}
            value={input}
            onChange={(e) => setInput(e.target.value)}
            onKeyDown={onInputKey}
          />
          {Recognition ? (
            <button type="button" className="wendari-button" title="Speak your question" onClick={listen}>
              {listening ? "Stop listening" : "Speak"}
            </button>
          ) : null}
          <button
            type="button"
            className="wendari-button wendari-button--primary"
            disabled={asking || input.trim() === ""}
            onClick={() => void askQuestion(input)}
          >
            Ask
          </button>
        </div>
      </section>
      <ReasonDialog ask={confirmDelete} onClose={() => setConfirmDelete(null)} />
    </div>
  );
}
