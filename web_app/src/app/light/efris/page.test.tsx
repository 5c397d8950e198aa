// @vitest-environment jsdom
// The EFRIS page over the scripted server: off and on, the identity and
// pricing saves, the keystore upload, the till pause, the queue, the test,
// load failures and offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { EfrisQueue, EfrisStatus } from "./efris-types";

const STATUS: EfrisStatus = {
  enabled: true, ready: false, missing: ["device key"], environment: "Sandbox", endpoint: "https://efris.test/ws", is_production: false,
  fields: { tin: "1000023516", device_no: "1000023516_02", taxpayer_id: "", longitude: "32.5699", latitude: "0.3350", api_url: "" },
  prices_include_tax: true, default_tax_category: "standard",
  tax_categories: [{ code: "standard", label: "Standard rated (18%)" }, { code: "exempt", label: "Exempt" }],
  pos_enabled: true, pos_paused_at: null, last_check: null, key: null,
};
const KEY = {
  readable: true, problem: null, thumbprint_sha1: "AB:CD:EF", thumbprint_sha1_compact: "ABCDEF", certificate_type_portal: "Self Signed",
  valid_from_portal: "17/12/2026", valid_to_portal: "14/12/2036", public_key_b64: "MIIBIjANBgkq", key_algorithm: "RSA", key_bits: 2048,
  subject_cn: "VEK till", valid_to: "2036-12-14T02:24:25.000Z", days_remaining: 3649, expired: false, warnings: [],
};
const STEPS = [
  { key: "enabled", label: "Switch EFRIS on", detail: "EFRIS is on.", done: true },
  { key: "goods_registered", label: "Register your products", detail: "8 of 20 coded products are in URA's goods list.", done: false },
];

function server(start: Partial<EfrisStatus> = {}, q: EfrisQueue = { summary: { outstanding: 0, submitted: 0, blocked: 0 }, items: [] }) {
  let status: EfrisStatus = { ...STATUS, ...start };
  let refuse: Reply | null = null;
  let load: Reply | null = null;
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET" && load) return load;
    if (req.path === "/efris/status") return { status: 200, json: status };
    if (req.path === "/efris/readiness") return { status: 200, json: { steps: STEPS } };
    if (req.path === "/efris/queue") return { status: 200, json: q };
    if (refuse) return refuse;
    const body = req.body as Record<string, unknown>;
    if (req.path === "/efris/settings") {
      status = { ...status, ...body, fields: { ...status.fields, ...body } } as EfrisStatus;
      return { status: 200, json: status };
    }
    if (req.path === "/efris/key") {
      status = { ...status, key: KEY, ready: true, missing: [] };
      return { status: 200, json: { warnings: [] } };
    }
    if (req.path === "/efris/pos/pause") {
      status = { ...status, pos_paused_at: body.paused ? "2026-12-17T09:30:00Z" : null };
      return { status: 200, json: { paused: body.paused } };
    }
    if (req.path === "/efris/goods/register") return { status: 200, json: { registered: 12, sent: 12, errors: [] } };
    if (req.path === "/efris/queue/retry") return { status: 200, json: { tried: 2, submitted: 1 } };
    if (req.path === "/efris/check") {
      return {
        status: 200,
        json: { checks: [
          { name: "Reach URA", interface: "—", ok: true, detail: "Answered.", hint: "" },
          { name: "Key exchange", interface: "T104", ok: false, detail: "No device key is stored.", hint: "Upload the keystore under Device key." },
        ] },
      };
    }
    return undefined;
  };
  return { serve, refuse: (r: Reply | null) => void (refuse = r), failLoads: (r: Reply | null) => void (load = r) };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/efris", serve: s.serve });
const section = (name: string) => screen.getByRole("region", { name });
const notice = () => screen.getByRole("status").textContent;
const gets = (p: Awaited<ReturnType<typeof open>>, path: string) => p.asked(path).filter((r) => r.method === "GET").length;

