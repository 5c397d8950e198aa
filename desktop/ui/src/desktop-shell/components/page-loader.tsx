// The business pages: the route table built from the page modules, loading a
// page once, the page for paths not on the desktop, and the crash page.
import { Component, useEffect, useState, type ComponentType, type ErrorInfo, type ReactNode } from "react";
import { PageAnswersContext, pageAnswers } from "../../shared/page-answers";
import { RouteParamsProvider } from "../../shared/router-hooks";
import { openUrl } from "../../platform/shell";
import { siteOrigin } from "../../start/web-session";
import { SHELL_TEXTS } from "../frame-texts";
import { buildRouteTable, matchRoute, type RouteEntry } from "../routes";
import { closedToEmployee, NotForEmployee } from "./employee-gate";

export interface PageModule {
  default: ComponentType;
}

// Business pages shared with the browser edition, and pages of the desktop's
// own under src/app. Either folder may be empty.
const PAGE_MODULES = import.meta.glob<PageModule>([
  "../../../../../web_app/src/app/light/**/page.tsx",
  "../../app/**/page.tsx",
]);

const TABLE: RouteEntry<PageModule>[] = buildRouteTable(PAGE_MODULES);

// Every route of the table, bracketed segments as written ("/light/bills/[id]").
export function pageRoutes(): string[] {
  return TABLE.map((r) => r.path);
}

// Opens the web site at a path in the browser; the window stays.
export function openOnWeb(path: string): void {
  void openUrl(siteOrigin() + path).catch(() => {});
}

export function NotOnDesktop({ path }: { path: string }) {
  return (
    <section className="vek-not-here">
      <h1>{SHELL_TEXTS.notOnDesktop}</h1>
      <p>{SHELL_TEXTS.livesOnWeb}</p>
      <code className="vek-mono">{path}</code>
      <button type="button" className="vek-button" onClick={() => openOnWeb(path)}>
        {SHELL_TEXTS.openInBrowser}
      </button>
    </section>
  );
}

interface CrashProps {
  path: string;
  children?: ReactNode;
}

// Keeps a page's rendering fault inside the main area; the frame carries on.
// The answers the page was drawing are not kept: the same copy would crash
// "Try again" and every visit offline.
export class CrashBoundary extends Component<CrashProps, { error: Error | null }> {
  override state: { error: Error | null } = { error: null };
  private readonly answers = pageAnswers();

  static getDerivedStateFromError(error: unknown) {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  override componentDidCatch(error: Error, _info: ErrorInfo) {
    console.error(SHELL_TEXTS.crashLog, this.props.path, error);
    this.answers.forget();
  }

  override render() {
    const { error } = this.state;
    if (!error) return <PageAnswersContext.Provider value={this.answers}>{this.props.children}</PageAnswersContext.Provider>;
    return (
      <section className="vek-crash">
        <h1>{SHELL_TEXTS.crashed}</h1>
        <pre className="vek-crash-message">{error.message}</pre>
        <div className="vek-row">
          <button type="button" className="vek-button" onClick={() => this.setState({ error: null })}>
            {SHELL_TEXTS.tryAgain}
          </button>
          <button type="button" className="vek-button" onClick={() => openOnWeb(this.props.path)}>
            {SHELL_TEXTS.openInBrowser}
          </button>
        </div>
      </section>
    );
  }
}

// Each page module is loaded once and kept for the rest of the run; a failed
// load is forgotten so that "Try again" or the next visit loads it afresh.
const loaded = new Map<string, ComponentType>();
const loading = new Map<string, Promise<ComponentType>>();

function loadPage(route: RouteEntry<PageModule>): Promise<ComponentType> {
  let p = loading.get(route.path);
  if (!p) {
    p = route.load().then(
      (m) => {
        loaded.set(route.path, m.default);
        return m.default;
      },
      (e: unknown) => {
        loading.delete(route.path);
        throw e;
      },
    );
    loading.set(route.path, p);
  }
  return p;
}

function Opening() {
  return (
    <div className="vek-opening" role="status">
      <span className="vek-spinner" aria-hidden="true" />
      {SHELL_TEXTS.opening}
    </div>
  );
}

// The module table keeps one component per page, so the one drawn here keeps
// its identity from render to render.
function PageSlot({ Page }: { Page: ComponentType }) {
  return <Page />;
}

function LoadedPage({ route, params, path }: { route: RouteEntry<PageModule>; params: Record<string, string>; path: string }) {
  const [page, setPage] = useState<{ path: string; Page: ComponentType } | null>(() => {
    const Page = loaded.get(route.path);
    return Page ? { path: route.path, Page } : null;
  });
  const [failure, setFailure] = useState<Error | null>(null);
  // A fresh page state on every "vek:refresh".
  const [round, setRound] = useState(0);

  useEffect(() => {
    const again = () => setRound((r) => r + 1);
    window.addEventListener("vek:refresh", again);
    return () => window.removeEventListener("vek:refresh", again);
  }, []);

  // Another route starts without the last one's failure.
  const [failureFor, setFailureFor] = useState(route);
  if (failureFor !== route) {
    setFailureFor(route);
    setFailure(null);
  }

  useEffect(() => {
    let current = true;
    loadPage(route).then(
      (Page) => current && setPage({ path: route.path, Page }),
      (e: unknown) => current && setFailure(e instanceof Error ? e : new Error(String(e))),
    );
    return () => {
      current = false;
    };
  }, [route]);

  if (failure && failureFor === route) throw failure;
  // A module loaded before shows at once.
  const Page = loaded.get(route.path) ?? (page?.path === route.path ? page.Page : null);
  if (!Page) return <Opening />;
  return (
    <RouteParamsProvider params={params}>
      <CrashBoundary key={`${path}#${round}`} path={path}>
        <PageSlot Page={Page} />
      </CrashBoundary>
    </RouteParamsProvider>
  );
}

// The business page at `path`, or the page for paths not on the desktop.
export function PageLoader({ path, table = TABLE }: { path: string; table?: readonly RouteEntry<PageModule>[] }) {
  // The desktop has no page of its own for the browser edition's customer display.
  const match = path === "/light/sell/display" ? null : matchRoute(table, path);
  if (!match) return <NotOnDesktop path={path} />;
  const home = closedToEmployee(path);
  if (home) return <NotForEmployee home={home} />;
  // Keyed by path: a crash page stays with the page that crashed.
  return (
    <CrashBoundary key={path} path={path}>
      <LoadedPage route={match.route} params={match.params} path={path} />
    </CrashBoundary>
  );
}
