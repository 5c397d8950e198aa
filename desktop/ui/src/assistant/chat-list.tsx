// The assistant's list of recent chats: open one, or delete it.
import type { ChatSummary } from "./assistant-api";
import { chatTimeText } from "./assistant-texts";

export function ChatList({ chats, currentId, onOpen, onDelete }: {
  // null while the list is asked for.
  chats: ChatSummary[] | null;
  currentId: string | null;
  onOpen: (id: string) => void;
  onDelete: (chat: ChatSummary) => void;
}) {
  return (
    <div className="wendari-chats">
      <h3>Recent chats</h3>
      {chats === null ? (
        <p className="wendari-muted">Loading…</p>
      ) : chats.length === 0 ? (
        <p className="wendari-muted">No earlier chats yet.</p>
      ) : (
        <ul>
          {chats.map((c) => (
            <li key={c.id} className={c.id === currentId ? "wendari-chat wendari-chat--current" : "wendari-chat"}>
              <button type="button" className="wendari-chat__open" onClick={() => onOpen(c.id)}>
                <span>{c.title}</span>
                <span className="wendari-muted">{chatTimeText(c.updated_at)}</span>
              </button>
              <button type="button" className="wendari-link" aria-label={`Delete ${c.title}`} onClick={() => onDelete(c)}>
                Delete
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
