// @vitest-environment jsdom
// "Your sidebar" over the scripted server: always-shown pages stay put, the
// essentials saved in order with the kept account answer updated at once,
// a page put back, and the way back to showing everything.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

function server(status = 200) {
  const sent: SeenRequest[] = [];
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET") return undefined;
    sent.push(req);
    return status === 200 ? { status: 200, json: { light: (req.body as { light?: string[] } | null)?.light ?? null } } : { status, json: { detail: "Not now." } };
  };
  return { serve, sent };
}
const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/settings/sidebar", serve: s.serve });
const kept = () => within(screen.getByRole("region", { name: /^In your sidebar/ }));
const row = (page: string) => within(kept().getByRole("listitem", { name: page }));

describe("your sidebar", () => {
  it("offers neither Hide nor Move on an always-shown page", async () => {
    await open(server());
    expect(screen.getByRole("region", { name: "In your sidebar (30)" })).toBeTruthy();
    for (const page of ["Home", "Today's brief", "Settings"]) {
      expect(row(page).getByText("Always shown")).toBeTruthy();
      expect(row(page).queryByRole("button")).toBeNull();
    }
    expect(row("Invoices").getByRole("button", { name: "Hide: Invoices" })).toBeTruthy();
    expect(row("Invoices").getByRole("button", { name: "Move: Invoices" })).toBeTruthy();
    expect(screen.getByText("Nothing is hidden.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Back to default" })).toBeNull();
  }, 30_000);

  it("saves just the essentials in order (the always-shown brief kept), keeps the account answer up to date, and goes back to everything", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(screen.getByRole("button", { name: "Just the essentials" }));
    expect(screen.getByText("9 of 30 pages showing.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "+ Bills" }));
    fireEvent.click(row("Sell").getByRole("button", { name: "Hide: Sell" }));
    const api = await import("@ui/api");
    // The kept account answer as each write leaves it (the scripted server's own answer may follow).
    const written: unknown[] = [];
    window.addEventListener("vek:api-cache-written", (e) => {
      if ((e as CustomEvent<{ path: string }>).detail?.path === "/auth/me") written.push((api.readCachedApiData("tok", "/auth/me") as { light_nav?: unknown }).light_nav);
    });
    fireEvent.click(screen.getByRole("button", { name: "Save my sidebar" }));
    await p.settle();
    const nav = ["/light", "/light/brief", "/light/money", "/light/invoices", "/light/products", "/light/customers", "/light/reports", "/light/settings", "/light/bills"];
    expect(s.sent[0]).toMatchObject({ method: "PUT", path: "/me/nav-preferences", body: { light: nav } });
    expect(screen.getByRole("status").textContent).toBe("Your sidebar has 9 pages.");
    expect(written[0]).toEqual(nav);
    expect(screen.queryByText("You have unsaved changes.")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Back to default" }));
    await p.settle();
    expect(s.sent[1]).toMatchObject({ method: "DELETE", path: "/me/nav-preferences" });
    expect(screen.getByRole("status").textContent).toBe("Back to showing everything.");
    expect(screen.getByRole("region", { name: "In your sidebar (30)" })).toBeTruthy();
    expect(written).toContain(null);
  });

  it("offers only the pages of the parts the business uses", async () => {
    await renderPage(() => import("./page"), { path: "/light/settings/sidebar", serve: server().serve, businessModules: ["accounts"] });
    expect(row("Invoices").getByRole("button", { name: "Hide: Invoices" })).toBeTruthy();
    expect(row("Customers")).toBeTruthy();
    for (const page of ["Sell", "Products", "Payroll"]) expect(kept().queryByRole("listitem", { name: page })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Just the essentials" }));
    fireEvent.click(screen.getByRole("button", { name: "Show everything" }));
    expect(screen.queryByRole("button", { name: "+ Sell" })).toBeNull();
    expect(screen.getByText("Nothing is hidden.")).toBeTruthy();
    expect(screen.getByRole("region", { name: /^In your sidebar/ }).getAttribute("aria-label")).toBe("In your sidebar (25)");
  });

  it("shows the server's refusal and keeps the changes", async () => {
    const s = server(500);
    const p = await open(s);
    fireEvent.click(row("Bills").getByRole("button", { name: "Hide: Bills" }));
    fireEvent.click(screen.getByRole("button", { name: "Save my sidebar" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("Not now.");
    expect(screen.getByRole("button", { name: "+ Bills" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    expect(screen.getByText("Nothing is hidden.")).toBeTruthy();
  });
});
