// @vitest-environment jsdom
// The letters page over the scripted server: issued letters and their
// filters, and the templates: a built-in made yours, a field added from the
// record, deleting your copy bringing the built-in back.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

interface Tpl { ref: string; kind: string; title: string; body: string; requires_signature: boolean; builtin_key: string | null }
const BUILT_IN: Tpl = { ref: "builtin:warning", kind: "warning", title: "Warning letter", body: "Dear {{first_name}},\n\n{{warning_reason}}", requires_signature: true, builtin_key: "warning" };
let own: Tpl[] = [];
let letters: unknown[] = [];

function serve(req: SeenRequest) {
  if (req.path === "/hr/letters") return { status: 200, json: { letters } };
  if (req.path === "/hr/letter-templates" && req.method === "GET") {
    const replaced = new Set(own.map((t) => t.builtin_key));
    const all = [...own.map((t) => ({ ...t, source: "yours" })), ...[BUILT_IN].filter((t) => !replaced.has(t.builtin_key)).map((t) => ({ ...t, source: "built_in" }))];
    return {
      status: 200,
      json: {
        templates: all.map((t) => ({ ...t, fields: [{ name: "first_name", from_record: true }, { name: "warning_reason", from_record: false }] })),
        kinds: [{ value: "warning", label: "Warning" }, { value: "custom", label: "Other" }],
        record_fields: [{ name: "first_name", label: "First name" }, { name: "role_title", label: "Job title" }],
      },
    };
  }
  if (req.path === "/hr/letter-templates" && req.method === "POST") {
    const b = req.body as Omit<Tpl, "ref">;
    own.push({ ...b, ref: `tpl-${own.length + 1}` });
    return { status: 201, json: { ...own.at(-1), source: "yours" } };
  }
  const one = /^\/hr\/letter-templates\/([^/]+)$/.exec(req.path);
  if (one && req.method === "DELETE") {
    own = own.filter((t) => t.ref !== one[1]);
    return { status: 204 };
  }
  return undefined;
}

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  own = [];
  letters = [
    { id: "l1", employee_id: "e1", employee_name: "Moses Okello", title: "Warning letter", issued_at: "2026-03-10T09:00:00Z", issued_by_name: "Amina Nakato", status: "issued", requires_signature: true, signed_at: null },
    { id: "l2", employee_id: "e2", employee_name: null, title: "Confirmation in post", issued_at: "2025-04-01T09:00:00Z", issued_by_name: null, status: "signed", requires_signature: true, signed_at: "2025-04-02T09:00:00Z" },
  ];
});

const open = () => renderPage(() => import("./page"), { path: "/light/people/letters", serve });

describe("letters", () => {
  it("lists issued letters with their badge, filters them, and counts those waiting", async () => {
    const t = await open();
    expect(screen.getByText(/1 waiting to be signed\.$/)).toBeTruthy();
    const first = screen.getByRole("link", { name: "Moses Okello" });
    expect(first.getAttribute("href")).toContain("/light/people/e1?tab=letters");
    expect(first.closest("tr")!.textContent).toContain("10 Mar 2026 · Amina Nakato");
    expect(screen.getByRole("link", { name: "Somebody" }).closest("tr")!.textContent).toContain("Signed 2 Apr 2025");
    fireEvent.click(screen.getByRole("tab", { name: "Waiting for signature" }));
    expect(screen.queryByRole("link", { name: "Somebody" })).toBeNull();
    expect(t.asked("/hr/letter-templates")).toHaveLength(0);
    letters = [];
  });

  it("makes a built-in yours, then deleting your copy brings the built-in back", async () => {
    const t = await open();
    fireEvent.click(screen.getByRole("tab", { name: "Templates" }));
    await t.settle();
    expect(screen.getByText("Choose a template to read or change it, or start a new one.")).toBeTruthy();
    expect(screen.getByText("Built in · signed · 1 to fill in")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Warning letter" }));
    const ed = within(screen.getByRole("form", { name: "Make it yours" }));
    fireEvent.change(ed.getByLabelText("Title"), { target: { value: "Our warning" } });
    fireEvent.click(ed.getByRole("button", { name: "Job title" }));
    expect((ed.getByLabelText("The words") as HTMLTextAreaElement).value).toBe("Dear {{first_name}},\n\n{{warning_reason}}{{role_title}}");
    fireEvent.click(ed.getByRole("button", { name: "Save template" }));
    await t.settle();
    expect(t.asked("/hr/letter-templates").find((r) => r.method === "POST")?.body).toEqual({
      kind: "warning", title: "Our warning", body: "Dear {{first_name}},\n\n{{warning_reason}}{{role_title}}", requires_signature: true, builtin_key: "warning",
    });
    expect(screen.getByRole("status").textContent).toBe("Template saved. New letters use it from now on.");
    expect(screen.getByRole("form", { name: "Edit your template" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Warning letter" })).toBeNull();

    fireEvent.click(within(screen.getByRole("button", { name: "Our warning" }).closest("li")!).getByRole("button", { name: "Delete" }));
    const ask = within(screen.getByRole("dialog"));
    expect(ask.getByText('Delete your "Our warning"?')).toBeTruthy();
    expect(ask.getByText("The built-in version comes back in its place.")).toBeTruthy();
    fireEvent.click(ask.getByRole("button", { name: "Delete" }));
    await t.settle();
    expect(t.asked("/hr/letter-templates/tpl-1").map((r) => r.method)).toEqual(["DELETE"]);
    expect(screen.getByRole("button", { name: "Warning letter" })).toBeTruthy();
    expect(screen.getByText("Choose a template to read or change it, or start a new one.")).toBeTruthy();
  });

  it("starts a new template and says when it did not save", async () => {
    const t = await open();
    t.page.server.handler = ((base) => (req: SeenRequest) => (req.method === "POST" ? { status: 500, json: {} } : base(req)))(t.page.server.handler!);
    fireEvent.click(screen.getByRole("tab", { name: "Templates" }));
    await t.settle();
    fireEvent.click(screen.getByRole("button", { name: "New template" }));
    const ed = within(screen.getByRole("form", { name: "New template" }));
    expect((ed.getByRole("button", { name: "Save template" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(ed.getByLabelText("Title"), { target: { value: "Thank you" } });
    fireEvent.click(ed.getByRole("button", { name: "Save template" }));
    await t.settle();
    expect(screen.getByRole("alert").textContent).toBe("That did not save.");
  });
});
