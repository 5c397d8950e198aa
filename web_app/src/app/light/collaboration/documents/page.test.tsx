// @vitest-environment jsdom
// The documents tab over answers that lack their lists or fields: it draws
// its list (or its empty line), never the crash page.
import { screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

// The first test loads the page's modules; a loaded machine takes a while.
vi.setConfig({ testTimeout: 20_000 });

const open = (documents: unknown) =>
  renderPage(() => import("./page"), {
    path: "/light/collaboration/documents",
    serve: (req: SeenRequest): Reply | undefined => (req.path === "/businesses/b1/documents" ? { status: 200, json: documents } : undefined),
  });

describe("documents tab", () => {
  it("an answer without documents says nothing is filed yet", async () => {
    await open({});
    expect(screen.getByText(/^Nothing filed yet\./)).toBeTruthy();
  });

  it.each([
    ["a list", []],
    ["a text", "unexpected"],
  ])("an answer that is not a record (%s) is a failed load", async (_name, answer) => {
    await open(answer);
    expect(screen.queryByText(/^Nothing filed yet\./)).toBeNull();
    expect(screen.getByText("Could not load your documents")).toBeTruthy();
  });

  it("a document missing its fields is listed; a row that is not one is left out", async () => {
    await open({ documents: [{ id: "d1", title: "Lease" }, null, "x"] });
    expect(screen.getByRole("button", { name: "Lease" })).toBeTruthy();
    expect(within(screen.getByRole("button", { name: "Lease" }).closest("ul")!).getAllByRole("listitem")).toHaveLength(1);
  });
});
