// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, removeFakeIpc } from "../../platform/fake-ipc";
import { readCachedApiData, writeCachedApiData } from "../../api";
import { freshPage } from "../../api/test-support";
import { useNoteAnswer } from "../../shared/page-answers";
import { useRouteParams } from "../../shared/router-hooks";
import { installWebSession } from "../../start/install-web-session";
import { buildRouteTable } from "../routes";
import "./test-support";
import { CrashBoundary, PageLoader, type PageModule } from "./page-loader";

afterEach(() => {
  removeFakeIpc();
});

function Person() {
  return <p>{`person ${useRouteParams().employeeId}`}</p>;
}

function Directory() {
  return <p>directory</p>;
}

let fail = true;
let mounts = 0;
function Fragile() {
  mounts++;
  if (fail) throw new Error("Cannot read the ledger");
  return <p>ledger</p>;
}

const loads: Record<string, number> = {};
function page(name: string, Page: () => React.ReactNode): () => Promise<PageModule> {
  return async () => {
    loads[name] = (loads[name] ?? 0) + 1;
    return { default: Page };
  };
}

let importFails = true;
const table = buildRouteTable<PageModule>({
  "/w/src/app/light/stock/page.tsx": async () => {
    loads.stock = (loads.stock ?? 0) + 1;
    if (importFails) throw new Error("Failed to fetch dynamically imported module");
    return { default: () => <p>stock</p> };
  },
  "/w/src/app/light/people/[employeeId]/page.tsx": page("person", Person),
  "/w/src/app/light/people/directory/page.tsx": page("directory", Directory),
  "/w/src/app/light/(books)/ledger/page.tsx": page("ledger", Fragile),
  "/w/src/app/light/sell/display/page.tsx": page("display", Directory),
});

describe("page loader", () => {
  it("prefers the page without brackets, passes parameters, and loads each module once", async () => {
    const { rerender } = render(<PageLoader path="/light/people/directory" table={table} />);
    expect(screen.getByText("Opening…")).toBeTruthy();
    expect(await screen.findByText("directory")).toBeTruthy();
    rerender(<PageLoader path="/light/people/e%2042" table={table} />);
    expect(await screen.findByText("person e 42")).toBeTruthy();
    rerender(<PageLoader path="/light/people/e7" table={table} />);
    expect(await screen.findByText("person e7")).toBeTruthy();
    rerender(<PageLoader path="/light/people/directory" table={table} />);
    expect(screen.getByText("directory")).toBeTruthy();
    expect(loads).toMatchObject({ person: 1, directory: 1 });
  });

  it.each(["/light/nowhere", "/light/sell/display"])("%s is not on the desktop and opens on the web", async (path) => {
    const fake = installFakeIpc({ answers: { "shell:open": null } });
    installWebSession("http://127.0.0.1:9/v1", null);
    render(<PageLoader path={path} table={table} />);
    expect(screen.getByRole("heading", { name: "Not on the desktop yet" })).toBeTruthy();
    expect(screen.getByText("This page lives on the web for now.")).toBeTruthy();
    expect(screen.getByText(path)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Open in the browser" }));
    expect(fake.callsOf("shell:open")).toEqual([{ path: `http://127.0.0.1:9${path}` }]);
  });

  it("a page that throws shows the crash page until it renders again", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    render(<PageLoader path="/light/ledger" table={table} />);
    expect(await screen.findByRole("heading", { name: "This page hit a problem" })).toBeTruthy();
    expect(screen.getByText("Cannot read the ledger")).toBeTruthy();
    expect(logged.mock.calls.some((c) => c[0] === "page crashed:" && c[1] === "/light/ledger")).toBe(true);
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(screen.getByText("ledger")).toBeTruthy();
    const before = mounts;
    act(() => {
      window.dispatchEvent(new Event("vek:refresh"));
    });
    expect(mounts).toBeGreaterThan(before);
    logged.mockRestore();
  });

  it("a page module that failed to load is loaded again, and its crash page stays behind", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const { rerender } = render(<PageLoader path="/light/stock" table={table} />);
    expect(await screen.findByText("Failed to fetch dynamically imported module")).toBeTruthy();
    rerender(<PageLoader path="/light/people/directory" table={table} />);
    expect(await screen.findByText("directory")).toBeTruthy();
    expect(screen.queryByRole("heading", { name: "This page hit a problem" })).toBeNull();
    rerender(<PageLoader path="/light/stock" table={table} />);
    expect(await screen.findByRole("heading", { name: "This page hit a problem" })).toBeTruthy();
    importFails = false;
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(await screen.findByText("stock")).toBeTruthy();
    expect(loads.stock).toBe(3);
    logged.mockRestore();
  });

  it("a page that crashes drops the kept copies of the answers it was handed; Try again asks afresh", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    freshPage();
    writeCachedApiData("tok", "/things", { thing: "no list" });
    writeCachedApiData("tok", "/other", { kept: true });
    let crash = true;
    function Reader() {
      const copy = readCachedApiData("tok", "/things");
      useNoteAnswer("tok", "/things", copy !== null);
      if (crash && copy !== null) throw new Error("Cannot read the list");
      return <p>{copy === null ? "nothing kept" : "drawn"}</p>;
    }
    render(
      <CrashBoundary path="/light/things">
        <Reader />
      </CrashBoundary>,
    );
    expect(screen.getByRole("heading", { name: "This page hit a problem" })).toBeTruthy();
    expect(readCachedApiData("tok", "/things")).toBeNull();
    expect(readCachedApiData("tok", "/other")).toEqual({ kept: true });
    crash = false;
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(screen.getByText("nothing kept")).toBeTruthy();
    logged.mockRestore();
  });
});
