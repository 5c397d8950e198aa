// @vitest-environment jsdom
// An answer a page cannot read is not kept on this device: neither one the
// page's shape check refuses nor one the page crashed drawing.
import { fireEvent, render, screen } from "@testing-library/react";
import { Component, type ReactNode } from "react";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { readCachedApiData, writeCachedApiData } from "@ui/api";
import { freshPage, signIn, type Page } from "@ui/api/test-support";
import { PageAnswersContext, pageAnswers } from "@ui/shared/page-answers";
import { settle } from "@ui/shared/test-support";
import { LOAD_FALLBACK, usePageData } from "./page-data";

interface Things {
  things: string[];
}
const isThings = (a: unknown) => typeof a === "object" && a !== null && Array.isArray((a as { things?: unknown }).things);

// Reads `things` without a guard: an answer without it crashes the page.
function Trusting() {
  const d = usePageData<Things>("/things", "tok");
  return <p>{d.data ? d.data.things.join(", ") : "nothing kept"}</p>;
}

function Checking() {
  const d = usePageData<Things>("/things", "tok", { accept: isThings });
  return <p>{d.error ?? (d.data ? d.data.things.join(", ") : "nothing kept")}</p>;
}

// What the workspace's crash boundary does (its own test covers it): hands the
// page a record of its answers and drops them when the page crashes.
class CrashBoundary extends Component<{ path: string; children: ReactNode }, { crashed: boolean }> {
  override state = { crashed: false };
  private readonly answers = pageAnswers();
  static getDerivedStateFromError() {
    return { crashed: true };
  }
  override componentDidCatch() {
    this.answers.forget();
  }
  override render() {
    if (!this.state.crashed) return <PageAnswersContext.Provider value={this.answers}>{this.props.children}</PageAnswersContext.Provider>;
    return (
      <section>
        <h1>This page hit a problem</h1>
        <button type="button" onClick={() => this.setState({ crashed: false })}>
          Try again
        </button>
      </section>
    );
  }
}

let page: Page;
let answer: unknown;
let quiet: ReturnType<typeof vi.spyOn>;
beforeAll(() => (quiet = vi.spyOn(console, "error").mockImplementation(() => {})));
afterAll(() => quiet.mockRestore());
beforeEach(() => {
  page = freshPage();
  signIn("tok");
  page.server.handler = () => ({ status: 200, json: answer });
});

const crashed = () => screen.queryByRole("heading", { name: "This page hit a problem" });

describe("answers a page could not read", () => {
  it("a page that crashes on the answer drops its kept copy, so Try again offline draws the page", async () => {
    answer = { thing: "no list here" };
    render(
      <CrashBoundary path="/light/things">
        <Trusting />
      </CrashBoundary>,
    );
    await settle();
    expect(crashed()).toBeTruthy();
    expect(readCachedApiData("tok", "/things")).toBeNull();
    page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await settle();
    expect(crashed()).toBeNull();
    expect(screen.getByText("nothing kept")).toBeTruthy();
  });

  it("a kept copy that crashes the first frame is dropped too", async () => {
    writeCachedApiData("tok", "/things", "a text");
    page.online.value = false;
    render(
      <CrashBoundary path="/light/things">
        <Trusting />
      </CrashBoundary>,
    );
    await settle();
    expect(crashed()).toBeTruthy();
    expect(readCachedApiData("tok", "/things")).toBeNull();
  });

  it.each([
    ["an object without the list", {}],
    ["a list", []],
    ["a text", "a text"],
    ["a number", 7],
  ])("an answer the shape check refuses (%s) is a failed load and is not kept; the last good answer stays", async (_name, bad) => {
    answer = { things: ["soap"] };
    render(<Checking />);
    await settle();
    expect(screen.getByText("soap")).toBeTruthy();
    answer = bad;
    window.dispatchEvent(new Event("vek:workspace-changed"));
    await settle();
    expect(screen.getByText(LOAD_FALLBACK)).toBeTruthy();
    expect(readCachedApiData("tok", "/things")).toBeNull();
  });

  it("a kept copy the shape check refuses is not handed to the page", async () => {
    writeCachedApiData("tok", "/things", { other: 1 });
    page.online.value = false;
    render(<Checking />);
    await settle();
    expect(screen.queryByText("soap")).toBeNull();
    expect(crashed()).toBeNull();
  });
});
