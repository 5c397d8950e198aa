// @vitest-environment jsdom
// The classes page over the scripted server: usage, adding (typed and
// suggested), editing in place, (de)activating, failures and offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { ClassUsage } from "./classes-logic";

const cls = (id: string, p: Partial<ClassUsage>): ClassUsage => ({
  id, name: id, description: null, is_active: true, entries: 0, money_in_minor: 0, money_out_minor: 0, ...p,
});

function server(start: ClassUsage[], suggestions: string[] = ["Wholesale orders", "Main shop"]) {
  const classes = [...start];
  let refuse: { status: number; json: unknown } | null = null;
  const serve = (req: SeenRequest) => {
    if (req.path === "/businesses/current/classes/usage") return { status: 200, json: classes };
    if (req.path === "/businesses/current/classes/suggestions") return { status: 200, json: suggestions };
    if (refuse && req.method !== "GET") return refuse;
    const body = req.body as Record<string, unknown>;
    if (req.path === "/businesses/current/classes" && req.method === "POST") {
      const made = cls(`c${classes.length + 1}`, { name: body.name as string, description: (body.description as string | null) ?? null });
      classes.push(made);
      return { status: 201, json: made };
    }
    const m = /^\/businesses\/current\/classes\/([^/]+)$/.exec(req.path);
    if (m && req.method === "PATCH") {
      const at = classes.findIndex((c) => c.id === m[1]);
      classes[at] = { ...classes[at]!, ...body };
      return { status: 200, json: classes[at] };
    }
    return undefined;
  };
  return { serve, refuse: (r: typeof refuse) => void (refuse = r) };
}

const SEEDED = [
  cls("shop", { name: "Main shop", description: "The Wandegeya counter", entries: 3, money_in_minor: 162_500, money_out_minor: 600_000 }),
  cls("stall", { name: "Market stall" }),
  cls("relief", { name: "Relief grant", entries: 2, money_in_minor: 150_000 }),
  cls("old", { name: "Old kiosk", is_active: false, entries: 1, money_out_minor: 5000 }),
];

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/classes", serve: s.serve });
const row = (name: string) => screen.getByText(name, { selector: "strong" }).closest("li") as HTMLElement;
const posts = (p: Awaited<ReturnType<typeof open>>) => p.page.server.writes().map((r) => [r.method, r.path, r.body]);

