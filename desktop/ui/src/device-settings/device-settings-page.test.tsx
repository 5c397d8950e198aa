// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { readCachedApiData, setWebToken } from "../api";
import { installFakeIpc, type FakeIpcControl } from "../platform/fake-ipc";
import { SessionProvider } from "../shared/session";
import type { BackupStatus, SessionView } from "../start/native-types";
import { DeviceSettingsPage } from "./device-settings-page";
import type { FilingView } from "./filing-texts";
import { UpdateController } from "./update-state";
import { settle } from "../shared/test-support";

const session: SessionView = {
  signed_in: true,
  server_url: "http://127.0.0.1:8787",
  user: { id: "u1", email: "ann@shop.ug", display_name: null },
  business: { id: "b1", name: "Acme Shop", base_currency: "UGX", country_code: "UG", membership_role: "owner" },
  auth_expired: false,
  catalog_ready: true,
  last_sync_at: null,
  last_sync_error: null,
  queue: { queued: 0, failed: 0, oldest_queued_at: null },
  data_dir: "/home/ann/.local/share/vek",
};

const filing = (over: Partial<FilingView["settings"]> = {}): FilingView => ({
  settings: {
    root_dir: null,
    auto_save: true,
    group_by_business: true,
    group_by_month: false,
    save_till_receipts: true,
    save_shift_reports: false,
    save_prints: true,
    save_downloads: true,
    auto_print_dialog: false,
    custom_folders: { receipts: "01 - Receipts" },
    ...over,
  },
  resolved_root: "/home/ann/Documents/VEK",
  default_root: "/home/ann/Documents/VEK",
  business_name: "Acme Shop",
  folders: [
    { key: "receipts", folder_name: "01 - Receipts", default_name: "Receipts", description: "Till receipts", path: "/d/Receipts", exists: true },
    { key: "invoices", folder_name: "Invoices", default_name: "Invoices", description: "Printed invoices", path: "/d/Invoices", exists: false },
  ],
  recent: [],
});

const backup: BackupStatus = {
  backup_dir: "/data/backups",
  live_path: "/data/backups/acme-shop-live.sql",
  mirror_path: null,
  last_updated_at: null,
  live_bytes: 1536,
  counts: { products: 12, customers: 3, money_locations: 2, sales: 140, held_sales: 0, snapshots: 9, queued_outbox: 1, local_overrides: 0 },
  files: [{ filename: "acme-shop-live.sql", path: "/data/backups/acme-shop-live.sql", bytes: 1536, modified_at: "", is_live: true }],
};

const layout = { nav: "dock" as const, hideDock: false, hideSidebar: false };

function setup(answers: Record<string, unknown> = {}, before?: (fake: FakeIpcControl) => void) {
  const fake = installFakeIpc({
    answers: {
      session,
      device_setting_get: null,
      device_setting_set: null,
      list_printers: ["Office", "Kitchen"],
      filing_status: filing(),
      backup_status: backup,
      legacy_inspect: null,
      "autostart:is_enabled": false,
      "autostart:enable": null,
      "app:version": "2.0.6",
      "window:set_fullscreen": null,
      "updater:check": null,
      ...answers,
    },
  });
  before?.(fake);
  const controls = { setNav: vi.fn(), setHideDock: vi.fn(), setHideSidebar: vi.fn() };
  const updates = new UpdateController({ check: async () => null, relaunch: async () => {}, now: () => new Date() });
  render(
    <SessionProvider>
      <DeviceSettingsPage layout={layout} layoutControls={controls} updates={updates} />
    </SessionProvider>,
  );
  return { fake, controls, updates };
}

const section = (name: string) => screen.getByRole("region", { name });

beforeEach(() => localStorage.clear());
afterEach(() => {
  delete window.__VEK_FAKE__;
  setWebToken(null);
});

