// @vitest-environment jsdom
// The customers page over the scripted server: the sheet's edits and pasted
// rows, the entry keys, the panel, the form online and offline, the keys and menus.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

interface Row {
  id: string;
  name: string;
  phone: string | null;
  email: string | null;
  tin: string | null;
  address: string | null;
  notes: string | null;
}

let customers: Row[] = [];
let failList = false;
const row = (id: string, name: string, over: Partial<Row> = {}): Row => ({ id, name, phone: null, email: null, tin: null, address: null, notes: null, ...over });
const invoices = [
  { id: "i1", customer_id: "c2", currency: "UGX", status: "overdue", total_minor: 120_360, balance_due_minor: 120_360 },
  { id: "i2", customer_id: "c2", currency: "UGX", status: "paid", total_minor: 50_000, balance_due_minor: 0 },
  { id: "i3", customer_id: "c2", currency: "UGX", status: "void", total_minor: 9_000, balance_due_minor: 9_000 },
  { id: "i4", customer_id: "c2", currency: "USD", status: "sent", total_minor: 12_550, balance_due_minor: 0 },
  { id: "i5", customer_id: "c1", currency: "UGX", status: "void", total_minor: 1_000, balance_due_minor: 0 },
];

function serve(req: SeenRequest) {
  if (req.path === "/customers?include_inactive=false") {
    return failList ? { status: 500, json: { detail: "The server is busy." } } : { status: 200, json: customers };
  }
  if (req.path === "/customers" && req.method === "POST") {
    const body = req.body as Partial<Row> & { name: string };
    if (body.name === "Refused Ltd") return { status: 422, json: { detail: "That name is taken." } };
    const made = row(`c${customers.length + 1}`, body.name, body);
    customers.push(made);
    return { status: 201, json: made };
  }
  const edit = /^\/customers\/([^/]+)$/.exec(req.path);
  if (edit && req.method === "PATCH") {
    const c = customers.find((x) => x.id === edit[1])!;
    Object.assign(c, req.body);
    return { status: 200, json: c };
  }
  if (req.path === "/invoices") return { status: 200, json: invoices };
  return undefined;
}

beforeEach(() => {
  customers = [row("c1", "Pastor John", { phone: "+256 752 456 789" }), row("c2", "Ssekandi Hardware", { email: "accounts@ssekandi.ug", tin: "1000234567", notes: "Ask for Robert" })];
  failList = false;
});

const open = (path = "/light/customers") => renderPage(() => import("./page"), { path, serve });
const grid = () => screen.getByRole("grid", { name: "Customers" });
const press = (el: HTMLElement, key: string) => fireEvent.keyDown(el, { key });
const paste = (text: string) => fireEvent.paste(grid(), { clipboardData: { getData: (t: string) => (t === "text/plain" ? text : "") } });

// Types into a cell found by moving right from the first row's name.
function typeInto(right: number, rowNo: number, label: string, text: string) {
  const g = grid();
  act(() => g.focus());
  fireEvent.keyDown(g, { key: "Home", ctrlKey: true });
  for (let i = 0; i < right; i++) press(g, "ArrowRight");
  for (let i = 1; i < rowNo; i++) press(g, "ArrowDown");
  press(g, "F2");
  const editor = screen.getByRole("textbox", { name: `${label}, row ${rowNo}` });
  fireEvent.change(editor, { target: { value: text } });
  press(editor, "Enter");
}

