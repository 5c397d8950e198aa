// @vitest-environment jsdom
// The units page over the scripted server: the list, the default, turning off
// and on, the usual set, the dialog's short form, failures, empty and offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { Unit } from "./units-logic";

const unit = (id: string, p: Partial<Unit> = {}): Unit => ({ id, name: id, abbreviation: id, sort_order: 0, is_active: true, is_default: false, ...p });

const SEEDED = [
  unit("u1", { name: "Piece", abbreviation: "pcs", is_default: true }),
  unit("u2", { name: "Crate", abbreviation: "crate", sort_order: 1 }),
  unit("u3", { name: "Dozen", abbreviation: "dz", sort_order: 2, is_active: false }),
];

function server(start: Unit[]) {
  const list = start.map((u) => ({ ...u }));
  let refuse: { status: number; json: unknown } | null = null;
  const serve = (req: SeenRequest) => {
    if (req.path === "/products/units" && req.method === "GET") return { status: 200, json: list };
    if (refuse && req.method !== "GET") return refuse;
    const body = req.body as Record<string, unknown>;
    if (req.path === "/products/units/seed-defaults") {
      if (!list.some((u) => u.name === "Metre")) list.push(unit("m", { name: "Metre", abbreviation: "m", sort_order: 9 }));
      return { status: 200, json: { added: 1 } };
    }
    if (req.path === "/products/units" && req.method === "POST") {
      const made = unit(`n${list.length}`, { ...(body as Partial<Unit>), sort_order: 10 });
      list.push(made);
      return { status: 201, json: made };
    }
    const m = /^\/products\/units\/([^/]+)$/.exec(req.path);
    const u = m ? list.find((x) => x.id === m[1]) : undefined;
    if (u && req.method === "DELETE") return { status: 200, json: Object.assign(u, { is_active: false }) };
    if (u && req.method === "PATCH") {
      if (body.is_default) for (const x of list) x.is_default = x === u;
      Object.assign(u, body);
      return { status: 200, json: u };
    }
    return undefined;
  };
  return { serve, refuse: (r: typeof refuse) => void (refuse = r) };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/products/units", serve: s.serve });
const row = (name: string) => screen.getByText(name, { selector: "strong" }).closest("li") as HTMLElement;
const writes = (p: Awaited<ReturnType<typeof open>>) => p.page.server.writes().map((r) => [r.method, r.path, r.body]);

describe("the units page", () => {
  it("lists the units in use with the default and keeps the turned-off ones behind the toggle", async () => {
    await open(server(SEEDED));
    expect(screen.getByRole("heading", { name: "Units" })).toBeTruthy();
    expect(screen.getByText("2 in use · new products start in piece")).toBeTruthy();
    expect(screen.getByRole("button", { name: "New unit" })).toBeTruthy();
    expect(screen.getAllByRole("link", { name: "Categories" })[0]!.getAttribute("href")).toBe("/light/products/categories");
    expect(screen.getByRole("link", { name: "Products" }).getAttribute("href")).toBe("/light/products");
    const piece = row("Piece");
    expect(within(piece).getByText("pcs")).toBeTruthy();
    expect(within(piece).getByText("Starts here")).toBeTruthy();
    expect(within(piece).getByText("Shows as “pcs” on labels and receipts")).toBeTruthy();
    expect(within(piece).queryByRole("button", { name: "Start here" })).toBeNull();
    expect(within(row("Crate")).getByRole("button", { name: "Start here" })).toBeTruthy();
    expect(screen.queryByText("Dozen")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Show what is turned off" }));
    expect(within(row("Dozen")).getByText("Shows as “dz” on labels and receipts · turned off")).toBeTruthy();
    expect(within(row("Dozen")).getByRole("button", { name: "Turn on" })).toBeTruthy();
    expect(within(row("Dozen")).queryByRole("button", { name: "Start here" })).toBeNull();
    expect(document.querySelector(".vek-light-footer")?.textContent).toContain("A unit is a label, not a conversion. VEK will not turn 2 crates into 48 bottles");
  });

  it("starts in a unit, turns one off after asking and back on, and fills in the usual ones", async () => {
    const p = await open(server(SEEDED));
    fireEvent.click(within(row("Crate")).getByRole("button", { name: "Start here" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("New products will start in crate.");
    expect(screen.getByText("2 in use · new products start in crate")).toBeTruthy();
    fireEvent.click(within(row("Piece")).getByRole("button", { name: "Turn off" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Turn off Piece?")).toBeTruthy();
    expect(within(dialog).getByText(/Products already counted in it keep saying so/)).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Turn it off" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Piece is off the list.");
    expect(screen.queryByText("Piece")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Show what is turned off" }));
    fireEvent.click(within(row("Piece")).getByRole("button", { name: "Turn on" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Piece is back.");
    fireEvent.click(screen.getByRole("button", { name: "Add the usual ones" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("Anything missing from the usual list is back.");
    expect(row("Metre")).toBeTruthy();
    expect(writes(p)).toEqual([
      ["PATCH", "/products/units/u2", { is_default: true }],
      ["DELETE", "/products/units/u1", null],
      ["PATCH", "/products/units/u1", { is_active: true }],
      ["POST", "/products/units/seed-defaults", {}],
    ]);
  });

  it("a new unit's short form follows a pasted name; typing stops at the first letter; a refusal keeps the dialog", async () => {
    const s = server(SEEDED);
    const p = await open(s);
    fireEvent.click(screen.getByRole("button", { name: "New unit" }));
    let dialog = screen.getByRole("dialog");
    const called = within(dialog).getByPlaceholderText("Crate") as HTMLInputElement;
    const short = within(dialog).getByPlaceholderText("crate") as HTMLInputElement;
    expect(short.maxLength).toBe(12);
    for (const text of ["S", "Sa", "Sac", "Sack"]) fireEvent.change(called, { target: { value: text } });
    expect(short.value).toBe("s");
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    fireEvent.click(screen.getByRole("button", { name: "New unit" }));
    dialog = screen.getByRole("dialog");
    fireEvent.change(within(dialog).getByPlaceholderText("Crate"), { target: { value: "Basket" } });
    expect((within(dialog).getByPlaceholderText("crate") as HTMLInputElement).value).toBe("bask");
    s.refuse({ status: 422, json: { detail: "Another unit already shows as “bask”." } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Add it" }));
    await p.settle();
    expect(within(screen.getByRole("dialog")).getByRole("alert").textContent).toBe("Another unit already shows as “bask”.");
    s.refuse(null);
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Add it" }));
    await p.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("Unit added.");
    expect(writes(p).at(-1)).toEqual(["POST", "/products/units", { name: "Basket", abbreviation: "bask" }]);
  });

  it("editing keeps the short form apart from the name", async () => {
    const p = await open(server(SEEDED));
    fireEvent.click(within(row("Crate")).getByRole("button", { name: "Edit" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Edit unit")).toBeTruthy();
    fireEvent.change(within(dialog).getByPlaceholderText("crate"), { target: { value: "" } });
    fireEvent.change(within(dialog).getByPlaceholderText("Crate"), { target: { value: "Crate of 24" } });
    expect((within(dialog).getByPlaceholderText("crate") as HTMLInputElement).value).toBe("");
    expect((within(dialog).getByRole("button", { name: "Save" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(within(dialog).getByPlaceholderText("crate"), { target: { value: "cr24" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Save" }));
    await p.settle();
    expect(writes(p)).toEqual([["PATCH", "/products/units/u2", { name: "Crate of 24", abbreviation: "cr24" }]]);
    expect(screen.getByRole("status").textContent).toBe("Saved.");
  });

  it("empty: the usual ones or my own", async () => {
    const p = await open(server([]));
    expect(screen.getByText("How you count things — nothing set up yet.")).toBeTruthy();
    expect(screen.getByText("No units yet")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Show what is turned off" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Add the usual ones" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("The usual units are in. Turn off the ones you do not use.");
    p.view.unmount();
    await open(server([]));
    fireEvent.click(screen.getByRole("button", { name: "Write my own" }));
    expect(within(screen.getByRole("dialog")).getByText("New unit")).toBeTruthy();
  });

  it("a failed load shows the banner; offline a write is refused and nothing is queued", async () => {
    const failed = await renderPage(() => import("./page"), { path: "/light/products/units", serve: () => ({ status: 500, json: { detail: "Server trouble." } }) });
    expect(screen.getByRole("button", { name: "Try loading your units again" })).toBeTruthy();
    expect(screen.getByText("Pieces, kilos, crates, plates.")).toBeTruthy();
    failed.view.unmount();
    const p = await open(server(SEEDED));
    const api = await import("@ui/api");
    p.page.online.value = false;
    fireEvent.click(within(row("Crate")).getByRole("button", { name: "Start here" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
  });
});
