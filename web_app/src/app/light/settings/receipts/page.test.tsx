// @vitest-environment jsdom
// "Receipts" over the scripted server: the list and its words, the preview
// 400 ms after the last change in a sandboxed frame, saving and undoing, a
// copy, removing, the defaults that stay ticked, and refusals.
import { act, fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { Template } from "./templates-logic";

vi.setConfig({ testTimeout: 20_000 });

const CLASSIC: Template = {
  id: "t1", name: "Classic", paper: "80mm", logo: "business", accent_color: "#17211f", header_text: null, phone: null, email: null, website: null,
  footer_text: "Thank you.", show_phone: null, show_email: null, show_website: null, show_qr: false, show_customer: true, show_served_by: true,
  show_tax_line: false, show_brand: true, is_till_default: true, is_default: true,
};
const PAGE: Template = { ...CLASSIC, id: "t2", name: "Full page", paper: "a4", accent_color: "teal", is_till_default: false, is_default: false };

function server(opts: { sample?: boolean; fail?: (req: SeenRequest) => Reply | undefined } = {}) {
  let templates = [CLASSIC, PAGE];
  const sent: SeenRequest[] = [];
  const previews: SeenRequest[] = [];
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.path === "/issued-receipts/templates/preview") {
      previews.push(req);
      const body = req.body as { footer_text?: string | null };
      return opts.fail?.(req) ?? { status: 200, json: { html: `<p>${body.footer_text ?? ""}</p><script>parent.x=1</script>`, sample: opts.sample === true } };
    }
    if (req.method === "GET") return req.path === "/issued-receipts/templates" ? { status: 200, json: { templates } } : undefined;
    sent.push(req);
    const refused = opts.fail?.(req);
    if (refused) return refused;
    const body = req.body as Template;
    if (req.method === "POST") {
      const made = { ...body, id: "t3" };
      templates = [...templates, made];
      return { status: 201, json: made };
    }
    const id = req.path.split("/").pop()!;
    if (req.method === "DELETE") {
      templates = templates.filter((t) => t.id !== id);
      return { status: 204 };
    }
    templates = templates.map((t) => (t.id === id ? { ...t, ...body } : t));
    return { status: 200, json: templates.find((t) => t.id === id) };
  };
  return { serve, sent, previews };
}