describe("desktop settings page", () => {
  it("waits for the printer setting, then shows every section in order", async () => {
    let release: (v: unknown) => void = () => {};
    setup({}, (fake) => fake.handle("device_setting_get", () => new Promise((r) => (release = r))));
    await settle();
    expect(screen.queryByRole("heading", { name: "Desktop settings" })).toBeNull();
    release(null);
    await screen.findByRole("region", { name: "Receipt printer" });
    await screen.findByRole("region", { name: "Print and save locations" });
    await screen.findByRole("region", { name: "Local SQL backup" });
    const names = screen.getAllByRole("region").map((r) => r.getAttribute("aria-label"));
    expect(names).toEqual([
      "How you get around",
      "Print and save locations",
      "Local SQL backup",
      "Till mode",
      "Updates",
      "Receipt printer",
      "This computer",
    ]);
    const facts = within(section("This computer"));
    expect(facts.getByText("ann@shop.ug")).toBeTruthy();
    expect(facts.getByText("Acme Shop · UGX · owner")).toBeTruthy();
  });

  it("saves a preview printer with the business name as heading, then a network one", async () => {
    const { fake } = setup();
    const printer = within(await screen.findByRole("region", { name: "Receipt printer" }));
    expect(printer.getByRole("button", { name: "Print window / PDF" }).getAttribute("aria-pressed")).toBe("true");
    expect((printer.getByLabelText("Receipt heading") as HTMLInputElement).value).toBe("Acme Shop");
    expect(printer.queryByRole("button", { name: "Open the drawer" })).toBeNull();
    fireEvent.click(printer.getByRole("button", { name: "Save" }));
    expect(
      await printer.findByText("Saved. Receipts open in the Desktop Print window (for any system printer or PDF) and auto-save to Receipts/."),
    ).toBeTruthy();
    expect(fake.callsOf("device_setting_set")).toEqual([
      { key: "printer", value: { target: null, paper: "mm80", kick_drawer: true, auto_print: true, header: "Acme Shop", footer: null } },
    ]);

    fireEvent.click(printer.getByRole("button", { name: "Network (IP)" }));
    fireEvent.click(printer.getByRole("button", { name: "Save" }));
    expect(printer.getByRole("alert").textContent).toBe("Say where the printer is first, or choose Print window / PDF.");
    fireEvent.change(printer.getByLabelText("Printer address"), { target: { value: " 127.0.0.1 " } });
    fireEvent.change(printer.getByLabelText("Port"), { target: { value: "9a1b0c0" } });
    expect((printer.getByLabelText("Port") as HTMLInputElement).value).toBe("9100");
    fireEvent.change(printer.getByLabelText("Port"), { target: { value: "" } });
    fake.fail("print_test_page", "Could not reach the printer at 127.0.0.1:9100.");
    fireEvent.click(printer.getByRole("button", { name: "Print a test page" }));
    await waitFor(() => expect(printer.getByRole("alert").textContent).toBe("Could not reach the printer at 127.0.0.1:9100."));
    fake.answer("print_test_page", null);
    fake.answer("open_drawer", null);
    fireEvent.click(printer.getByRole("button", { name: "Print a test page" }));
    await printer.findByText("Test page sent. The number ruler should fill one line exactly.");
    expect(fake.callsOf("print_test_page")[0]).toMatchObject({
      target: { kind: "network", host: "127.0.0.1", port: 9100 },
      label: "127.0.0.1:9100",
      paper: "mm80",
      kickDrawer: false,
    });
    fireEvent.click(printer.getByRole("button", { name: "Open the drawer" }));
    await printer.findByText("Drawer pulse sent.");
    expect(fake.callsOf("open_drawer")).toEqual([{ target: { kind: "network", host: "127.0.0.1", port: 9100 } }]);
  });

  it("refuses a port past 65535 instead of saying it was saved", async () => {
    const { fake } = setup({ print_test_page: null, open_drawer: null });
    const printer = within(await screen.findByRole("region", { name: "Receipt printer" }));
    fireEvent.click(printer.getByRole("button", { name: "Network (IP)" }));
    fireEvent.change(printer.getByLabelText("Printer address"), { target: { value: "10.0.0.9" } });
    fireEvent.change(printer.getByLabelText("Port"), { target: { value: "70000" } });
    for (const name of ["Save", "Print a test page", "Open the drawer"]) {
      fireEvent.click(printer.getByRole("button", { name }));
      expect(printer.getByRole("alert").textContent).toBe("The port must be a number from 0 to 65535.");
    }
    await settle();
    expect(printer.queryByText(/^Saved\./)).toBeNull();
    expect(fake.callsOf("device_setting_set")).toEqual([]);
    expect(fake.callsOf("print_test_page")).toEqual([]);
    expect(fake.callsOf("open_drawer")).toEqual([]);

    fireEvent.change(printer.getByLabelText("Port"), { target: { value: "9100" } });
    fireEvent.click(printer.getByRole("button", { name: "Save" }));
    await printer.findByText("Saved. Receipts print on this hardware printer from the next sale.");
    expect(fake.callsOf("device_setting_set")[0]).toMatchObject({ value: { target: { kind: "network", host: "10.0.0.9", port: 9100 } } });
  });

  it("fills the form from a stored system printer and opens the preview test page", async () => {
    const { fake } = setup({
      device_setting_get: { target: { kind: "cups", queue: "Kitchen" }, paper: "mm58", kick_drawer: false, header: null, footer: "Bye" },
      open_print_preview: null,
    });
    const printer = within(await screen.findByRole("region", { name: "Receipt printer" }));
    expect(printer.getByRole("button", { name: "System printer" }).getAttribute("aria-pressed")).toBe("true");
    await waitFor(() => expect((printer.getByLabelText("Installed system printer") as HTMLSelectElement).value).toBe("Kitchen"));
    expect((printer.getByLabelText("58 mm (32 characters)") as HTMLInputElement).checked).toBe(true);
    expect((printer.getByLabelText("Receipt heading") as HTMLInputElement).value).toBe("");
    fireEvent.click(printer.getByRole("button", { name: "Print window / PDF" }));
    fireEvent.click(printer.getByRole("button", { name: "Print a test page" }));
    await printer.findByText("Opened test receipt in the print window.");
    const args = fake.callsOf("open_print_preview")[0];
    expect(args).toMatchObject({ title: "Printer Test", activity: "receipts", route: "/device", width: 500, height: 680, triggerPrint: true, preparing: false });
    expect(String(args?.html)).toContain("<b>Acme Shop</b>");
    expect(String(args?.html)).toContain("<p>Bye</p>");
  });

  it("files settings: switches save at once, dependants grey out, subfolders and events", async () => {
    const { fake } = setup();
    const saved: unknown[] = [];
    fake.handle("filing_save_settings", (a) => {
      saved.push(a);
      return filing(a.settings as FilingView["settings"]);
    });
    fake.answer("filing_ensure_folders", filing());
    const box = within(await screen.findByRole("region", { name: "Print and save locations" }));
    expect(box.getByText("Auto-filing active")).toBeTruthy();
    expect(box.getByText("Layout: /home/ann/Documents/VEK / Acme Shop / <Activity Subfolder>")).toBeTruthy();

    fireEvent.click(box.getByRole("switch", { name: /Automatically save prints/ }));
    await box.findByText("Paused");
    expect(saved[0]).toMatchObject({ createFolders: false, settings: { auto_save: false, save_shift_reports: false } });
    const shifts = box.getByRole("switch", { name: /Save X & Z shift reports/ }) as HTMLInputElement;
    expect(shifts.disabled).toBe(true);
    expect(shifts.checked).toBe(false);
    expect((box.getByRole("switch", { name: /Save every till sale receipt/ }) as HTMLInputElement).checked).toBe(true);
    expect((box.getByRole("switch", { name: /Open system print dialog/ }) as HTMLInputElement).disabled).toBe(false);
    expect((box.getByRole("switch", { name: /Automatically save prints/ }) as HTMLInputElement).disabled).toBe(false);
    expect(box.queryByRole("status")).toBeNull();

    fireEvent.click(box.getByRole("button", { name: "Create subfolders now" }));
    expect(await box.findByText("All 2 activity subfolders are ready in /home/ann/Documents/VEK.")).toBeTruthy();

    fireEvent.click(box.getByRole("button", { name: "Customise subfolder names" }));
    fireEvent.change(box.getByLabelText("Receipts"), { target: { value: "   " } });
    fireEvent.click(box.getByRole("button", { name: "Save subfolder names" }));
    await box.findByText("Activity subfolder names saved and created.");
    expect(saved.at(-1)).toMatchObject({ createFolders: true, settings: { custom_folders: {} } });

    fireEvent.click(box.getByRole("button", { name: "Type path" }));
    expect((box.getByRole("button", { name: "Apply path" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(box.getByLabelText("Save folder path"), { target: { value: "  /mnt/shop  " } });
    fireEvent.click(box.getByRole("button", { name: "Apply path" }));
    await box.findByText("Save folder updated and subfolders created.");
    expect(saved.at(-1)).toMatchObject({ createFolders: true, settings: { root_dir: "/mnt/shop" } });
    expect(box.getByRole("button", { name: "Use default (/home/ann/Documents/VEK)" })).toBeTruthy();

    const reads = fake.callsOf("filing_status").length;
    act(() => fake.fire("vek:file-saved", { path: "/d/Receipts/r.pdf" }));
    await waitFor(() => expect(fake.callsOf("filing_status").length).toBe(reads + 1));
  });

  it("keeps typed subfolder names through a settings reload until saved or hidden", async () => {
    const { fake } = setup();
    fake.handle("filing_save_settings", (a) => filing(a.settings as FilingView["settings"]));
    const box = within(await screen.findByRole("region", { name: "Print and save locations" }));
    fireEvent.click(box.getByRole("button", { name: "Customise subfolder names" }));
    const receipts = () => box.getByLabelText("Receipts") as HTMLInputElement;
    expect(receipts().value).toBe("01 - Receipts");
    fireEvent.change(receipts(), { target: { value: "01 - Till" } });
    fireEvent.change(box.getByLabelText("Invoices"), { target: { value: "02 - Invoices" } });

    // A sale files its receipt while the user types: the settings are read again.
    const reads = fake.callsOf("filing_status").length;
    act(() => fake.fire("vek:file-saved", { path: "/d/Receipts/r.pdf" }));
    await waitFor(() => expect(fake.callsOf("filing_status").length).toBe(reads + 1));
    await act(async () => {});
    expect(receipts().value).toBe("01 - Till");
    expect((box.getByLabelText("Invoices") as HTMLInputElement).value).toBe("02 - Invoices");

    // Hiding the boxes cancels what was typed.
    fireEvent.click(box.getByRole("button", { name: "Hide folder renaming" }));
    fireEvent.click(box.getByRole("button", { name: "Customise subfolder names" }));
    expect(receipts().value).toBe("01 - Receipts");

    fireEvent.change(receipts(), { target: { value: "Till slips" } });
    fireEvent.click(box.getByRole("button", { name: "Save subfolder names" }));
    await box.findByText("Activity subfolder names saved and created.");
    expect(fake.callsOf("filing_save_settings").at(-1)).toMatchObject({ settings: { custom_folders: { receipts: "Till slips" } } });
    expect(receipts().value).toBe("Till slips");
  });

  it("exports and imports an SQL backup through the dialogs", async () => {
    const { fake } = setup({
      "dialog:save": "/home/ann/acme.sql",
      "dialog:open": "/home/ann/old.sql",
      backup_export_sql: { path: "/home/ann/acme.sql" },
      backup_import_sql: {
        report: { business_id: "b1", counts: { products: 2, customers: 1, sales: 5, snapshots: 3 } },
        snapshots: [
          ["/invoices", [{ id: "i1" }]],
          ["mutation:1", {}],
        ],
      },
      products: [{ id: "p1", name: "Sugar", category: "Food", price_minor: 4500, currency: "UGX", sku: null, barcode: null, unit_label: null, track_stock: true, available_qty: 3, image_thumb_url: null, unit: "pcs", unit_scale: 1 }],
      customers: [{ id: "c1", name: "Bob", phone: "0700" }],
    });
    setWebToken("tok");
    const changed = vi.fn();
    window.addEventListener("vek:workspace-changed", changed);
    const box = within(await screen.findByRole("region", { name: "Local SQL backup" }));
    expect(box.getByText("Live SQL file in app storage (1.5 KB)")).toBeTruthy();
    expect(box.getByText("1 offline change protected in SQL")).toBeTruthy();
    expect(box.getByText("Live · never")).toBeTruthy();

    fireEvent.click(box.getByRole("button", { name: "Export .sql file…" }));
    await box.findByText("Exported portable SQL copy to /home/ann/acme.sql");
    const asked = fake.callsOf("dialog:save")[0];
    expect(asked).toMatchObject({ title: "Export SQL Backup / Migration File", filters: [{ name: "SQL Backup", extensions: ["sql"] }] });
    expect(String(asked?.defaultPath)).toMatch(/^acme-shop-\d{4}-\d{2}-\d{2}\.sql$/);
    expect(fake.callsOf("backup_export_sql")).toEqual([{ path: "/home/ann/acme.sql" }]);

    fireEvent.click(box.getByRole("button", { name: "Import / Migrate .sql…" }));
    await box.findByText("Imported 2 products, 1 customers, 5 sales and 3 data snapshots from SQL.");
    window.removeEventListener("vek:workspace-changed", changed);
    expect(fake.callsOf("dialog:open")[0]).toMatchObject({ title: "Import or Migrate VEK .sql Backup", multiple: false, directory: false });
    expect(fake.callsOf("backup_import_sql")).toEqual([{ path: "/home/ann/old.sql" }]);
    expect(readCachedApiData("tok", "/invoices")).toEqual([{ id: "i1" }]);
    expect(readCachedApiData("tok", "mutation:1")).toBeFalsy();
    expect(readCachedApiData("tok", "/products?include_inactive=false")).toMatchObject([{ id: "p1", business_id: "b1", category_label: "Food" }]);
    expect(readCachedApiData("tok", "/customers?include_inactive=false")).toMatchObject([{ id: "c1", phone: "0700", tin: null }]);
    expect(changed).toHaveBeenCalledOnce();

    act(() => fake.fire("vek:sql-backup", { ...backup, live_bytes: 3 * 1048576 }));
    expect(await box.findByText("Live SQL file in app storage (3.00 MB)")).toBeTruthy();

    fake.answer("dialog:save", null);
    const exports = fake.callsOf("backup_export_sql").length;
    fireEvent.click(box.getByRole("button", { name: "Export .sql file…" }));
    await settle();
    expect(fake.callsOf("backup_export_sql").length).toBe(exports);
  });

  it("switches kiosk and start at login, and checks for updates", async () => {
    const { fake } = setup();
    const till = within(await screen.findByRole("region", { name: "Till mode" }));
    const atLogin = till.getByRole("switch", { name: /Start with the computer/ }) as HTMLInputElement;
    await waitFor(() => expect(atLogin.disabled).toBe(false));
    fireEvent.click(till.getByRole("switch", { name: /Kiosk/ }));
    expect(localStorage.getItem("vek.kiosk")).toBe("1");
    expect(fake.callsOf("window:set_fullscreen")).toEqual([{ label: "main", value: true }]);
    expect(window.location.pathname).toBe("/till");

    fake.answer("autostart:is_enabled", true);
    fireEvent.click(atLogin);
    await waitFor(() => expect(atLogin.checked).toBe(true));
    expect(fake.callsOf("autostart:enable")).toHaveLength(1);
    fake.fail("autostart:disable", "Could not remove the autostart entry.");
    fireEvent.click(atLogin);
    expect(await till.findByRole("alert")).toHaveProperty("textContent", "Could not remove the autostart entry.");

    const updates = within(section("Updates"));
    expect(await updates.findByText("VEK Desktop 2.0.6")).toBeTruthy();
    expect(updates.getByText("VEK Desktop checks by itself when it opens and every few hours.")).toBeTruthy();
    fireEvent.click(updates.getByRole("button", { name: "Check for updates" }));
    expect(await updates.findByText("You have the newest version.")).toBeTruthy();
    expect(updates.getByText("Last checked just now")).toBeTruthy();
  });

  it("offers the older till without Later", async () => {
    setup({ legacy_inspect: { queued_sales: 2, queued_other: 0, failed: 0, held: 0, printer: null, signed_in_as: null } });
    const older = within(await screen.findByRole("region", { name: "The older version's till" }));
    expect(older.getByRole("button", { name: "Bring it across" })).toBeTruthy();
    expect(older.queryByRole("button", { name: "Later" })).toBeNull();
  });
});
