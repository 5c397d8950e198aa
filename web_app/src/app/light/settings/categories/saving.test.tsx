// @vitest-environment jsdom
// Categories settings: a new category is added once however often Add is
// pressed while the first press runs.
import { fireEvent, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

describe("adding a category", () => {
  it("Add pressed twice, or Enter and a press, sends one category", async () => {
    let release = () => {};
    const held = new Promise<void>((r) => (release = r));
    const serve = (r: SeenRequest) => {
      if (r.method === "GET" && r.path.startsWith("/businesses/current/categories")) return { status: 200, json: [] };
      if (r.method === "POST" && r.path === "/businesses/current/categories") return held.then(() => ({ status: 201, json: { id: "fuel", code: "fuel", name: "Fuel", direction: "expense" } }));
      return undefined;
    };
    const t = await renderPage(() => import("./page"), { path: "/light/settings/categories", serve });
    fireEvent.change(screen.getByRole("textbox", { name: "New expense category — e.g. Fuel" }), { target: { value: "Fuel" } });
    const add = screen.getByRole("button", { name: "Add" });
    fireEvent.click(add);
    fireEvent.click(add);
    fireEvent.submit(add.closest("form")!);
    await t.settle();
    release();
    await t.settle();
    expect(t.page.server.writes().map((w) => [w.method, w.path, w.body])).toEqual([["POST", "/businesses/current/categories", { name: "Fuel", direction: "expense" }]]);
    expect(screen.getByText("Category added.")).toBeTruthy();
  });
});