describe("the sheet", () => {
  it("lists the customers by name with the subtitle, and pastes three rows: two added, row 2 refused by its name rule", async () => {
    const t = await open();
    expect(screen.getByText("2 customers · click a cell and type · paste from Excel · N for new · / to search")).toBeTruthy();
    act(() => grid().focus());
    paste("Name\tPhone\tEmail\nKato Traders\t0772 123456\t\nK\t0700 000000\t\nAmina Foods\t\tamina@foods.ug\n");
    expect(screen.getByText("3 new customers in that paste. Add them? Kato Traders, K, Amina Foods")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Add 3" }));
    await t.settle();
    const posts = t.page.server.seen.filter((r) => r.method === "POST" && r.path === "/customers");
    expect(posts.map((p) => p.body)).toEqual([{ name: "Kato Traders", phone: "0772 123456" }, { name: "Amina Foods", email: "amina@foods.ug" }]);
    expect(screen.getAllByText("Added 2 customers · 1 not added: Row 2: name — At least 2 characters").length).toBeGreaterThan(0);
    expect(screen.getByText(/^4 customers ·/)).toBeTruthy();
  });

  it("reports a refused pasted row by its name and the server's reason", async () => {
    const t = await open();
    act(() => grid().focus());
    paste("Customer\tTel\nRefused Ltd\t0700\nNile Bakery\t0701\n");
    fireEvent.click(screen.getByRole("button", { name: "Add 2" }));
    await t.settle();
    expect(screen.getAllByText("Added 1 customer · 1 not added: Refused Ltd: That name is taken.").length).toBeGreaterThan(0);
  });

  it.each([
    ["an e-mail without a full stop after the at-sign", 2, "Email", "kato@traders", '"kato@traders" is not an email address'],
    ["a TIN of 21 characters", 3, "TIN", "1".repeat(21), "At most 20 characters"],
    ["a one-letter name", 0, "Customer", "P", "At least 2 characters"],
  ])("refuses %s in its cell", async (_, right, label, text, error) => {
    const t = await open();
    typeInto(right, 1, label, text);
    expect(screen.getByRole("alert").textContent).toBe(error);
    await t.settle();
    expect(t.page.server.seen.some((r) => r.method === "PATCH")).toBe(false);
  });

  it("saves an edited cell with one PATCH of the changed key, an emptied e-mail as an empty text", async () => {
    const t = await open();
    typeInto(2, 2, "Email", "");
    await t.settle();
    typeInto(1, 1, "Phone", " 0752 000111 ");
    await t.settle();
    const patches = t.page.server.seen.filter((r) => r.method === "PATCH");
    expect(patches.map((p) => [p.path, p.body])).toEqual([
      ["/customers/c2", { email: "" }],
      ["/customers/c1", { phone: "0752 000111" }],
    ]);
  });

  it("searches name, phone, email and TIN, and says when nothing matches or nobody is on the books", async () => {
    await open();
    const search = screen.getByRole("searchbox", { name: "Search customers" });
    fireEvent.change(search, { target: { value: "1000234" } });
    expect(screen.getByText(/^1 customer ·/)).toBeTruthy();
    fireEvent.change(search, { target: { value: "zzz" } });
    expect(screen.getByText("Nothing matches that search.")).toBeTruthy();
    expect(screen.getByText("Nothing to show.")).toBeTruthy();
    customers = [];
    cleanup();
    await open();
    expect(screen.getByText("No customers yet. Paste a list of them here — name, phone, email — to start.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Export CSV" }).hasAttribute("disabled")).toBe(true);
  });

  it("exports a name or phone a spreadsheet would run as text", async () => {
    customers = [row("c1", "=1+1", { phone: "+256 701 234 567" })];
    const blobs: Blob[] = [];
    Object.assign(URL, { createObjectURL: (b: Blob) => (blobs.push(b), "blob:x"), revokeObjectURL: () => {} });
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    await open();
    fireEvent.click(screen.getByRole("button", { name: "Export CSV" }));
    click.mockRestore();
    expect((await blobs[0]!.text()).split("\n")[1]).toBe("'=1+1,'+256 701 234 567,,,,");
  });

  it("keeps the kept list on screen under the load-error banner", async () => {
    const t = await open();
    failList = true;
    // the sheet reloads after an edit
    typeInto(1, 1, "Phone", "0752 000111");
    await t.settle();
    expect(screen.getByRole("alert").textContent).toContain("The server is busy. Showing the figures from before.");
    expect(screen.getByRole("button", { name: "Try loading your customers again" })).toBeTruthy();
    expect(within(grid()).getByText("Pastor John")).toBeTruthy();
  });
});

