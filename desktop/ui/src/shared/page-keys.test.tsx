// @vitest-environment jsdom
import { fireEvent, render } from "@testing-library/react";
import { useRef } from "react";
import { expect, it } from "vitest";
import { ModalDialog } from "./dialogs";
import { usePageKeys } from "./page-keys";

let log: string[] = [];

function Panel({ dialog }: { dialog: boolean }) {
  usePageKeys({ escape: () => log.push("panel closes") });
  return (
    <aside>
      <input aria-label="panel field" />
      {dialog ? <ModalDialog title="Sure?" onClose={() => log.push("dialog closes")}>…</ModalDialog> : null}
    </aside>
  );
}

function Page({ panel, dialog }: { panel: boolean; dialog: boolean }) {
  const search = useRef<HTMLInputElement>(null);
  usePageKeys({ search, onNew: () => log.push("new"), escape: () => log.push("selection cleared"), letters: { i: () => log.push("money in") } });
  return (
    <main>
      <input aria-label="search" ref={search} onFocus={() => log.push("search focused")} />
      {panel ? <Panel dialog={dialog} /> : null}
    </main>
  );
}

it.each([
  ["the page alone", false, false, "Escape", "selection cleared"],
  ["the page alone", false, false, "n", "new"],
  ["the page alone", false, false, "/", "search focused"],
  ["the page alone", false, false, "i", "money in"],
  ["the page alone", false, false, "I", "money in"],
  ["the page alone", false, false, "o", ""],
  ["a panel", true, false, "i", ""],
  ["a panel", true, false, "Escape", "panel closes"],
  ["a panel", true, false, "n", ""],
  ["a panel", true, false, "/", "search focused"],
  ["a dialog over a panel", true, true, "Escape", "dialog closes"],
  ["a dialog over a panel", true, true, "/", ""],
] as const)("with %s open, %s does %j", (_, panel, dialog, key, outcome) => {
  log = [];
  render(<Page panel={panel} dialog={dialog} />);
  fireEvent.keyDown(document.body, { key });
  expect(log.join(", ")).toBe(outcome);
});

it("in a field, Escape leaves the field and letters are typed; in a dialog Escape closes it", () => {
  const { getByLabelText, getByRole, rerender } = render(<Page panel dialog={false} />);
  const field = getByLabelText("panel field") as HTMLInputElement;
  field.focus();
  log = [];
  fireEvent.keyDown(field, { key: "n" });
  fireEvent.keyDown(field, { key: "Escape" });
  expect(log).toEqual([]);
  expect(document.activeElement).not.toBe(field);
  rerender(<Page panel dialog />);
  const inDialog = document.createElement("input");
  getByRole("dialog").appendChild(inDialog);
  fireEvent.keyDown(inDialog, { key: "Escape" });
  expect(log).toEqual(["dialog closes"]);
});
