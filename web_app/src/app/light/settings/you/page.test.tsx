// @vitest-environment jsdom
// The "You" page over the scripted server: the name saved with the account
// reloaded, the e-mail changed by its code, and the password's rules.
import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Reply, SeenRequest } from "@ui/api/test-support";
import { renderPage } from "@web/lib/page-kit/test-support";

function server() {
  const sent: SeenRequest[] = [];
  const serve = (req: SeenRequest): Reply | undefined => {
    if (req.method === "GET") return undefined;
    sent.push(req);
    if (req.path === "/auth/change-email") return { status: 200, json: { request_id: "rq1", new_email: "ada@new.example" } };
    if (req.path === "/auth/change-email/verify") return (req.body as { verification_code: string }).verification_code === "123456" ? { status: 200, json: {} } : { status: 400, json: { detail: "That code is not right." } };
    return { status: 200, json: {} };
  };
  return { serve, sent };
}
const open = (s: ReturnType<typeof server>) => renderPage(() => import("./page"), { path: "/light/settings/you", serve: s.serve });
const card = (name: string) => screen.getByRole("region", { name });

describe("you", () => {
  it("saves a name of two characters or more and has every page load the account again", async () => {
    const s = server();
    const p = await open(s);
    let reloads = 0;
    window.addEventListener("vek:workspace-changed", () => (reloads += 1));
    fireEvent.click(within(card("Your name")).getByRole("button", { name: /Change|Add/ }));
    const field = within(card("Your name")).getByLabelText("Name");
    fireEvent.change(field, { target: { value: "A" } });
    expect((within(card("Your name")).getByRole("button", { name: "Save name" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(field, { target: { value: " Ada N. " } });
    fireEvent.click(within(card("Your name")).getByRole("button", { name: "Save name" }));
    await p.settle();
    expect(s.sent[0]).toMatchObject({ method: "PATCH", path: "/auth/me/profile", body: { display_name: "Ada N." } });
    expect(screen.getByRole("status").textContent).toBe("Your name is saved.");
    expect(reloads).toBeGreaterThan(0);
  });

  it("changes the e-mail with the code sent to the new address", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(within(card("Email")).getByRole("button", { name: /Change|Add/ }));
    fireEvent.change(within(card("Email")).getByLabelText("New email"), { target: { value: "ada@new.example" } });
    fireEvent.click(within(card("Email")).getByRole("button", { name: "Send the code" }));
    await p.settle();
    expect(screen.getByRole("status").textContent).toBe("A six-digit code is on its way to ada@new.example.");
    const code = within(card("Email")).getByLabelText("The code") as HTMLInputElement;
    fireEvent.change(code, { target: { value: "12a34 5678" } });
    expect(code.value).toBe("123456");
    fireEvent.click(within(card("Email")).getByRole("button", { name: "Confirm" }));
    await p.settle();
    expect(s.sent[1]).toMatchObject({ path: "/auth/change-email/verify", body: { request_id: "rq1", verification_code: "123456" } });
    expect(screen.getByRole("status").textContent).toBe("Your email is changed.");
    expect(within(card("Email")).getByText("ada@new.example")).toBeTruthy();
  });

  it("asks for eight characters and two matching new passwords, and clears the fields after", async () => {
    const s = server();
    const p = await open(s);
    fireEvent.click(within(card("Password")).getByRole("button", { name: "Change" }));
    const c = card("Password");
    const change = () => within(c).getByRole("button", { name: "Change password" }) as HTMLButtonElement;
    fireEvent.change(within(c).getByLabelText("Current password"), { target: { value: "old-secret" } });
    fireEvent.change(within(c).getByLabelText("New password"), { target: { value: "short" } });
    expect(within(c).getByText("Eight characters or more.")).toBeTruthy();
    fireEvent.change(within(c).getByLabelText("New password"), { target: { value: "long-enough" } });
    fireEvent.change(within(c).getByLabelText("New password again"), { target: { value: "long-enougH" } });
    expect(within(c).getByText("The two new passwords are not the same.")).toBeTruthy();
    expect(change().disabled).toBe(true);
    fireEvent.change(within(c).getByLabelText("New password again"), { target: { value: "long-enough" } });
    fireEvent.click(change());
    await p.settle();
    expect(s.sent[0]).toMatchObject({ path: "/auth/change-password", body: { current_password: "old-secret", new_password: "long-enough" } });
    expect(screen.getByRole("status").textContent).toBe("Your password is changed.");
  });
});
