// Swapping a provisional identifier for the server's, and discarding a record
// that was made offline and never sent.

import { dropOfflinePhoto, mutateCachedApiByPrefix } from "./cache";
import { fireWindowEvent, isRecord } from "./env";
import { mirrorIdRemapped } from "./mirror";
import { isProductPhotoPath, pathWithoutQuery } from "./paths";
import { readOfflineSyncQueue, writeOfflineSyncQueue } from "./queue";
import { isProvisionalId, listItems, withItems, type Rec } from "./records";

function replaceDeep(v: unknown, oldId: string, newId: string): unknown {
  if (typeof v === "string") return v.includes(oldId) ? v.split(oldId).join(newId) : v;
  if (Array.isArray(v)) return v.map((x) => replaceDeep(x, oldId, newId));
  if (isRecord(v)) {
    const out: Rec = {};
    for (const [k, x] of Object.entries(v)) out[k] = replaceDeep(x, oldId, newId);
    return out;
  }
  return v;
}

export function remapProvisionalId(token: string | null, oldId: string, newId: string, entity: unknown): void {
  if (!oldId || !newId || oldId === newId) return;
  const queue = readOfflineSyncQueue();
  let changed = false;
  const next = queue.map((item) => {
    const path = item.path.includes(oldId) ? item.path.split(oldId).join(newId) : item.path;
    const body = JSON.stringify(item.body ?? null).includes(oldId) ? replaceDeep(item.body, oldId, newId) : item.body;
    if (path === item.path && body === item.body) return item;
    changed = true;
    return { ...item, path, body };
  });
  if (changed) writeOfflineSyncQueue(next);

  const photoPending = next.some(
    (i) => i.status === "pending" && i.method === "POST" && isProductPhotoPath(i.path) && pathWithoutQuery(i.path).split("/")[2] === newId,
  );
  mutateCachedApiByPrefix(token, "/", (_path, data) => {
    const items = listItems(data);
    if (!items) return undefined;
    const at = items.findIndex((x) => isRecord(x) && x.id === oldId);
    if (at < 0) return undefined;
    const cached = items[at]!;
    let replacement: Rec = isRecord(entity) ? { ...entity } : { ...cached, id: newId };
    if (Array.isArray(data) && photoPending && isRecord(entity) && cached.image_thumb_url) {
      replacement = { ...replacement, image_thumb_url: cached.image_thumb_url, image_url: cached.image_url };
    }
    const out = items.slice();
    out[at] = replacement;
    return withItems(data, out);
  });
  mirrorIdRemapped(oldId, newId, isRecord(entity) ? entity : null);
  fireWindowEvent("vek:workspace-changed");
}

// Removes every queued write of a record made offline and never sent.
export function discardProvisionalRecord(id: string): boolean {
  if (!isProvisionalId(id)) return false;
  const queue = readOfflineSyncQueue();
  if (!queue.some((i) => i.provisionalId === id && i.status === "pending")) return false;
  const gone = queue.filter((i) => i.provisionalId === id || i.path.includes(`/${id}`));
  for (const i of gone) if (i.blobKey) dropOfflinePhoto(i.id);
  writeOfflineSyncQueue(queue.filter((i) => !gone.includes(i)));
  return true;
}
