// @vitest-environment jsdom
// The asset register over the scripted server: the owner's register and
// filters, adding, editing, retiring, deleting, posting, the CSV import, a
// member who is not the owner, and a failed load.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { Asset, Register } from "./assets-logic";

const asset = (over: Partial<Asset>): Asset => ({
  id: "a1", name: "Chest freezer", category_label: "Equipment", notes: null, acquisition_cost_minor: 2_400_000, salvage_value_minor: 200_000,
  useful_life_months: 60, depreciation_method: "straight_line", placed_in_service_at: "2025-11-01T00:00:00.000Z", is_active: true,
  net_book_value_minor: 1_923_000, accumulated_depreciation_minor: 477_000, monthly_depreciation_minor: 36_667, depreciation_progress_ratio: 0.22,
  ...over,
});

const REGISTER: Register = {
  currency: "UGX",
  total_cost_minor: 9_800_000,
  total_accumulated_depreciation_minor: 2_000_000,
  total_net_book_value_minor: 7_800_000,
  monthly_depreciation_minor: 150_000,
  assets: [
    asset({}),
    asset({ id: "a2", name: "Bajaj Boxer", category_label: "Vehicles", depreciation_method: "declining_balance", depreciation_progress_ratio: 0.92 }),
    asset({ id: "a3", name: "Old cash register", category_label: "Office Equipment", is_active: false, depreciation_progress_ratio: 1 }),
  ],
};

function server(opts: { fail?: Partial<Record<string, Reply>>; register?: Register } = {}) {
  const sent: SeenRequest[] = [];
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET" && req.path === "/assets/workspace") return opts.fail?.load ?? { status: 200, json: opts.register ?? REGISTER };
    sent.push(req);
    const refused = opts.fail?.[`${req.method} ${req.path}`];
    if (refused) return refused;
    if (req.method === "DELETE") return { status: 204 };
    return { status: req.method === "POST" ? 201 : 200, json: { id: "new", ...(req.body as object) } };
  };
  return { serve, sent };
}

const open = (s: ReturnType<typeof server>, role = "owner") => renderPage(() => import("./page"), { path: "/light/assets", serve: s.serve, role });
const button = (name: string | RegExp) => screen.getByRole("button", { name });
const card = (name: string) => screen.getByText(name).closest("li") as HTMLElement;