describe("the classes page", () => {
  it("lists the active classes with their usage and keeps the inactive ones behind a toggle", async () => {
    await open(server(SEEDED));
    expect(screen.getByRole("heading", { name: "Classes" })).toBeTruthy();
    expect(screen.getByText("Projects, branches and grants you read your results by.")).toBeTruthy();
    expect(screen.getByText("What should this business be read by?")).toBeTruthy();
    expect(screen.getByText("One active class has nothing filed against it.")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "3 classes" })).toBeTruthy();
    const shop = row("Main shop");
    expect(within(shop).getByText("The Wandegeya counter")).toBeTruthy();
    expect(within(shop).getByText("UGX 162,500")).toBeTruthy();
    expect(within(shop).getByRole("link", { name: "View its P&L" }).getAttribute("href")).toBe("/light/reports");
    expect(within(shop).getByRole("button", { name: "Deactivate" }).getAttribute("title")).toBe("Entries already filed against it stay exactly where they are");
    const stall = row("Market stall");
    expect(within(stall).getByText("No description")).toBeTruthy();
    expect(within(stall).getAllByText("—")).toHaveLength(2);
    expect(within(stall).queryByRole("link", { name: "View its P&L" })).toBeNull();
    expect(within(stall).getByRole("button", { name: "Deactivate" }).getAttribute("title")).toBeNull();
    expect(screen.queryByText("Old kiosk")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Show 1 inactive" }));
    expect(within(row("Old kiosk")).getByText("Inactive · kept in history")).toBeTruthy();
    expect(within(row("Old kiosk")).getByRole("button", { name: "Activate" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Hide inactive" }));
    expect(screen.queryByText("Old kiosk")).toBeNull();
    // "Main shop" is taken already
    expect(screen.getByText("Also common for your trade")).toBeTruthy();
    expect(screen.getByRole("button", { name: "+ Wholesale orders" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "+ Main shop" })).toBeNull();
  });

  it("adds a class with Enter, and a suggestion without a description", async () => {
    const s = server([], ["Dine-in", "Takeaway"]);
    const p = await open(s);
    expect(screen.getByText("No classes yet")).toBeTruthy();
    expect(screen.getByText("Common for your trade — tap to add")).toBeTruthy();
    const add = screen.getByRole("button", { name: "Add class" }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.change(screen.getByPlaceholderText("e.g. Skills for Change grant"), { target: { value: "  Skills grant " } });
    const covers = screen.getAllByPlaceholderText("What it covers (optional)")[0]!;
    fireEvent.change(covers, { target: { value: "Tailoring classes" } });
    fireEvent.keyDown(covers, { key: "Enter" });
    await p.settle();
    fireEvent.click(screen.getByRole("button", { name: "+ Takeaway" }));
    await p.settle();
    expect(posts(p)).toEqual([
      ["POST", "/businesses/current/classes", { name: "Skills grant", description: "Tailoring classes" }],
      ["POST", "/businesses/current/classes", { name: "Takeaway", description: null }],
    ]);
    expect(screen.getByRole("heading", { name: "2 classes" })).toBeTruthy();
    expect((screen.getByPlaceholderText("e.g. Skills for Change grant") as HTMLInputElement).value).toBe("");
    expect(screen.getByText("2 active classes have nothing filed against them.")).toBeTruthy();
    expect(screen.getByText("Also common for your trade")).toBeTruthy();
  });

  it("edits in place (Enter saves, Escape cancels) and deactivates", async () => {
    const s = server(SEEDED);
    const p = await open(s);
    fireEvent.click(within(row("Market stall")).getByRole("button", { name: "Edit" }));
    const name = screen.getByRole("textbox", { name: "Name" });
    fireEvent.change(name, { target: { value: "Nakasero stall" } });
    fireEvent.keyDown(name, { key: "Escape" });
    expect(screen.queryByRole("textbox", { name: "Name" })).toBeNull();
    expect(posts(p)).toEqual([]);

    fireEvent.click(within(row("Market stall")).getByRole("button", { name: "Edit" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Name" }), { target: { value: "" } });
    expect((screen.getByRole("button", { name: "Save" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByRole("textbox", { name: "Name" }), { target: { value: "Nakasero stall" } });
    const covers = within(screen.getByRole("textbox", { name: "Name" }).parentElement as HTMLElement).getByRole("textbox", { name: "What it covers (optional)" });
    fireEvent.change(covers, { target: { value: "Saturday market" } });
    fireEvent.keyDown(covers, { key: "Enter" });
    await p.settle();
    expect(within(row("Nakasero stall")).getByText("Saturday market")).toBeTruthy();

    fireEvent.click(within(row("Relief grant")).getByRole("button", { name: "Deactivate" }));
    await p.settle();
    expect(posts(p)).toEqual([
      ["PATCH", "/businesses/current/classes/stall", { name: "Nakasero stall", description: "Saturday market" }],
      ["PATCH", "/businesses/current/classes/relief", { is_active: false }],
    ]);
    expect(screen.getByRole("button", { name: "Show 2 inactive" })).toBeTruthy();
  });

  it("shows the server's refusal", async () => {
    const s = server(SEEDED);
    const p = await open(s);
    s.refuse({ status: 409, json: { detail: "A class with that name already exists." } });
    fireEvent.change(screen.getByPlaceholderText("e.g. Skills for Change grant"), { target: { value: "Main shop" } });
    fireEvent.click(screen.getByRole("button", { name: "Add class" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("A class with that name already exists.");
    expect((screen.getByPlaceholderText("e.g. Skills for Change grant") as HTMLInputElement).value).toBe("Main shop");
  });

  it("offline, refuses the write with the connection text and queues nothing", async () => {
    const p = await open(server(SEEDED));
    const api = await import("@ui/api");
    p.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "+ Wholesale orders" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
    expect(row("Main shop")).toBeTruthy();
  });
});
