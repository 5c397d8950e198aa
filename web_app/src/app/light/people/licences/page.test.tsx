// @vitest-environment jsdom
// The licences page over the scripted server: tiles and the needs-attention
// filter, adding with the person picker, renewing, removing after asking,
// the empty page and a renewal refused offline.
import { fireEvent, screen, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";
import type { Licence } from "./licences-logic";

let credentials: Licence[] = [];

const lic = (id: string, name: string, days: number | null, over: Partial<Licence> = {}): Licence => ({
  id, employee_id: `e-${id}`, employee_name: name, credential_type: "guard_licence", type_label: "Security guard licence", title: null, number: `GL-${id}`,
  issuer: "Uganda Police Force", state: days === null ? "no_expiry" : days < 0 ? "expired" : days <= 60 ? "expiring" : "valid", days_left: days,
  expires_on: days === null ? null : "2026-06-30T00:00:00Z", ...over,
});

function serve(req: SeenRequest) {
  if (req.path === "/hr/credentials" && req.method === "GET") {
    return {
      status: 200,
      json: {
        credentials,
        summary: { expired: credentials.filter((c) => c.state === "expired").length, within_7: 1, within_30: 0, within_60: 0 },
        types: [{ value: "guard_licence", label: "Security guard licence" }, { value: "first_aid", label: "First aid certificate" }],
      },
    };
  }
  if (req.path === "/hr/credentials" && req.method === "POST") {
    const b = req.body as { employee_id: string; credential_type: string; number: string };
    credentials.push(lic("n1", "Sarah Achieng", 3, { employee_id: b.employee_id, number: b.number }));
    return { status: 201, json: credentials.at(-1) };
  }
  const one = /^\/hr\/credentials\/([^/]+)$/.exec(req.path);
  if (one && req.method === "PATCH") return { status: 200, json: credentials.find((c) => c.id === one[1]) };
  if (one && req.method === "DELETE") {
    credentials = credentials.filter((c) => c.id !== one[1]);
    return { status: 204 };
  }
  if (req.path === "/hr/directory") {
    return {
      status: 200,
      json: {
        employees: [
          { employee_id: "e-s", employee_name: "Sarah Achieng", employee_code: "G-07", is_active: true },
          { employee_id: "e-old", employee_name: "Left Long Ago", employee_code: null, is_active: false },
          ...morePeople,
        ],
      },
    };
  }
  return undefined;
}

let morePeople: Array<Record<string, unknown>> = [];

vi.setConfig({ testTimeout: 20_000 });
beforeAll(async () => {
  await import("./page");
}, 60_000);

beforeEach(() => {
  morePeople = [];
  credentials = [lic("a", "Moses Okello", 5), lic("b", "Sarah Nakato", 200), lic("c", "Peter Mugisha", -1, { credential_type: "first_aid", type_label: "First aid certificate" })];
});

const open = () => renderPage(() => import("./page"), { path: "/light/people/licences", serve });
const row = (name: string) => screen.getByRole("link", { name }).closest("li")!;

describe("licences", () => {
  it("shows the tiles and, at first, only what needs attention", async () => {
    await open();
    expect(screen.getByText("Within 7 days").className).toContain("danger");
    expect(screen.getByText("Within 30 days").className).toContain("quiet");
    expect(within(row("Moses Okello")).getByText("Expires in 5 days").className).toContain("danger");
    expect(within(row("Peter Mugisha")).getByText("Expired 1 day ago")).toBeTruthy();
    expect(screen.queryByRole("link", { name: "Sarah Nakato" })).toBeNull();
    fireEvent.click(screen.getByRole("tab", { name: "All" }));
    expect(within(row("Sarah Nakato")).getByText(/^Valid to /).className).toContain("good");
    expect(row("Sarah Nakato").textContent).toContain("Security guard licence · GL-b · Uganda Police Force");
    fireEvent.change(screen.getByLabelText("Kind"), { target: { value: "first_aid" } });
    fireEvent.change(screen.getByLabelText("Name or number"), { target: { value: "nobody" } });
    expect(screen.getByText("Nothing matches.")).toBeTruthy();
  });

  it("adds a licence for a person picked from the active staff", async () => {
    const t = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "Add licence" })[0]!);
    await t.settle();
    const d = within(screen.getByRole("dialog", { name: "Add a licence or certificate" }));
    expect(d.queryByText("Left Long Ago")).toBeNull();
    expect((d.getByRole("button", { name: "Save" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(d.getByRole("button", { name: /Sarah Achieng/ }));
    expect(d.getByText("Sarah Achieng · G-07")).toBeTruthy();
    expect(d.getByRole("button", { name: "Change" })).toBeTruthy();
    fireEvent.change(d.getByLabelText("Number"), { target: { value: "UPF-9" } });
    fireEvent.change(d.getByLabelText(/Expires on/), { target: { value: "2027-01-31" } });
    fireEvent.click(d.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(t.asked("/hr/credentials").find((r) => r.method === "POST")?.body).toEqual({
      employee_id: "e-s", credential_type: "guard_licence", number: "UPF-9", issuer: "", title: null, issued_on: null, expires_on: "2027-01-31T00:00:00Z",
    });
    expect(screen.getByRole("status").textContent).toBe("Saved.");
    expect(screen.getByRole("link", { name: "Sarah Achieng" })).toBeTruthy();
  });

  it("shows eight people at a time and says so; typing finds the rest, or nobody", async () => {
    morePeople = Array.from({ length: 9 }, (_, i) => ({ employee_id: `e-${i}`, employee_name: `Guard ${i + 1}`, employee_code: `G-${i + 10}`, is_active: true }));
    const t = await open();
    fireEvent.click(screen.getAllByRole("button", { name: "Add licence" })[0]!);
    await t.settle();
    const d = within(screen.getByRole("dialog", { name: "Add a licence or certificate" }));
    expect(d.getByText("Showing 8 of 10. Type to find the rest.")).toBeTruthy();
    expect(d.queryByRole("button", { name: /Guard 9/ })).toBeNull();
    const find = d.getByPlaceholderText("Type a name or staff number");
    fireEvent.change(find, { target: { value: "G-18" } });
    fireEvent.click(d.getByRole("button", { name: /Guard 9/ }));
    expect(d.getByText("Guard 9 · G-18")).toBeTruthy();
    fireEvent.click(d.getByRole("button", { name: "Change" }));
    fireEvent.change(d.getByPlaceholderText("Type a name or staff number"), { target: { value: "zz" } });
    expect(d.getByText("Nobody matches.")).toBeTruthy();
  });

  it("renews with today's issue date, and removes only after asking", async () => {
    const t = await open();
    fireEvent.click(within(row("Moses Okello")).getByRole("button", { name: "Renew" }));
    const d = within(screen.getByRole("dialog", { name: "Renew Moses Okello's security guard licence" }));
    expect((d.getByLabelText("Number") as HTMLInputElement).value).toBe("GL-a");
    fireEvent.change(d.getByLabelText("New expiry"), { target: { value: "2028-02-29" } });
    fireEvent.click(d.getByRole("button", { name: "Save" }));
    await t.settle();
    const today = new Date().toISOString().slice(0, 10);
    expect(t.asked("/hr/credentials/a")[0]?.body).toEqual({ expires_on: "2028-02-29T00:00:00Z", issued_on: `${today}T00:00:00Z`, number: "GL-a" });
    expect(screen.getByRole("status").textContent).toBe("Moses Okello's security guard licence renewed.");

    fireEvent.click(within(row("Peter Mugisha")).getByRole("button", { name: "Remove" }));
    const ask = within(screen.getByRole("dialog"));
    expect(ask.getByText("Remove Peter Mugisha's first aid certificate?")).toBeTruthy();
    fireEvent.click(ask.getByRole("button", { name: "Remove" }));
    await t.settle();
    expect(t.asked("/hr/credentials/c").map((r) => r.method)).toEqual(["DELETE"]);
    expect(screen.getByRole("status").textContent).toBe("Removed.");
    expect(screen.queryByRole("link", { name: "Peter Mugisha" })).toBeNull();
  });

  it("says when nothing is due, offers a first licence on an empty page, and refuses a renewal offline", async () => {
    credentials = [lic("b", "Sarah Nakato", 200)];
    const t = await open();
    expect(screen.getByText("Nothing runs out in the next 60 days.")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "All" }));
    t.page.online.value = false;
    fireEvent.click(within(row("Sarah Nakato")).getByRole("button", { name: "Renew" }));
    const d = within(screen.getByRole("dialog"));
    fireEvent.change(d.getByLabelText("New expiry"), { target: { value: "2028-01-01" } });
    fireEvent.click(d.getByRole("button", { name: "Save" }));
    await t.settle();
    expect(d.getByRole("alert").textContent).toBe("You are offline. This needs a connection — try again when you are back online.");
    expect(t.page.server.seen.some((r) => r.method === "PATCH")).toBe(false);
    t.view.unmount();

    credentials = [];
    await open();
    expect(screen.getByText("No licences recorded yet")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Add a licence" })).toBeTruthy();
  });
});