describe("entry keys", () => {
  it("open names a customer: the panel shows the details and the figures per currency, void left out of the sums", async () => {
    await open("/light/customers?open=c2");
    const panel = screen.getByRole("complementary", { name: "Ssekandi Hardware" });
    const p = within(panel);
    expect(p.getByText("Details")).toBeTruthy();
    expect(p.getByText("1000234567")).toBeTruthy();
    expect(p.queryByText("Address")).toBeNull();
    expect(p.getByText("Billed (UGX)")).toBeTruthy();
    expect(p.getByText("170,360")).toBeTruthy();
    expect(p.getByText("120,360").className).toBe("vek-cus-owed");
    expect(p.getByText("Billed (USD)")).toBeTruthy();
    expect(p.getByText("125.50")).toBeTruthy();
    expect(p.getByText("0.00").className).toBe("");
    expect(p.getByText("4 invoices on file.")).toBeTruthy();
    expect(window.location.search).toBe("");
  });

  it("open of a customer with only a void invoice counts it on file and shows the phone as a link", async () => {
    await open("/light/customers?open=c1");
    const p = within(screen.getByRole("complementary", { name: "Pastor John" }));
    expect(p.getByRole("link", { name: "+256 752 456 789" }).getAttribute("href")).toBe("tel:+256752456789");
    expect(p.getByText("1 invoice on file.")).toBeTruthy();
    expect(p.queryByText("Details")).toBeNull();
  });

  it("open of a customer not on the books says so", async () => {
    await open("/light/customers?open=gone");
    expect(screen.getByRole("alert").textContent).toBe("That customer is no longer on your books.");
    expect(window.location.search).toBe("");
  });

  it("new opens the form for a new customer with the name focused", async () => {
    await open("/light/customers?new=1");
    const dialog = screen.getByRole("dialog", { name: "New customer" });
    expect(document.activeElement).toBe(within(dialog).getByLabelText("Name"));
    expect(window.location.search).toBe("");
  });
});

describe("the form", () => {
  it("asks for a name, then adds the customer with empty fields as null", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("button", { name: "New customer" }));
    const d = within(screen.getByRole("dialog", { name: "New customer" }));
    expect(screen.queryByRole("button", { name: "New customer" })).toBeNull();
    expect(d.getByText("Esc to close")).toBeTruthy();
    fireEvent.change(d.getByLabelText("Name"), { target: { value: " K " } });
    fireEvent.click(d.getByRole("button", { name: "Add customer" }));
    expect(d.getByRole("alert").textContent).toBe("Give the customer a name.");
    fireEvent.change(d.getByLabelText("Name"), { target: { value: " Kato Traders " } });
    fireEvent.change(d.getByLabelText("TIN"), { target: { value: " 1000999888 " } });
    expect(d.getByLabelText("Notes").getAttribute("placeholder")).toBe("Payment terms, who to ask for, anything worth remembering");
    fireEvent.click(d.getByRole("button", { name: "Add customer" }));
    await t.settle();
    expect(t.asked("/customers").find((r) => r.method === "POST")!.body).toEqual({
      name: "Kato Traders", phone: null, email: null, tin: "1000999888", address: null, notes: null,
    });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText("Kato Traders added.")).toBeTruthy();
  });

  it("edits from the panel and says it updated; a refusal keeps the form with the server's message", async () => {
    const t = await open("/light/customers?open=c1");
    fireEvent.click(within(screen.getByRole("complementary")).getByRole("button", { name: "Edit" }));
    const d = within(screen.getByRole("dialog", { name: "Pastor John" }));
    fireEvent.change(d.getByLabelText("Address"), { target: { value: "Church Road" } });
    fireEvent.click(d.getByRole("button", { name: "Save changes" }));
    await t.settle();
    expect(t.asked("/customers/c1")[0]!.body).toEqual({ name: "Pastor John", phone: "+256 752 456 789", email: null, tin: null, address: "Church Road", notes: null });
    expect(screen.getByText("Pastor John updated.")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "New customer" }));
    const n = within(screen.getByRole("dialog", { name: "New customer" }));
    fireEvent.change(n.getByLabelText("Name"), { target: { value: "Refused Ltd" } });
    fireEvent.click(n.getByRole("button", { name: "Add customer" }));
    await t.settle();
    expect(n.getByRole("alert").textContent).toBe("That name is taken.");
  });

  it("offline, keeps the new customer on this computer and shows the row waiting", async () => {
    const t = await open();
    t.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "New customer" }));
    const d = within(screen.getByRole("dialog", { name: "New customer" }));
    fireEvent.change(d.getByLabelText("Name"), { target: { value: "Offline Oasis" } });
    fireEvent.click(d.getByRole("button", { name: "Add customer" }));
    await t.settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByText(/saved on this device — it will send itself when you are back online\./)).toBeTruthy();
    expect(within(grid()).getByText("Offline Oasis")).toBeTruthy();
    expect(within(grid()).getByText(/Waiting on this computer/)).toBeTruthy();
  });
});

