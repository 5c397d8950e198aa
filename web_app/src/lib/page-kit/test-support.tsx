// renderPage(): a business page over the scripted server, with every module
// loaded afresh so no state of one test (kept copies, the queue, module
// variables of the page) reaches the next.
import { act, render, type RenderResult } from "@testing-library/react";
import type { ComponentType } from "react";
import { vi } from "vitest";
import type { Page, Reply, SeenRequest } from "@ui/api/test-support";

export interface PageUnderTest {
  page: Page;
  view: RenderResult;
  // lets answers, effects and follow-up requests run
  settle(): Promise<void>;
  // the requests seen for `path` (query included)
  asked(path: string | RegExp): SeenRequest[];
}

export interface RenderPageOptions {
  path: string;
  serve: (req: SeenRequest) => Reply | Promise<Reply> | undefined;
  role?: string;
  business?: string;
  modules?: string[];
  // the active business's parts in use ("What you use")
  businessModules?: string[];
}

export async function renderPage(load: () => Promise<{ default: ComponentType }>, options: RenderPageOptions): Promise<PageUnderTest> {
  vi.resetModules();
  const support = await import("@ui/api/test-support");
  const api = await import("@ui/api");
  const auth = await import("@ui/shared/auth-session");
  const page = support.freshPage();
  const business = options.business ?? "b1";
  const me = {
    ...support.ME,
    active_business: {
      ...support.ME.active_business,
      id: business,
      membership_role: options.role ?? "owner",
      ...(options.businessModules ? { modules: options.businessModules } : {}),
    },
    ...(options.modules ? { employee_access: { granted_modules: options.modules } } : {}),
  };
  page.server.handler = (req) => {
    if (req.path === "/auth/me") return { status: 200, json: me };
    return options.serve(req) ?? { status: 404, json: { detail: "Not found" } };
  };
  api.setWebToken("tok");
  api.writeCachedApiData("tok", "/auth/me", me);
  auth.provideAccountSource(api.accountSource);
  window.history.replaceState(null, "", options.path);
  const { default: Page } = await load();
  const view = render(<Page />);
  const settle = async () => {
    for (let i = 0; i < 4; i++) await act(async () => void (await new Promise((r) => setTimeout(r, 0))));
  };
  await settle();
  const asked = (path: string | RegExp) => page.server.seen.filter((r) => (typeof path === "string" ? r.path === path : path.test(r.path)));
  return { page, view, settle, asked };
}
