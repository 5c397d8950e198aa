// The documents as cards or as a list, each with its actions.
import { contextMenuProps } from "@ui/shared/menus";
import type { MenuEntry } from "@ui/shared/menu-items";
import { relativeTimeText } from "@web/lib/page-helpers";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import { badgeText, isOwned, kindOf, sizeText, statusLabel, TEXTS, type DocumentFile } from "@web/lib/page-kit/documents-logic";

export interface DocumentActions {
  open(d: DocumentFile): void;
  share(d: DocumentFile): void;
  download(d: DocumentFile): void;
  rename(d: DocumentFile): void;
  move(d: DocumentFile): void;
  remove(d: DocumentFile): void;
}

function menuItems(d: DocumentFile, a: DocumentActions, waiting: boolean): MenuEntry[] {
  const items: MenuEntry[] = [{ kind: "item", label: TEXTS.download, onSelect: () => a.download(d) }];
  if (isOwned(d) && !waiting) {
    items.push(
      { kind: "item", label: TEXTS.rename, onSelect: () => a.rename(d) },
      { kind: "item", label: TEXTS.move, onSelect: () => a.move(d) },
      { kind: "separator" },
      { kind: "item", label: TEXTS.remove, danger: true, onSelect: () => a.remove(d) },
    );
  }
  return items;
}

function Actions({ d, a, waiting }: { d: DocumentFile; a: DocumentActions; waiting: boolean }) {
  const menu = contextMenuProps(menuItems(d, a, waiting), d.title);
  return (
    <div className="vek-doc-actions">
      {isOwned(d) && (
        <button type="button" disabled={waiting} onClick={() => a.share(d)}>
          {d.shared_with_practice ? TEXTS.unshare : TEXTS.share}
        </button>
      )}
      <button type="button" aria-label={`More for ${d.title}`} onClick={(e) => menu.onContextMenu(e)}>
        {TEXTS.more}
      </button>
    </div>
  );
}

function Status({ d, waiting }: { d: DocumentFile; waiting: boolean }) {
  return <span className={`vek-doc-status vek-doc-${statusLabel(d).split(" ")[0]!.toLowerCase()}`}>{waiting ? WAITS_TEXT : statusLabel(d)}</span>;
}

function Title({ d, a }: { d: DocumentFile; a: DocumentActions }) {
  return (
    <button type="button" className="vek-doc-title" onClick={() => a.open(d)}>
      {d.title}
    </button>
  );
}

export function DocumentGrid({ docs, actions, waiting }: { docs: readonly DocumentFile[]; actions: DocumentActions; waiting: ReadonlySet<string> }) {
  return (
    <ul className="vek-doc-grid">
      {docs.map((d) => (
        <li key={d.id} className="vek-doc-card" {...contextMenuProps(menuItems(d, actions, waiting.has(d.id)), d.title)}>
          <span className={`vek-doc-badge vek-doc-kind-${kindOf(d.file_name, d.mime_type)}`}>{badgeText(d.file_name, d.mime_type)}</span>
          <Title d={d} a={actions} />
          <span className="vek-doc-muted">
            {sizeText(d.size_bytes)} · {relativeTimeText(d.created_at).toLowerCase()}
          </span>
          {d.folder && <span className="vek-doc-folder">{d.folder}</span>}
          <Status d={d} waiting={waiting.has(d.id)} />
          <Actions d={d} a={actions} waiting={waiting.has(d.id)} />
        </li>
      ))}
    </ul>
  );
}

export function DocumentList({ docs, actions, waiting }: { docs: readonly DocumentFile[]; actions: DocumentActions; waiting: ReadonlySet<string> }) {
  return (
    <table className="vek-doc-table">
      <thead>
        <tr>
          <th>{TEXTS.name}</th>
          <th>{TEXTS.folder}</th>
          <th>{TEXTS.size}</th>
          <th>{TEXTS.added}</th>
          <th>{TEXTS.status}</th>
          <th />
        </tr>
      </thead>
      <tbody>
        {docs.map((d) => (
          <tr key={d.id} {...contextMenuProps(menuItems(d, actions, waiting.has(d.id)), d.title)}>
            <td>
              <Title d={d} a={actions} />
              {d.file_name !== d.title && <span className="vek-doc-muted"> {d.file_name}</span>}
            </td>
            <td>{d.folder || TEXTS.noFolder}</td>
            <td>{sizeText(d.size_bytes)}</td>
            <td>{relativeTimeText(d.created_at)}</td>
            <td>
              <Status d={d} waiting={waiting.has(d.id)} />
            </td>
            <td>
              <Actions d={d} a={actions} waiting={waiting.has(d.id)} />
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