describe("keys and menus", () => {
  it("n opens the form and / focuses the search, but neither while a panel is open; Escape closes the panel", async () => {
    await open();
    press(document.body, "/");
    expect(document.activeElement).toBe(screen.getByRole("searchbox", { name: "Search customers" }));
    press(document.activeElement as HTMLElement, "Escape");
    press(document.body, "N");
    expect(screen.getByRole("dialog", { name: "New customer" })).toBeTruthy();
    press(document.activeElement as HTMLElement, "Escape");
    expect(screen.queryByRole("dialog")).toBeNull();

    act(() => grid().focus());
    fireEvent.keyDown(grid(), { key: "Enter", ctrlKey: true });
    expect(screen.getByRole("complementary", { name: "Pastor John" })).toBeTruthy();
    press(document.body, "n");
    press(document.body, "/");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).not.toBe(screen.getByRole("searchbox", { name: "Search customers" }));
    press(document.body, "Escape");
    expect(screen.queryByRole("complementary")).toBeNull();
  });

  it("the row menu is titled with the name and holds the contact entries", async () => {
    await open();
    fireEvent.contextMenu(within(grid()).getByText("Pastor John"));
    const menu = screen.getByRole("menu");
    expect(menu.querySelector(".sg-float-title")!.textContent).toBe("Pastor John");
    expect(within(menu).getAllByRole("menuitem").map((m) => m.textContent).slice(1, 9)).toEqual([
      "Edit", "New invoice for them", "Record money from them", "Their invoices", "Call", "WhatsApp", "Copy phone number", "Copy name",
    ]);
    fireEvent.click(within(menu).getByRole("menuitem", { name: "New invoice for them" }));
    expect(window.location.pathname + window.location.search).toBe("/light/invoices?new=1&customer=c1");
  });
});

it("offers its own menu to the workspace: New customer, Search customers, Export CSV (off when nothing is listed)", async () => {
  const t = await open();
  t.view.unmount();
  // the modules renderPage loaded afresh, so the menu host is the page's own
  const { default: Page } = await import("./page");
  const menus = await import("@ui/shared/menus");
  function Opener() {
    const host = menus.usePageMenuHost();
    const menu = menus.useContextMenu();
    return <div data-testid="frame" onContextMenu={(e) => menu.open(e, host()?.items ?? [], host()?.title ?? "")} />;
  }
  render(
    <menus.MenuProvider>
      <Opener />
      <Page />
    </menus.MenuProvider>,
  );
  await t.settle();
  const entries = () => {
    fireEvent.contextMenu(screen.getByTestId("frame"));
    return within(screen.getByRole("menu", { name: "Customers" })).getAllByRole("menuitem");
  };
  expect(entries().map((b) => [b.textContent, b.hasAttribute("disabled") || b.getAttribute("aria-disabled") === "true"])).toEqual([
    ["New customerN", false], ["Search customers/", false], ["Export CSV", false],
  ]);
  fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
  fireEvent.change(screen.getByRole("searchbox", { name: "Search customers" }), { target: { value: "nobody" } });
  expect(entries()[2]!.hasAttribute("disabled") || entries()[2]!.getAttribute("aria-disabled") === "true").toBe(true);
  fireEvent.click(entries()[0]!);
  expect(screen.getByRole("dialog", { name: "New customer" })).toBeTruthy();
});
