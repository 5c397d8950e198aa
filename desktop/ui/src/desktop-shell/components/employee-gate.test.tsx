// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { writeCachedApiData } from "../../api/cache";
import { setWebToken } from "../../api/web-token";
import { buildRouteTable } from "../routes";
import "./test-support";
import { PageLoader, type PageModule } from "./page-loader";

afterEach(() => {
  setWebToken(null);
});

const loads: string[] = [];
const table = buildRouteTable<PageModule>({
  "/w/src/app/light/people/directory/page.tsx": async () => {
    loads.push("directory");
    return { default: () => <p>directory</p> };
  },
});

const me = (role: string, modules: string[]) => ({ active_business: { id: "b1", membership_role: role }, employee_access: { granted_modules: modules } });

it.each([
  ["an owner", me("owner", []), true],
  ["an employee given people", me("employee", ["hr_admin"]), true],
  ["an employee given the till only", me("employee", ["pos"]), false],
])("%s opening the people directory", async (_, account, shown) => {
  loads.length = 0;
  setWebToken("tok");
  writeCachedApiData("tok", "/auth/me", account);
  render(<PageLoader path="/light/people/directory" table={table} />);
  if (shown) {
    expect(await screen.findByText("directory")).toBeTruthy();
    return;
  }
  expect(screen.getByRole("heading", { name: "This page is not open to you" })).toBeTruthy();
  expect(loads).toEqual([]);
  fireEvent.click(screen.getByRole("button", { name: "Go to your pages" }));
  expect(window.location.pathname).toBe("/light/sell");
});