const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/settings/receipts", serve: s.serve });
const wait = (ms: number) => act(async () => void (await new Promise((r) => setTimeout(r, ms))));
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("receipts", () => {
  it("lists the templates and previews the shown one in a sandboxed frame 400 ms after the last change", async () => {
    const s = server({ sample: true });
    await open(s);
    expect(screen.getByRole("heading", { name: "Receipts" })).toBeTruthy();
    expect(screen.getByText("How your receipts look. The preview uses your latest real receipt.")).toBeTruthy();
    const list = screen.getByRole("list", { name: "Templates" });
    expect(within(list).getAllByRole("button").map((b) => b.textContent)).toEqual(["Classic80 mm till roll · till default · default for the rest", "Full pageA4 page"]);
    await wait(450);
    expect(s.previews).toHaveLength(1);
    expect(Object.keys(s.previews[0]!.body as object)).not.toEqual(expect.arrayContaining(["id"]));
    expect(s.previews[0]!.body).not.toHaveProperty("is_default");
    const frame = screen.getByTitle("Preview — a sample, until your first receipt") as HTMLIFrameElement;
    expect(frame.getAttribute("sandbox")).toBe("");
    expect(frame.getAttribute("srcdoc")).toContain("Thank you.");

    fireEvent.change(field("At the bottom"), { target: { value: "Come" } });
    await wait(200);
    fireEvent.change(field("At the bottom"), { target: { value: "Come again" } });
    await wait(200);
    expect(s.previews).toHaveLength(1);
    await wait(250);
    expect(s.previews.map((r) => (r.body as { footer_text: string }).footer_text)).toEqual(["Thank you.", "Come again"]);
  });

  it("ignores a preview that fails", async () => {
    const s = server({ fail: (r) => (r.path.endsWith("/preview") ? { status: 500, json: { detail: "Renderer down" } } : undefined) });
    await open(s);
    await wait(450);
    expect(s.previews).toHaveLength(1);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByTitle("Preview")).toBeNull();
  });

  it("saves a change with every field, undoes one, and needs a name of two characters", async () => {
    const s = server();
    const p = await open(s);
    expect(screen.queryByRole("button", { name: "Save" })).toBeTruthy();
    expect(button("Save").disabled).toBe(true);
    fireEvent.change(field("At the bottom"), { target: { value: "Asante" } });
    fireEvent.click(button("Undo changes"));
    expect(field("At the bottom").value).toBe("Thank you.");
    fireEvent.change(field("Name"), { target: { value: "C" } });
    expect(button("Save").disabled).toBe(true);
    fireEvent.change(field("Name"), { target: { value: "Counter slip" } });
    fireEvent.click(screen.getByRole("switch", { name: "QR code to online copy" }));
    fireEvent.click(screen.getByRole("switch", { name: "Show phone number" }));
    fireEvent.click(button("Save"));
    await p.settle();
    expect(s.sent.map((r) => [r.method, r.path])).toEqual([["PATCH", "/issued-receipts/templates/t1"]]);
    expect(s.sent[0]!.body).toEqual({
      name: "Counter slip", paper: "80mm", logo: "business", accent_color: "#17211f", header_text: null, phone: null, email: null, website: null, footer_text: "Thank you.",
      show_phone: false, show_email: true, show_website: true, show_qr: true, show_customer: true, show_served_by: true, show_tax_line: false, show_brand: true,
      is_till_default: true, is_default: true,
    });
    expect(screen.getByRole("status").textContent).toBe("Saved. New receipts use it; old ones re-render in it too, since it only changes how they look.");
    expect(button("Save").disabled).toBe(true);
    expect(within(screen.getByRole("list", { name: "Templates" })).getByText("Counter slip")).toBeTruthy();
  });

  it("keeps a default ticked on the template that already is it, and says till rolls print black", async () => {
    const s = server();
    await open(s);
    expect((screen.getByRole("switch", { name: "Default for till receipts" }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole("switch", { name: "Default for invoice and other receipts" }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("Accent colour (pages only; till rolls print black)")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /^Full page/ }));
    expect(field("Name").value).toBe("Full page");
    expect(screen.getByText("Accent colour")).toBeTruthy();
    expect((screen.getByDisplayValue("#17211f") as HTMLInputElement).type).toBe("color");
    expect(field("Accent colour text").value).toBe("teal");
    expect((screen.getByRole("switch", { name: "Default for till receipts" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("copies the shown template with both defaults off and shows the copy", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(button("New template (copy of this one)"));
    await p.settle();
    expect(s.sent[0]!.method).toBe("POST");
    expect(s.sent[0]!.body).toMatchObject({ name: "Classic copy", footer_text: "Thank you.", paper: "80mm", is_till_default: false, is_default: false });
    expect(field("Name").value).toBe("Classic copy");
    expect(screen.getByRole("button", { name: /^Classic copy/ }).getAttribute("aria-pressed")).toBe("true");
  });

  it("removes a template while more than one is left, and says when it could not", async () => {
    let refuse = true;
    const s = server({ fail: (r) => (r.method === "DELETE" && refuse ? { status: 409, json: { detail: "A business keeps at least one receipt template." } } : undefined) });
    const p = await open(s);
    fireEvent.click(button("Remove this template"));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("A business keeps at least one receipt template.");
    refuse = false;
    fireEvent.click(button("Remove this template"));
    await p.settle();
    expect(s.sent.map((r) => [r.method, r.path])).toEqual([["DELETE", "/issued-receipts/templates/t1"], ["DELETE", "/issued-receipts/templates/t1"]]);
    expect(field("Name").value).toBe("Full page");
    expect(screen.queryByRole("button", { name: "Remove this template" })).toBeNull();
  });

  it("refuses to save offline with the connection text, the change kept", async () => {
    const s = server({ fail: (r) => (r.method === "PATCH" ? "network-error" : undefined) });
    const p = await open(s);
    fireEvent.change(field("Receipt phone"), { target: { value: "+256 700 123 456" } });
    fireEvent.click(button("Save"));
    await p.settle();
    expect(screen.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(field("Receipt phone").value).toBe("+256 700 123 456");
  });
});
