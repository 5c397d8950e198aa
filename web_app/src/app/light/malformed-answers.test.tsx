// @vitest-environment jsdom
// Every page over a server whose every answer has the wrong shape, or rows
// missing every field: the page draws its own content (empty lists, "—"),
// never the crash page.
import { act, render, screen } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { accountSource, setWebToken, writeCachedApiData } from "@ui/api";
import { freshPage, ME } from "@ui/api/test-support";
import { provideAccountSource } from "@ui/shared/auth-session";
import { PageLoader, type PageModule } from "@ui/desktop-shell/components/page-loader";
import { buildRouteTable } from "@ui/desktop-shell/routes";

// Every page file below this folder, keyed as the workspace keys them.
const FILES = import.meta.glob<PageModule>(["./page.tsx", "./**/page.tsx"]);
const TABLE = buildRouteTable<PageModule>(Object.fromEntries(Object.entries(FILES).map(([file, load]) => [`/web_app/src/app/light/${file.slice(2)}`, load])));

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

it("the route list holds every page file", () => {
  expect(TABLE).toHaveLength(Object.keys(FILES).length);
  expect(TABLE.map((r) => r.path)).toEqual(expect.arrayContaining(["/light", "/light/bills/[id]", "/light/people/recruitment/roles/[id]"]));
});

describe.each(SHAPES)("every answer is %s", (_name, shape) => {
  it.each(TABLE.map((r) => r.path))("%s draws its content", async (route) => {
    const page = freshPage();
    page.server.handler = (req) => (req.path === "/auth/me" ? { status: 200, json: ME } : { status: 200, json: shape });
    setWebToken("tok");
    writeCachedApiData("tok", "/auth/me", ME);
    provideAccountSource(accountSource);
    const path = addressOf(route);
    window.history.replaceState(null, "", path);
    await TABLE.find((r) => r.path === route)!.load();
    render(<PageLoader path={path} table={TABLE} />);
    await settle();
    expect(screen.queryByText("Opening…")).toBeNull();
    const crash = document.querySelector(".vek-crash-message");
    expect(crash?.textContent ?? null).toBeNull();
    // the page drew something of its own (a heading, an empty line, a notice),
    // unless it is an old address that moved on
    if (window.location.pathname === path) expect(document.body.textContent?.trim()).not.toBe("");
  });
});
