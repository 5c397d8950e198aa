// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, expect, it } from "vitest";
import { freshPage, signIn, type Page } from "@ui/api/test-support";
import { ImportButton } from "./import-button";
import { settle } from "@ui/shared/test-support";

let page: Page;
beforeEach(() => {
  page = freshPage();
  signIn("tok");
});

it.each([
  ["products", true, null],
  ["bills", false, "Could not open the importer."],
] as const)("a %s import with the balances unreadable opens: %s", async (type, opens, error) => {
  page.server.handler = (req) => (req.path === "/businesses/balances" ? { status: 500, json: { detail: "down" } } : { status: 200, json: [] });
  const errors: string[] = [];
  render(<ImportButton type={type} currency="UGX" onError={(m) => errors.push(m)} />);
  fireEvent.click(screen.getByRole("button", { name: "Import" }));
  await settle();
  await settle();
  expect(screen.queryByRole("dialog") !== null).toBe(opens);
  expect(errors).toEqual(error ? [error] : []);
  if (opens) expect(screen.getByRole("option", { name: "No locations available" })).toBeTruthy();
});
