// React bindings of the router.
import { createContext, createElement, useContext, useMemo, useSyncExternalStore, type ReactNode } from "react";
import { navigate, refreshPages, subscribeRoute, type NavigateOptions } from "./router";

function pathname(): string {
  return window.location.pathname;
}

function search(): string {
  return window.location.search;
}

export function useCurrentPath(): string {
  return useSyncExternalStore(subscribeRoute, pathname, () => "/");
}

export function useQueryParams(): URLSearchParams {
  const query = useSyncExternalStore(subscribeRoute, search, () => "");
  return useMemo(() => new URLSearchParams(query), [query]);
}

// True on the business pages, which draw their own page chrome.
export function usePageChrome(): boolean {
  return useCurrentPath().startsWith("/light/");
}

export interface PageRouter {
  push(path: string, options?: Omit<NavigateOptions, "replace">): void;
  replace(path: string, options?: Omit<NavigateOptions, "replace">): void;
  back(): void;
  forward(): void;
  refresh(): void;
  prefetch(path: string): void;
}

const pageRouter: PageRouter = {
  push: (path, options) => navigate(path, { ...options, replace: false }),
  replace: (path, options) => navigate(path, { ...options, replace: true }),
  back: () => window.history.back(),
  forward: () => window.history.forward(),
  refresh: refreshPages,
  // Pages are loaded when first shown; nothing to fetch ahead.
  prefetch: () => {},
};

export function usePageRouter(): PageRouter {
  return pageRouter;
}

export type RouteParams = Record<string, string>;

const RouteParamsContext = createContext<RouteParams>({});

// Set by the page loader around the page its route table matched.
export function RouteParamsProvider({ params, children }: { params: RouteParams; children?: ReactNode }) {
  return createElement(RouteParamsContext.Provider, { value: params }, children);
}

export function useRouteParams(): RouteParams {
  return useContext(RouteParamsContext);
}
