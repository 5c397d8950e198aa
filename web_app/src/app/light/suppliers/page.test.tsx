// @vitest-environment jsdom
// The suppliers page over the scripted server: tabs and rows, an opened
// supplier, the details dialog (new, name-only, existing), archive, the CSV,
// the menus, and writes offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import { supplierMenu } from "./supplier-row";
import type { SupplierSummary } from "./suppliers-logic";

const workspace = {
  currency: "UGX",
  outstanding_minor: 685_000,
  suppliers: [
    { supplier_id: "s1", supplier_name: "Mukwano Industries", contact_person: "Grace Nansubuga", phone: "+256772410221", email: "orders@mukwano.example", payment_terms_days: 30, bill_count: 2, total_billed_minor: 530_000, outstanding_minor: 380_000, overdue_minor: 0, overdue_bill_count: 0, due_this_week_minor: 0, is_active: true, recent_activity_at: null },
    { supplier_id: "s2", supplier_name: "Bidco", contact_person: null, phone: null, email: null, payment_terms_days: 14, bill_count: 1, total_billed_minor: 210_000, outstanding_minor: 210_000, overdue_minor: 210_000, overdue_bill_count: 1, due_this_week_minor: 0, is_active: true, recent_activity_at: null },
    { supplier_id: null, supplier_name: "Jinja Maize Mill", contact_person: null, phone: null, email: null, payment_terms_days: null, bill_count: 1, total_billed_minor: 95_000, outstanding_minor: 95_000, overdue_minor: 0, overdue_bill_count: 0, due_this_week_minor: 95_000, recent_activity_at: null },
    { supplier_id: "s4", supplier_name: "Old Farm", payment_terms_days: 0, bill_count: 0, total_billed_minor: 0, outstanding_minor: 0, is_active: false },
  ],
  bills: [
    { id: "b1", bill_number: "BILL-0001", supplier_id: "s1", supplier_name: "Mukwano Industries", issued_at: "2026-02-10T09:00:00Z", due_at: "2026-03-12T09:00:00Z", status: "unpaid", total_minor: 380_000, amount_paid_minor: 0, balance_due_minor: 380_000, payments: [] },
    { id: "b4", bill_number: "BILL-0004", supplier_id: "s1", supplier_name: "Mukwano Industries", issued_at: "2026-01-01T09:00:00Z", due_at: "2026-01-31T09:00:00Z", status: "paid", total_minor: 150_000, amount_paid_minor: 150_000, balance_due_minor: 0, payments: [{ occurred_at: "2026-01-11T09:00:00Z" }] },
  ],
};

function serve(writes: (req: SeenRequest) => Reply = () => ({ status: 200, json: {} })) {
  return (req: SeenRequest): Reply | undefined => {
    if (req.method !== "GET") return writes(req);
    if (req.path === "/bills/workspace") return { status: 200, json: workspace };
    if (req.path === "/businesses/current") return { status: 200, json: { id: "b1", name: "Kampala Shop" } };
    return undefined;
  };
}

const open = (writes?: (req: SeenRequest) => Reply) => renderPage(() => import("./page"), { path: "/light/suppliers", serve: serve(writes) });
const list = () => screen.getByRole("list", { name: "Suppliers" });
const ways = { go: () => {}, details: () => {}, archive: () => {}, restore: () => {} };
const menuLabels = (s: SupplierSummary) => supplierMenu(s, "UG", ways, false).flatMap((e) => (e.kind === "item" ? [e.label] : []));
const names = () => [...list().querySelectorAll(".vek-sup-name strong")].map((n) => n.textContent);