describe("the EFRIS page", () => {
  it("off: only the status and the readiness steps, and switching on reloads everything", async () => {
    const s = server({ enabled: false, missing: ["TIN", "device number", "device key"] });
    const p = await open(s);
    expect(screen.getByRole("heading", { name: "EFRIS" })).toBeTruthy();
    expect(screen.getByText("Uganda Revenue Authority electronic invoicing")).toBeTruthy();
    expect(screen.getAllByRole("region").map((r) => r.getAttribute("aria-label"))).toEqual(["Status", "Before your first fiscal invoice"]);
    expect(within(section("Status")).getByText("Off")).toBeTruthy();
    expect(screen.getByText("Nothing is sent to URA. Your invoices work exactly as they do now.")).toBeTruthy();
    expect(p.asked("/efris/queue")).toHaveLength(0);
    const steps = within(section("Before your first fiscal invoice")).getAllByRole("listitem");
    expect(steps.map((li) => li.textContent)).toEqual([
      "✓Switch EFRIS onEFRIS is on.",
      "○Register your products8 of 20 coded products are in URA's goods list.Register with URA",
    ]);

    const before = gets(p, "/efris/readiness");
    fireEvent.click(screen.getByRole("button", { name: "Switch on" }));
    await p.settle();
    expect(p.page.server.writes().map((r) => [r.method, r.path, r.body])).toEqual([["PUT", "/efris/settings", { enabled: true }]]);
    expect(notice()).toBe("EFRIS is on. Finish the steps below before issuing an invoice you need fiscalised.");
    expect(gets(p, "/efris/readiness")).toBe(before + 1);
    expect(within(section("Status")).getByText("On, not finished")).toBeTruthy();
    expect(screen.getByText("Nothing is sent yet. Still needed: TIN, device number, device key.")).toBeTruthy();
    expect(screen.getByText("Sandbox · https://efris.test/ws")).toBeTruthy();
    expect(p.asked("/efris/queue").length).toBeGreaterThan(0);
    // an empty queue hides the fiscalising section
    expect(screen.queryByRole("region", { name: "Fiscalising" })).toBeNull();
  }, 30_000);

  it("production is said in bold; switching off says what stops", async () => {
    const p = await open(server({ ready: true, missing: [], is_production: true }));
    expect(within(section("Status")).getByText("On and enrolled")).toBeTruthy();
    expect(screen.getByText("Production.").tagName).toBe("STRONG");
    fireEvent.click(screen.getByRole("button", { name: "Switch off" }));
    await p.settle();
    expect(notice()).toBe("EFRIS is off. Invoices are no longer sent to URA.");
  });

  it("the identity boxes hold what is stored and save all six trimmed, an emptied one as empty", async () => {
    const p = await open(server());
    const box = (label: string) => within(section("Who you are to URA")).getByLabelText(label) as HTMLInputElement;
    expect(box("TIN").value).toBe("1000023516");
    expect(box("Device number (DSN)").placeholder).toBe("From the URA portal, e.g. 1000023516_02");
    expect(box("Taxpayer ID").placeholder).toBe("Issued with the device. Not the TIN. Blank sends 1");
    fireEvent.change(box("Longitude"), { target: { value: "" } });
    fireEvent.change(box("Taxpayer ID"), { target: { value: "  4471 " } });
    fireEvent.click(within(section("Who you are to URA")).getByRole("button", { name: "Save" }));
    await p.settle();
    expect(p.page.server.writes()[0]!.body).toEqual({
      tin: "1000023516", device_no: "1000023516_02", taxpayer_id: "4471", longitude: "", latitude: "0.3350", api_url: "",
    });
    expect(notice()).toBe("Saved.");
    expect(box("Taxpayer ID").value).toBe("4471");

    fireEvent.change(within(section("How you price")).getByLabelText("Prices on my invoices"), { target: { value: "before" } });
    await p.settle();
    fireEvent.change(within(section("How you price")).getByLabelText("Default tax treatment for a product with none of its own"), { target: { value: "exempt" } });
    await p.settle();
    expect(p.page.server.writes().slice(1).map((r) => r.body)).toEqual([{ prices_include_tax: false }, { default_tax_category: "exempt" }]);
  });

  it("uploads the keystore with its password in one multipart request, then clears both and shows the key", async () => {
    const p = await open(server());
    const api = await import("@ui/api");
    const keySection = section("Device key");
    const password = within(keySection).getByLabelText("Keystore password, if it has one") as HTMLInputElement;
    expect(password.type).toBe("password");
    expect(password.getAttribute("autocomplete")).toBe("new-password");
    const picker = within(keySection).getByLabelText("Keystore file") as HTMLInputElement;
    expect(picker.accept).toBe(".p12,.pfx,.pem,.key,.jks,.crt");

    fireEvent.click(within(keySection).getByRole("button", { name: "Read and store" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("Choose a file first");
    expect(p.page.server.writes()).toHaveLength(0);

    const file = new File(["-----BEGIN CERTIFICATE-----"], "device.pem", { type: "application/x-pem-file" });
    fireEvent.change(picker, { target: { files: [file] } });
    fireEvent.change(password, { target: { value: "s3cret-pass" } });
    fireEvent.click(within(keySection).getByRole("button", { name: "Read and store" }));
    await p.settle();
    const [sent] = p.page.server.writes();
    expect(sent!.path).toBe("/efris/key");
    const form = sent!.body as FormData;
    expect((form.get("file") as File).name).toBe("device.pem");
    expect(form.get("password")).toBe("s3cret-pass");
    expect(notice()).toBe("Key stored. Copy the thumbprint below into the URA portal.");
    expect(password.value).toBe("");
    expect(picker.value).toBe("");
    // nowhere on the device
    expect(JSON.stringify({ ...localStorage })).not.toContain("s3cret-pass");
    expect(api.readOfflineSyncQueue()).toHaveLength(0);

    expect(screen.getByText("ABCDEF")).toBeTruthy();
    expect(screen.getByText("17/12/2026 → 14/12/2036")).toBeTruthy();
    expect(screen.getByText("RSA 2048-bit · common name VEK till · expires in 3649 days")).toBeTruthy();
    expect(screen.getByText("Device Public Key Management").tagName).toBe("STRONG");
    expect((screen.getByLabelText("Device public key — upload this too") as HTMLTextAreaElement).value).toBe("MIIBIjANBgkq");
    const write = vi.fn(async () => undefined);
    Object.assign(navigator, { clipboard: { writeText: write } });
    fireEvent.click(within(keySection).getAllByRole("button", { name: "Copy" })[0]!);
    await p.settle();
    expect(write).toHaveBeenCalledWith("ABCDEF");
    expect(within(keySection).getByRole("button", { name: "Copied" })).toBeTruthy();
  });

  it("an unreadable stored key says why; a refused upload reads the page's sentence", async () => {
    const s = server({ key: { ...KEY, readable: false, problem: "The certificate has expired." } });
    const p = await open(s);
    expect(screen.getByText("The stored key cannot be used. The certificate has expired.")).toBeTruthy();
    s.refuse({ status: 422, json: { detail: "The password does not open this keystore." } });
    fireEvent.change(screen.getByLabelText("Keystore file"), { target: { files: [new File(["x"], "k.p12")] } });
    fireEvent.click(screen.getByRole("button", { name: "Read and store" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("Could not read that key file.");
  });

  it("pausing the till, the queue with its blocked item, retrying, registering goods and the connection test", async () => {
    const q: EfrisQueue = {
      summary: { outstanding: 2, submitted: 5, blocked: 1 },
      items: [
        { id: "q1", source_type: "pos_sale", reference: "KLA-000118", status: "failed", attempts: 1, last_error: "No device key is stored." },
        { id: "q2", source_type: "invoice", reference: "INV-0003", status: "blocked", attempts: 3, last_error: "Line 'Paraffin' has no commodity code." },
      ],
    };
    const p = await open(server({ last_check: { at: "2026-12-16T08:00:00Z", detail: "All checks passed." } }, q));
    const till = section("Filing at the till");
    expect(within(till).getByText("Till sales are sent to URA as they are rung up.")).toBeTruthy();
    fireEvent.click(within(till).getByRole("button", { name: "Pause at the till" }));
    await p.settle();
    expect(notice()).toBe("Till sales are no longer being sent to URA. They are still recorded, and stay in the queue until you resume.");
    expect(within(till).getByText("Paused. Till sales are still recorded and still queued — they are simply not being sent yet.")).toBeTruthy();
    expect(within(till).getByText(/^A business registered for EFRIS is required to file its sales\..* Paused 17 Dec 2026/)).toBeTruthy();
    fireEvent.click(within(till).getByRole("button", { name: "Resume" }));
    await p.settle();
    expect(notice()).toBe("Till sales are being sent to URA again. Press Try again to file anything that waited.");

    const fisc = section("Fiscalising");
    expect(within(fisc).getByText("2 not yet filed, 5 filed.")).toBeTruthy();
    expect(within(fisc).getAllByRole("listitem").map((li) => li.textContent)).toEqual([
      "Receipt KLA-000118failed1 attemptNo device key is stored.",
      "Invoice INV-0003blocked3 attemptsLine 'Paraffin' has no commodity code.",
    ]);
    expect(within(fisc).getByText("Blocked").tagName).toBe("STRONG");
    fireEvent.click(within(fisc).getByRole("button", { name: "Try again" }));
    await p.settle();
    expect(notice()).toBe("Tried 2, 1 accepted by URA.");

    fireEvent.click(screen.getByRole("button", { name: "Register with URA" }));
    await p.settle();
    expect(notice()).toBe("Registered 12 products with URA.");

    const conn = section("Connection");
    expect(within(conn).getByText(/^Last tested 16 Dec 2026.* — All checks passed\.$/)).toBeTruthy();
    fireEvent.click(within(conn).getByRole("button", { name: "Test connection" }));
    await p.settle();
    expect(within(conn).getAllByRole("listitem").map((li) => li.textContent)).toEqual([
      "✓Reach URAAnswered.",
      "✗Key exchange T104No device key is stored.Upload the keystore under Device key.",
    ]);
    expect(p.page.server.writes().map((r) => r.path)).toEqual(["/efris/pos/pause", "/efris/pos/pause", "/efris/queue/retry", "/efris/goods/register", "/efris/check"]);
  });

  it("each action's failure has its own text", async () => {
    const s = server({}, { summary: { outstanding: 1, submitted: 0, blocked: 0 }, items: [] });
    const p = await open(s);
    s.refuse({ status: 500, json: {} });
    for (const [button, text] of [
      ["Pause at the till", "Could not change this."],
      ["Try again", "Could not retry."],
      ["Register with URA", "Could not register products."],
      ["Test connection", "Could not run the checks."],
      ["Save", "Could not save."],
    ] as const) {
      fireEvent.click(screen.getByRole("button", { name: button }));
      await p.settle();
      expect(screen.getByRole("alert").textContent).toBe(text);
    }
  });

  it.each([
    [401, "Your session has expired, so your EFRIS settings could not be loaded.", "Sign in"],
    [500, "Your EFRIS settings could not be loaded.", "Try again"],
  ])("a load failure without data (%i)", async (code, text, action) => {
    const s = server();
    s.failLoads({ status: code, json: { detail: "no" } });
    const p = await open(s);
    const alert = screen.getByRole("alert");
    expect(within(alert).getByText(text)).toBeTruthy();
    if (code === 401) expect(within(alert).getByRole("link", { name: action }).getAttribute("href")).toBe("/login");
    else {
      s.failLoads(null);
      fireEvent.click(within(alert).getByRole("button", { name: action }));
      await p.settle();
      expect(within(section("Status")).getByText("On, not finished")).toBeTruthy();
    }
  });

  it("offline: the kept copy shows and a write is refused with the connection text, never queued", async () => {
    const p = await open(server());
    const api = await import("@ui/api");
    p.page.online.value = false;
    fireEvent.click(screen.getByRole("button", { name: "Switch off" }));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(api.readOfflineSyncQueue()).toHaveLength(0);
    expect(within(section("Status")).getByText("On, not finished")).toBeTruthy();
  });
});
