// @vitest-environment jsdom
// The categories page over the scripted server: the two-level list, the
// default, the turn-off cascade, the dialog, failures, empty and offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { Category } from "./categories-logic";

const cat = (id: string, p: Partial<Category> = {}): Category => ({
  id, name: id, parent_id: null, sort_order: 0, is_active: true, is_default: false, kind: "goods", icon_emoji: "📦", ...p,
});

const SEEDED = [
  cat("drinks", { name: "Drinks", icon_emoji: "🥤", sort_order: 1 }),
  cat("sodas", { name: "Sodas", parent_id: "drinks", icon_emoji: "🥤" }),
  cat("water", { name: "Water", parent_id: "drinks", sort_order: 1, icon_emoji: "🥤" }),
  cat("juice", { name: "Juice", parent_id: "drinks", sort_order: 2, is_active: false, icon_emoji: "🥤" }),
  cat("bakery", { name: "Bakery", is_default: true, icon_emoji: "🍞" }),
  cat("repairs", { name: "Repairs", kind: "service", sort_order: 2, icon_emoji: "🔧" }),
];

function server(start: Category[]) {
  const list = start.map((c) => ({ ...c }));
  let refuse: { status: number; json: unknown } | null = null;
  const serve = (req: SeenRequest) => {
    if (req.path === "/products/categories" && req.method === "GET") return { status: 200, json: list };
    if (refuse && req.method !== "GET") return refuse;
    const body = req.body as Record<string, unknown>;
    if (req.path === "/products/categories/default") {
      for (const c of list) c.is_default = c.id === body.category_id;
      return { status: 200, json: {} };
    }
    if (req.path === "/products/categories" && req.method === "POST") {
      const parent = list.find((c) => c.id === body.parent_id);
      const made = cat(`n${list.length}`, { name: body.name as string, parent_id: (body.parent_id as string | null) ?? null, kind: parent?.kind ?? (body.kind as Category["kind"]), icon_emoji: body.icon_emoji as string, sort_order: 9 });
      list.push(made);
      return { status: 201, json: made };
    }
    const m = /^\/products\/categories\/([^/]+)$/.exec(req.path);
    if (m && req.method === "PATCH") {
      const c = list.find((x) => x.id === m[1])!;
      Object.assign(c, body);
      return { status: 200, json: c };
    }
    return undefined;
  };
  return { serve, list, refuse: (r: typeof refuse) => void (refuse = r) };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/products/categories", serve: s.serve });
const row = (name: string) => screen.getByText(name, { selector: "strong" }).closest(".vek-pc-row") as HTMLElement;
const writes = (p: Awaited<ReturnType<typeof open>>) => p.page.server.writes().map((r) => [r.method, r.path, r.body]);

describe("the categories page", () => {
  it("shows groups with their subcategories, the default and what is off behind the toggle", async () => {
    await open(server(SEEDED));
    expect(screen.getByRole("heading", { name: "Categories" })).toBeTruthy();
    expect(screen.getByText("5 in use · new products start on Bakery")).toBeTruthy();
    expect(screen.getByRole("button", { name: "New group" })).toBeTruthy();
    // the frame's action and the footer's link
    expect(screen.getAllByRole("link", { name: "Units" }).map((a) => a.getAttribute("href"))).toEqual(["/light/products/units", "/light/products/units"]);
    expect(screen.getByRole("link", { name: "Products" }).getAttribute("href")).toBe("/light/products");
    const names = [...document.querySelectorAll(".vek-pc-row strong")].map((e) => e.textContent);
    expect(names).toEqual(["Bakery", "Drinks", "Sodas", "Water", "Repairs"]);
    const bakery = row("Bakery");
    expect(within(bakery).getByText("Starts here")).toBeTruthy();
    expect(within(bakery).getByText("No subcategories")).toBeTruthy();
    expect(within(bakery).getByRole("button", { name: "Do not start here" })).toBeTruthy();
    expect(within(bakery).queryByRole("button", { name: "Start here" })).toBeNull();
    expect(within(row("Drinks")).getByText("3 subcategories")).toBeTruthy();
    expect(within(row("Repairs")).getByText("Services")).toBeTruthy();
    expect(within(row("Sodas")).queryByRole("button", { name: "+ Sub" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Show what is turned off" }));
    expect(within(row("Juice")).getByText("off")).toBeTruthy();
    expect(within(row("Juice")).getByRole("button", { name: "Turn on" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Hide what is turned off" })).toBeTruthy();
    expect(document.querySelector(".vek-light-footer")?.textContent).toContain("How things are counted is in Units.Turning a group off never deletes anything");
  });

  it("turning a group off asks, then switches it and the two subcategories that were on; on again switches four", async () => {
    const s = server(SEEDED);
    const p = await open(s);
    fireEvent.click(within(row("Drinks")).getByRole("button", { name: "Turn off" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Turn off Drinks?")).toBeTruthy();
    expect(within(dialog).getByText("Its 3 subcategories go with it. Nothing already recorded changes — they just stop being offered on a new product.")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Turn it off" }));
    await p.settle();
    expect(writes(p)).toEqual([
      ["PATCH", "/products/categories/drinks", { is_active: false }],
      ["PATCH", "/products/categories/sodas", { is_active: false }],
      ["PATCH", "/products/categories/water", { is_active: false }],
    ]);
    expect(screen.getByRole("status").textContent).toBe("Drinks is off the picker.");
    expect(screen.queryByText("Drinks", { selector: "strong" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Show what is turned off" }));
    expect(within(row("Drinks")).getByText("Off the picker")).toBeTruthy();
    fireEvent.click(within(row("Drinks")).getByRole("button", { name: "Turn on" }));
    await p.settle();
    // turning on asks nothing
    expect(writes(p).slice(3).map((w) => w[1])).toEqual([
      "/products/categories/drinks", "/products/categories/sodas", "/products/categories/water", "/products/categories/juice",
    ]);
    expect(screen.getByRole("status").textContent).toBe("Drinks is back.");
  });

  it("starts new products on a category and on nothing; a subcategory switches alone", async () => {
    const p = await open(server(SEEDED));
    fireEvent.click(within(row("Repairs")).getByRole("button", { name: "Start here" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("New products will start on Repairs.");
    fireEvent.click(within(row("Repairs")).getByRole("button", { name: "Do not start here" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("New products will start on nothing.");
    fireEvent.click(within(row("Water")).getByRole("button", { name: "Turn off" }));
    await p.settle();
    expect(writes(p)).toEqual([
      ["POST", "/products/categories/default", { category_id: "repairs" }],
      ["POST", "/products/categories/default", { category_id: null }],
      ["PATCH", "/products/categories/water", { is_active: false }],
    ]);
    expect(screen.getByText("4 in use")).toBeTruthy();
  });

  it("a subcategory's dialog shows its group's kind as text and sends no kind; a failure keeps it open", async () => {
    const s = server(SEEDED);
    const p = await open(s);
    fireEvent.click(within(row("Repairs")).getByRole("button", { name: "+ Sub" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("New subcategory of Repairs")).toBeTruthy();
    expect(within(dialog).getByText("A kind within the group — Sodas inside Drinks.")).toBeTruthy();
    expect(within(dialog).getByText("Services, like its group. Change the group to change this.")).toBeTruthy();
    expect(within(dialog).queryByRole("radio", { name: /Products/ })).toBeNull();
    expect(within(dialog).getByRole("radio", { name: "🔧" }).getAttribute("aria-checked")).toBe("true");
    const add = within(dialog).getByRole("button", { name: "Add it" }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText("Name"), { target: { value: " Phones " } });
    s.refuse({ status: 422, json: { detail: "There is already a category called Phones here." } });
    fireEvent.click(add);
    await p.settle();
    expect(within(screen.getByRole("dialog")).getByRole("alert").textContent).toBe("There is already a category called Phones here.");
    s.refuse(null);
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Add it" }));
    await p.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("Added.");
    expect(writes(p).at(-1)).toEqual(["POST", "/products/categories", { name: "Phones", icon_emoji: "🔧", parent_id: "repairs" }]);
  });

  it("editing a group's kind warns what it means and sends the kind", async () => {
    const p = await open(server(SEEDED));
    fireEvent.click(within(row("Drinks")).getByRole("button", { name: "Edit" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Edit category")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("radio", { name: /Services/ }));
    expect(within(dialog).getByText("New items filed here start as services. Items already in it keep what they are.")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Save" }));
    await p.settle();
    expect(writes(p)).toEqual([["PATCH", "/products/categories/drinks", { name: "Drinks", icon_emoji: "🥤", kind: "service" }]]);
    expect(screen.getByRole("status").textContent).toBe("Saved.");
  });

  it("empty and a failed load", async () => {
    const empty = await open(server([]));
    expect(screen.getByText("No categories yet")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Add the first group" }));
    expect(within(screen.getByRole("dialog")).getByText("New category")).toBeTruthy();
    empty.view.unmount();

    await renderPage(() => import("./page"), { path: "/light/products/categories", serve: () => ({ status: 500, json: { detail: "Server trouble." } }) });
    expect(screen.getByRole("button", { name: "Try loading your categories again" })).toBeTruthy();
    expect(screen.getByText("How your catalogue is grouped.")).toBeTruthy();
  });

  it("offline, a write is refused with the connection text and nothing is queued", async () => {
    const p = await open(server(SEEDED));
    const api = await import("@ui/api");
    p.page.online.value = false;
    fireEvent.click(within(row("Water")).getByRole("button", { name: "Turn off" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
    expect(row("Water")).toBeTruthy();
  });
});