describe("the list", () => {
  it("opens on You owe with counts, the heading line and each row's texts", async () => {
    await open();
    expect(screen.getByText("4 on your books · UGX 685,000 owed")).toBeTruthy();
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual(["You owe 3", "Late 1", "Active 3", "Archived 1", "All 4"]);
    expect(names()).toEqual(["Mukwano Industries", "Bidco", "Jinja Maize Mill"]);
    const bidco = within(list()).getByText("Bidco").closest("li")!;
    expect(within(bidco).getByText("1 late")).toBeTruthy();
    expect(within(bidco).getByText("UGX 210,000 late")).toBeTruthy();
    expect(within(bidco).getByText("14-day terms")).toBeTruthy();
    expect(within(bidco).queryByRole("link", { name: "WhatsApp" })).toBeNull();
    const mill = within(list()).getByText("Jinja Maize Mill").closest("li")!;
    expect(within(mill).getByText("No contact details yet")).toBeTruthy();
    expect(within(mill).getByText("UGX 95,000 due this week")).toBeTruthy();
    expect(within(mill).getByRole("button", { name: "Add details" })).toBeTruthy();
    const mukwano = within(list()).getByText("Mukwano Industries").closest("li")!;
    const wa = within(mukwano).getByRole("link", { name: "WhatsApp" }).getAttribute("href")!;
    expect(wa).toBe(`https://wa.me/256772410221?text=${encodeURIComponent("Hello Grace Nansubuga,")}`);

    fireEvent.click(screen.getByRole("tab", { name: "Archived 1" }));
    expect(names()).toEqual(["Old Farm"]);
    expect(within(list()).getByText("Inactive")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "All 4" }));
    fireEvent.change(screen.getByRole("searchbox", { name: "Search name, contact or number" }), { target: { value: "nobody" } });
    expect(screen.getByRole("heading", { name: "Nobody matches" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Print list" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "Export CSV" })).toHaveProperty("disabled", true);
  }, 30_000);

  it("an opened supplier shows this year's figures, open bills and the ways to their pages", async () => {
    const t = await open();
    fireEvent.click(within(list()).getByText("Mukwano Industries"));
    const row = within(list()).getByText("Mukwano Industries").closest("li")!;
    const figures = [...row.querySelectorAll(".vek-sup-figures > div")].map((d) => d.textContent);
    expect(figures).toEqual(["Bought this yearUGX 530,000", "Paid this yearUGX 150,000", "Bills in all2", "You usually pay in10 days"]);
    expect(within(row).getByRole("list", { name: "Open bills of Mukwano Industries" }).textContent).toContain("UGX 380,000");
    fireEvent.click(within(row).getByRole("button", { name: "Statement" }));
    await t.settle();
    expect(window.location.pathname + window.location.search).toBe(`/light/bills/statement?supplier=${encodeURIComponent("Mukwano Industries")}`);
  });

  it("a failed load keeps the banner for your suppliers", async () => {
    await renderPage(() => import("./page"), { path: "/light/suppliers", serve: (req) => (req.path === "/bills/workspace" ? { status: 500, json: { detail: "Server down" } } : undefined) });
    expect(screen.getByRole("alert").textContent).toContain("Server down");
    // no list to speak of: no empty state that would say nobody is owed
    expect(screen.queryByRole("heading", { name: "You owe nobody" })).toBeNull();
    expect(screen.getByRole("button", { name: "Try loading your suppliers again" })).toBeTruthy();
  });
});

describe("writes", () => {
  it("adds a supplier with terms -5 sent as 0 and empty fields as null", async () => {
    const t = await open(() => ({ status: 201, json: { id: "s9" } }));
    fireEvent.click(screen.getAllByRole("button", { name: "New supplier" })[0]!);
    const d = within(screen.getByRole("dialog", { name: "Add a supplier" }));
    fireEvent.change(d.getByLabelText("Name"), { target: { value: " Nile Breweries " } });
    fireEvent.change(d.getByLabelText("Payment terms (days)"), { target: { value: "-5" } });
    fireEvent.click(d.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(t.asked("/bills/suppliers")[0]!.body).toEqual({ name: "Nile Breweries", contact_person: null, phone: null, email: null, payment_terms_days: 0 });
    expect(screen.getByRole("status").textContent).toBe("Nile Breweries added.");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("a name found only on bills: no order or archive entries, and Add details creates it under that name", async () => {
    const t = await open(() => ({ status: 201, json: {} }));
    const row = within(list()).getByText("Jinja Maize Mill").closest("li")!;
    expect(menuLabels(workspace.suppliers[2]!)).toEqual(["New bill from them", "Their bills", "Statement", "Add details", "Copy name"]);
    fireEvent.click(within(row).getByRole("button", { name: "Add details" }));
    const d = within(screen.getByRole("dialog", { name: "Add details for Jinja Maize Mill" }));
    expect(d.queryByLabelText("Name")).toBeNull();
    fireEvent.change(d.getByLabelText("Phone"), { target: { value: "0772 000111" } });
    fireEvent.click(d.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(t.asked("/bills/suppliers")[0]!.body).toEqual({ name: "Jinja Maize Mill", contact_person: null, phone: "0772 000111", email: null, payment_terms_days: 0 });
    expect(screen.getByRole("status").textContent).toBe("Supplier saved.");
  });

  it("a supplier with an id: its menu offers an order and Archive…; details PATCH, archive confirms first, a refusal shows the server's text", async () => {
    let refuse = false;
    const t = await open((req) => (refuse ? { status: 409, json: { detail: "Bidco has bills waiting approval." } } : { status: 200, json: { ...req.body as object } }));
    const row = within(list()).getByText("Bidco").closest("li")!;
    expect(menuLabels(workspace.suppliers[1]!)).toEqual(["New bill from them", "New purchase order", "Their bills", "Statement", "Details", "Copy name", "Archive…"]);
    expect(menuLabels(workspace.suppliers[0]!)).toEqual([
      "New bill from them", "New purchase order", "Their bills", "Statement", "Details",
      "Call", "WhatsApp", "Email", "Copy phone number", "Copy email", "Copy name", "Archive…",
    ]);
    expect(menuLabels(workspace.suppliers[3]!).at(-1)).toBe("Restore");

    fireEvent.click(within(row).getByRole("button", { name: "Details" }));
    const d = within(screen.getByRole("dialog", { name: "Bidco" }));
    expect((d.getByLabelText("Payment terms (days)") as HTMLInputElement).value).toBe("14");
    fireEvent.change(d.getByLabelText("Contact person"), { target: { value: "Ronald" } });
    fireEvent.click(d.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(t.asked("/bills/suppliers/s2")[0]!.body).toEqual({ contact_person: "Ronald", phone: null, email: null, payment_terms_days: 14 });
    expect(screen.getByRole("status").textContent).toBe("Supplier saved.");

    fireEvent.click(within(list()).getByText("Bidco"));
    fireEvent.click(within(row).getByRole("button", { name: "Archive" }));
    const c = within(screen.getByRole("dialog", { name: "Archive Bidco?" }));
    expect(c.getByText(/Their bills, payments and statement stay/)).toBeTruthy();
    refuse = true;
    fireEvent.click(c.getByRole("button", { name: "Archive" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("Bidco has bills waiting approval.");
    refuse = false;
    fireEvent.click(within(row).getByRole("button", { name: "Archive" }));
    fireEvent.click(within(screen.getByRole("dialog", { name: "Archive Bidco?" })).getByRole("button", { name: "Archive" }));
    await t.settle();
    expect(t.asked("/bills/suppliers/s2").at(-1)!.body).toEqual({ is_active: false });
    expect(screen.getByRole("status").textContent).toBe("Bidco archived.");
  });

  it("offline, an edit is kept on this computer, says so and the row shows it waiting", async () => {
    const t = await open();
    t.page.online.value = false;
    const row = within(list()).getByText("Bidco").closest("li")!;
    fireEvent.click(within(row).getByRole("button", { name: "Details" }));
    const d = within(screen.getByRole("dialog", { name: "Bidco" }));
    fireEvent.change(d.getByLabelText("Email"), { target: { value: "pay@bidco.example" } });
    fireEvent.click(d.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status").textContent).toMatch("saved on this device — it will send itself when you are back online.");
    expect(within(within(list()).getByText("Bidco").closest("li")!).getByText("Waiting on this computer")).toBeTruthy();
  });

  it("Export CSV files the shown list as suppliers-{date}.csv", async () => {
    await open();
    const made: Blob[] = [];
    const create = vi.spyOn(URL, "createObjectURL").mockImplementation((b) => (made.push(b as Blob), "blob:x"));
    const clicked: string[] = [];
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this.download);
    });
    fireEvent.click(screen.getByRole("button", { name: "Export CSV" }));
    expect(clicked).toEqual([`suppliers-${new Date().toISOString().slice(0, 10)}.csv`]);
    const text = await made[0]!.text();
    expect(text.split("\n")[1]).toBe('"Mukwano Industries","Grace Nansubuga","+256772410221","orders@mukwano.example","30","2","530000","380000","0","Active"');
    create.mockRestore();
    click.mockRestore();
  });
});