describe("asset register", () => {
  it("shows the figures and the active assets; status, category and search filter them", async () => {
    await open(server());
    for (const label of ["Total asset cost", "Accumulated dep.", "Net book value", "Monthly dep. expense"]) expect(screen.getAllByText(label).length).toBeGreaterThan(0);
    expect(screen.getByText("Depreciation that stays understandable")).toBeTruthy();
    expect(screen.getByText("2 active · 1 retired")).toBeTruthy();
    expect(screen.queryByText("Old cash register")).toBeNull();
    expect(within(card("Bajaj Boxer")).getByText("92% consumed")).toBeTruthy();
    expect(within(card("Chest freezer")).getByText(/^Equipment · Straight Line · in service /)).toBeTruthy();

    fireEvent.click(screen.getByRole("tab", { name: "Retired" }));
    expect(within(card("Old cash register")).getByText("Retired")).toBeTruthy();
    expect(within(card("Old cash register")).queryByRole("button", { name: "Post depreciation" })).toBeNull();
    fireEvent.click(screen.getByRole("tab", { name: "All" }));
    fireEvent.click(button(/^Vehicles/));
    expect(screen.queryByText("Chest freezer")).toBeNull();
    fireEvent.click(button("All categories"));
    fireEvent.change(screen.getByRole("searchbox", { name: "Search assets…" }), { target: { value: "zzz" } });
    expect(screen.getByText("No assets match these filters")).toBeTruthy();
    expect(screen.getByText("Try adjusting the status or category filter.")).toBeTruthy();

    fireEvent.click(screen.getByRole("tab", { name: "By Category" }));
    expect(screen.getAllByRole("listitem").map((li) => li.getAttribute("aria-label"))).toEqual(["Equipment", "Vehicles", "Office Equipment"]);
  });

  it("adds an asset with the form's defaults and reloads", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(button("+ Add asset"));
    const form = screen.getByRole("region", { name: "New fixed asset" });
    expect((within(form).getByRole("button", { name: "Add fixed asset" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(within(form).getByLabelText("Asset name *"), { target: { value: "Generator" } });
    fireEvent.change(within(form).getByLabelText("Acquisition cost (UGX) *"), { target: { value: "3,600,000" } });
    fireEvent.click(within(form).getByRole("button", { name: "Add fixed asset" }));
    await p.settle();
    expect(s.sent.map((r) => [r.method, r.path])).toEqual([["POST", "/assets"]]);
    expect(s.sent[0]!.body).toMatchObject({ name: "Generator", category_label: "Equipment", acquisition_cost_minor: 3_600_000, salvage_value_minor: 0, useful_life_months: 36, notes: null });
    expect(p.asked("/assets/workspace").length).toBeGreaterThan(1);
    expect(screen.queryByRole("region", { name: "New fixed asset" })).toBeNull();
  });

  it("edits: a cost of 0 is refused, a save sends the form, retire and delete after asking", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(within(card("Chest freezer")).getByRole("button", { name: "▼ Edit" }));
    const edit = screen.getByRole("region", { name: "Edit asset" });
    fireEvent.change(within(edit).getByLabelText("Acquisition cost (UGX)"), { target: { value: "0" } });
    fireEvent.click(within(edit).getByRole("button", { name: "Save" }));
    expect(screen.getByText("Acquisition cost must be greater than zero.")).toBeTruthy();
    expect(s.sent).toHaveLength(0);
    fireEvent.change(within(edit).getByLabelText("Acquisition cost (UGX)"), { target: { value: "2500000" } });
    fireEvent.click(within(edit).getByRole("button", { name: "Save" }));
    await p.settle();
    expect(s.sent[0]).toMatchObject({ method: "PATCH", path: "/assets/a1", body: { acquisition_cost_minor: 2_500_000, category_label: "Equipment" } });

    fireEvent.click(within(card("Chest freezer")).getByRole("button", { name: "▼ Edit" }));
    fireEvent.click(button("Retire asset"));
    await p.settle();
    expect(s.sent[1]).toMatchObject({ method: "PATCH", path: "/assets/a1", body: { is_active: false } });

    fireEvent.click(within(card("Chest freezer")).getByRole("button", { name: "▼ Edit" }));
    fireEvent.click(button("Delete"));
    expect(screen.getByText('Delete "Chest freezer"?')).toBeTruthy();
    fireEvent.click(button("Delete asset"));
    await p.settle();
    expect(s.sent[2]).toMatchObject({ method: "DELETE", path: "/assets/a1" });
  });

  it("posts depreciation one asset at a time, and says when it could not", async () => {
    const s = server({ fail: { "POST /journals/assets/a2/depreciation": { status: 409, json: { detail: "This asset is fully depreciated." } } } });
    const p = await open(s);
    fireEvent.click(within(card("Chest freezer")).getByRole("button", { name: "Post depreciation" }));
    expect((within(card("Bajaj Boxer")).getByRole("button", { name: "Post depreciation" }) as HTMLButtonElement).disabled).toBe(true);
    await p.settle();
    expect(s.sent[0]).toMatchObject({ method: "POST", path: "/journals/assets/a1/depreciation" });
    fireEvent.click(within(card("Bajaj Boxer")).getByRole("button", { name: "Post depreciation" }));
    await p.settle();
    expect(screen.getByText("Could not post depreciation.")).toBeTruthy();
  });

  it("imports a file row by row and reports the first three issues and how many more", async () => {
    const s = server({ fail: { "POST /assets": { status: 422, json: { detail: "Name taken" } } } });
    const p = await open(s);
    const rows = ["Asset Name,Purchase Price", "Van,\"1,200\"", ...Array.from({ length: 9 }, (_, i) => `Item ${i},0`)];
    const file = new File([rows.join("\n")], "assets.csv", { type: "text/csv" });
    fireEvent.change(screen.getByLabelText("CSV file to import"), { target: { files: [file] } });
    await p.settle();
    await p.settle();
    expect(s.sent.map((r) => r.path)).toEqual(["/assets"]);
    expect(screen.getByText("Imported 0 of 10 assets. Issues: Row 2: Name taken · Row 3: invalid cost · Row 4: invalid cost (+7 more)")).toBeTruthy();
  });

  it("offline, an import sends nothing, keeps nothing waiting and claims nothing imported", async () => {
    const s = server();
    const p = await open(s);
    p.page.online.value = false;
    const file = new File(["Asset Name,Purchase Price\nVan,1200\nDesk,300"], "assets.csv", { type: "text/csv" });
    fireEvent.change(screen.getByLabelText("CSV file to import"), { target: { files: [file] } });
    await p.settle();
    await p.settle();
    expect(s.sent).toEqual([]);
    expect(screen.getByText(/^Imported 0 of 2 .*Row 2: You are offline/)).toBeTruthy();
    const { readOfflineSyncQueue } = await import("@ui/api");
    expect(readOfflineSyncQueue()).toEqual([]);
  });

  it("refuses a file without a cost column before sending a row", async () => {
    const s = server();
    const p = await open(s);
    const file = new File(["Name,Category\nVan,Vehicles"], "assets.csv", { type: "text/csv" });
    fireEvent.change(screen.getByLabelText("CSV file to import"), { target: { files: [file] } });
    await p.settle();
    expect(screen.getByText(/^Couldn't find the required columns/)).toBeTruthy();
    expect(s.sent).toHaveLength(0);
  });

  it("a member who is not the owner may edit and retire but not add, import, export, template or post", async () => {
    await open(server(), "staff");
    for (const name of ["+ Add asset", "⬆ Import CSV", "⬇ Export CSV", "Template"]) expect(screen.queryByRole("button", { name })).toBeNull();
    expect((within(card("Chest freezer")).getByRole("button", { name: "Post depreciation" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(within(card("Chest freezer")).getByRole("button", { name: "▼ Edit" }));
    expect(button("Retire asset")).toBeTruthy();
  });

  it("a failed load shows zero figures and the empty register", async () => {
    await open(server({ fail: { load: { status: 500, json: { detail: "down" } } } }));
    expect(screen.getByText("Register your first fixed asset")).toBeTruthy();
    expect(screen.getByText("No fixed assets yet")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
