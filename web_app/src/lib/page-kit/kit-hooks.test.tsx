// @vitest-environment jsdom
// The kit's hooks in a page over the scripted server.
import { screen } from "@testing-library/react";
import { expect, it } from "vitest";
import { roleAllows } from "./role";
import { renderPage } from "./test-support";

it.each([
  ["owner", "owner", true],
  ["owner", "owner-or-accountant", true],
  ["accountant", "owner", false],
  ["accountant", "owner-or-accountant", true],
  ["employee", "owner-or-accountant", false],
  [null, "owner", false],
] as const)("a %s passes the %s rule: %s", (role, rule, allowed) => expect(roleAllows(role, rule)).toBe(allowed));

// A page showing the shared links only to owners and accountants.
const sharesPage = async () => {
  const { useAuthSession } = await import("@ui/shared/auth-session");
  const { useBusinessData } = await import("./data");
  const { usePageRole } = await import("./role");
  return {
    default: function Shares() {
      const auth = useAuthSession({ requireBusiness: true });
      const role = usePageRole(auth);
      const links = useBusinessData<{ items: unknown[] }>(auth, role.pathFor("owner-or-accountant", "/accounting/report-shares"));
      return <p>{role.may("owner-or-accountant") ? `links ${links.data?.items.length ?? "…"}` : "not for you"}</p>;
    },
  };
};
const serve = () => ({ status: 200, json: { items: [1, 2] } });

it.each([
  ["accountant", "links 2", 1],
  ["employee", "not for you", 0],
])("a %s sees %s with %i requests for the links", async (role, text, requests) => {
  const p = await renderPage(sharesPage, { path: "/light/reports", serve, role });
  expect(screen.getByText(text)).toBeTruthy();
  expect(p.asked("/accounting/report-shares")).toHaveLength(requests);
}, 30_000);
