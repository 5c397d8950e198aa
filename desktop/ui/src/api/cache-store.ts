// The persistent layers under the offline cache's memory copy: the indexed
// database shared by the windows, and the broadcast channel that keeps the
// windows' memory copies equal. Both are interfaces so tests can put in
// in-memory stand-ins where the platform has neither.

export interface CacheEntry {
  path: string;
  updatedAt: string;
  data: unknown;
}

export interface CacheStore {
  // Every stored record; a failure rejects and leaves the cache in memory only.
  loadAll(): Promise<Array<[string, CacheEntry]>>;
  put(key: string, entry: CacheEntry): Promise<void>;
  remove(key: string): Promise<void>;
}

export interface CacheMessage {
  key: string;
  entry: CacheEntry | null;
}

export interface CacheChannel {
  post(msg: CacheMessage): void;
  // `fn` hears the messages other windows post.
  listen(fn: (msg: CacheMessage) => void): void;
}

const DB_NAME = "vek-offline";
const STORE = "api";

export function indexedDbCacheStore(): CacheStore | null {
  if (typeof indexedDB === "undefined") return null;
  let opened: Promise<IDBDatabase> | null = null;
  const open = (): Promise<IDBDatabase> => {
    opened ??= new Promise<IDBDatabase>((resolve, reject) => {
      const req = indexedDB.open(DB_NAME, 1);
      req.onupgradeneeded = () => {
        if (!req.result.objectStoreNames.contains(STORE)) req.result.createObjectStore(STORE);
      };
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error ?? new Error("indexed database unavailable"));
      req.onblocked = () => reject(new Error("indexed database blocked"));
    });
    return opened;
  };
  const run = async (mode: IDBTransactionMode, work: (s: IDBObjectStore) => void): Promise<void> => {
    const db = await open();
    await new Promise<void>((resolve, reject) => {
      const tx = db.transaction(STORE, mode);
      work(tx.objectStore(STORE));
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  };
  return {
    async loadAll() {
      const out: Array<[string, CacheEntry]> = [];
      await run("readonly", (s) => {
        const cur = s.openCursor();
        cur.onsuccess = () => {
          const c = cur.result;
          if (!c) return;
          out.push([String(c.key), c.value as CacheEntry]);
          c.continue();
        };
      });
      return out;
    },
    put: (key, entry) => run("readwrite", (s) => void s.put(entry, key)),
    remove: (key) => run("readwrite", (s) => void s.delete(key)),
  };
}

export function broadcastCacheChannel(): CacheChannel | null {
  if (typeof BroadcastChannel === "undefined" || typeof window === "undefined") return null;
  const ch = new BroadcastChannel("vek-offline-db");
  return {
    post: (msg) => ch.postMessage(msg),
    listen: (fn) => {
      ch.onmessage = (e: MessageEvent) => fn(e.data as CacheMessage);
    },
  };
}

// In-memory stand-in for the indexed database.
export function memoryCacheStore(): CacheStore & { records: Map<string, CacheEntry> } {
  const records = new Map<string, CacheEntry>();
  return {
    records,
    loadAll: async () => [...records.entries()],
    put: async (key, entry) => void records.set(key, entry),
    remove: async (key) => void records.delete(key),
  };
}
