// One server resource for a page: the kept copy first, then the answer, kept
// fresh on reload, workspace changes, an interval and cache writes.
import { useCallback, useEffect, useRef, useState } from "react";
import { ApiRequestError, apiRequest, readCachedApiData, subscribeToCachedApiData, subscribeToWorkspaceChanges } from "@ui/api";

export const LOAD_FALLBACK = "Unable to load this data right now.";

export interface PageData<T> {
  data: T | null;
  isLoading: boolean;
  error: string | null;
  isAuthError: boolean;
  reload: () => void;
}

interface Held<T> {
  key: string;
  data: T | null;
}

export interface PageDataOptions {
  refreshIntervalMs?: number;
}

export function usePageData<T>(path: string | null, token: string | null, options: PageDataOptions = {}): PageData<T> {
  const { refreshIntervalMs = 0 } = options;
  const key = path && token ? `${token}:${path}` : null;
  const [counter, setCounter] = useState(0);
  const [held, setHeld] = useState<Held<T> | null>(null);
  const [status, setStatus] = useState<{ loading: boolean; error: string | null; auth: boolean }>({
    loading: false,
    error: null,
    auth: false,
  });
  const latest = useRef({ key, counter });
  latest.current = { key, counter };

  const reload = useCallback(() => setCounter((c) => c + 1), []);

  useEffect(() => {
    if (!path || !token || !key) return;
    let live = true;
    const asked = { key, counter };
    const current = () => live && latest.current.key === asked.key && latest.current.counter === asked.counter;
    setStatus((s) => ({ ...s, loading: true }));
    apiRequest<T>(path, { token }).then(
      (answer) => {
        if (!current()) return;
        setHeld({ key, data: answer });
        setStatus({ loading: false, error: null, auth: false });
      },
      (e: unknown) => {
        if (!current()) return;
        const statusCode = e instanceof ApiRequestError ? e.status : 0;
        const text = e instanceof Error && e.message ? e.message : LOAD_FALLBACK;
        setHeld((h) => (h && h.key === key ? h : null));
        setStatus({ loading: false, error: text, auth: statusCode === 401 || statusCode === 403 });
      },
    );
    return () => {
      live = false;
    };
  }, [path, token, key, counter]);

  useEffect(() => subscribeToWorkspaceChanges(reload), [reload]);

  useEffect(() => {
    if (!refreshIntervalMs || refreshIntervalMs <= 0) return;
    const t = setInterval(() => {
      if (document.visibilityState !== "hidden") reload();
    }, refreshIntervalMs);
    return () => clearInterval(t);
  }, [refreshIntervalMs, reload]);

  // A write to the kept copy shows without a request.
  useEffect(() => {
    if (!path || !token || !key) return;
    return subscribeToCachedApiData(path, () => {
      const copy = readCachedApiData(token, path);
      if (copy === null || copy === undefined) return;
      setHeld({ key, data: copy as T });
      setStatus((s) => ({ ...s, error: null, auth: false }));
    });
  }, [path, token, key]);

  let data: T | null = null;
  if (key) {
    if (held && held.key === key) data = held.data;
    else {
      const copy = readCachedApiData(token, path as string);
      data = copy === null || copy === undefined ? null : (copy as T);
    }
  }
  return { data, isLoading: key ? status.loading : false, error: key ? status.error : null, isAuthError: key ? status.auth : false, reload };
}
