// One server resource for a page: the kept copy first, then the answer, kept
// fresh on reload, workspace changes, an interval and cache writes.
import { useCallback, useEffect, useState } from "react";
import { ApiRequestError, apiRequest, readCachedApiData, removeCachedApiData, subscribeToCachedApiData, subscribeToWorkspaceChanges } from "@ui/api";
import { useNoteAnswer } from "@ui/shared/page-answers";
import { errorText } from "@web/lib/page-kit/write";
import { useLatest } from "@ui/shared/use-latest";

export const LOAD_FALLBACK = "Unable to load this data right now.";

export interface PageData<T> {
  data: T | null;
  // true from mount until the first answer (or failure) of this key
  isLoading: boolean;
  // the server (not the kept copy) answered during this visit
  answered: boolean;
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
  // what else the answer depends on (the business), so a switch never shows
  // the other business's copy
  scope?: string | null;
  // whether an answer has the shape the page reads; one that has not counts
  // as a failed load and is not kept as the offline copy
  accept?: (answer: unknown) => boolean;
}

interface Status {
  key: string | null;
  loading: boolean;
  answered: boolean;
  error: string | null;
  auth: boolean;
}

const acceptAny = () => true;

export function usePageData<T>(path: string | null, token: string | null, options: PageDataOptions = {}): PageData<T> {
  const { refreshIntervalMs = 0, scope = null, accept = acceptAny } = options;
  const readable = useLatest(accept);
  const key = path && token ? `${token}:${scope ?? ""}:${path}` : null;
  const [counter, setCounter] = useState(0);
  const [held, setHeld] = useState<Held<T> | null>(null);
  const [status, setStatus] = useState<Status>({ key, loading: key !== null, answered: false, error: null, auth: false });
  const latest = useLatest({ key, counter });

  const reload = useCallback(() => setCounter((c) => c + 1), []);

  // A new key or a reload marks the answer as coming (set while rendering, before the request goes).
  const [asking, setAsking] = useState({ key, counter });
  if (asking.key !== key || asking.counter !== counter) {
    setAsking({ key, counter });
    if (key) setStatus((s) => (s.key === key ? { ...s, loading: true } : { key, loading: true, answered: false, error: null, auth: false }));
  }

  useEffect(() => {
    if (!path || !token || !key) return;
    let live = true;
    const asked = { key, counter };
    const current = () => live && latest.current.key === asked.key && latest.current.counter === asked.counter;
    apiRequest<T>(path, { token }).then(
      (answer) => {
        if (!current()) return;
        if (!readable.current(answer)) {
          removeCachedApiData(token, path);
          setHeld((h) => (h && h.key === key ? h : null));
          setStatus((s) => ({ key, loading: false, answered: s.key === key && s.answered, error: LOAD_FALLBACK, auth: false }));
          return;
        }
        setHeld({ key, data: answer });
        setStatus({ key, loading: false, answered: true, error: null, auth: false });
      },
      (e: unknown) => {
        if (!current()) return;
        const statusCode = e instanceof ApiRequestError ? e.status : 0;
        const text = errorText(e, LOAD_FALLBACK);
        setHeld((h) => (h && h.key === key ? h : null));
        setStatus((s) => ({ key, loading: false, answered: s.key === key && s.answered, error: text, auth: statusCode === 401 || statusCode === 403 }));
      },
    );
    return () => {
      live = false;
    };
  }, [path, token, key, counter, latest, readable]);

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
      if (copy === null || copy === undefined || !readable.current(copy)) return;
      setHeld({ key, data: copy as T });
      setStatus((s) => (s.key === key ? { ...s, error: null, auth: false } : s));
    });
  }, [path, token, key, readable]);

  let data: T | null = null;
  if (key) {
    if (held && held.key === key) data = held.data;
    else {
      const copy = readCachedApiData(token, path as string);
      data = copy === null || copy === undefined || !accept(copy) ? null : (copy as T);
    }
  }
  useNoteAnswer(token, path, data !== null);
  // A key not yet asked for (first render, or just changed) is loading.
  const mine = key !== null && status.key === key;
  return {
    data,
    isLoading: key === null ? false : mine ? status.loading : true,
    answered: mine && status.answered,
    error: mine ? status.error : null,
    isAuthError: mine && status.auth,
    reload,
  };
}
