// @vitest-environment jsdom
// Every page over a server whose every answer has the wrong shape, or rows
// missing every field: the page draws its own content (empty lists, "—"),
// never the crash page.
import { act, render, screen, waitFor } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { accountSource, setWebToken, writeCachedApiData } from "../../api";
import { freshPage, ME } from "../../api/test-support";
import { provideAccountSource } from "../../shared/auth-session";
import { PageLoader, pageRoutes } from "./page-loader";

// The business pages of the loader's table (the browser edition's pages, "/light/…").
const ROUTES = pageRoutes().filter((r) => r === "/light" || r.startsWith("/light/"));

const SHAPES: Array<[string, unknown]> = [
  ["{}", {}],
  ["[]", []],
  ["a string", "unexpected"],
  ["a number", 7],
  ["a list of one empty row", [{}]],
  ["items of one empty row", { items: [{}] }],
];

// A concrete address for each route: bracketed segments get a made-up id.
function addressOf(route: string): string {
  return route.replace(/\[[^\]]+\]/g, "x1");
}

let quiet: ReturnType<typeof vi.spyOn>;
beforeAll(() => {
  // the crash page logs through console.error; the assertion is what shows
  quiet = vi.spyOn(console, "error").mockImplementation(() => {});
});
afterAll(() => quiet.mockRestore());

async function settle(): Promise<void> {
  for (let i = 0; i < 6; i++) await act(async () => void (await new Promise((r) => setTimeout(r, 0))));
}

it("the route list holds the business pages", () => {
  expect(ROUTES.length).toBeGreaterThan(80);
  expect(ROUTES).toEqual(expect.arrayContaining(["/light", "/light/bills/[id]", "/light/people/recruitment/roles/[id]"]));
});

describe.each(SHAPES)("every answer is %s", (_name, shape) => {
  it.each(ROUTES)("%s draws its content", async (route) => {
    const page = freshPage();
    page.server.handler = (req) => (req.path === "/auth/me" ? { status: 200, json: ME } : { status: 200, json: shape });
    setWebToken("tok");
    writeCachedApiData("tok", "/auth/me", ME);
    provideAccountSource(accountSource);
    const path = addressOf(route);
    window.history.replaceState(null, "", path);
    render(<PageLoader path={path} />);
    // the page module loads once, on the first route's visit
    await waitFor(() => expect(screen.queryByText("Opening…")).toBeNull(), { timeout: 15_000 });
    await settle();
    const crash = document.querySelector(".vek-crash-message");
    expect(crash?.textContent ?? null).toBeNull();
    // the page drew something of its own (a heading, an empty line, a notice),
    // unless it is an old address that moved on
    if (window.location.pathname === path) expect(document.body.textContent?.trim()).not.toBe("");
  });
});
