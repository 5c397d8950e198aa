// @vitest-environment jsdom
import { fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, removeFakeIpc } from "../../platform/fake-ipc";
import { SessionProvider } from "../../shared/session";
import type { MenuEntry } from "../menu-items";
import { contextMenuProps, MenuProvider, usePageMenu } from "./menus";
import { selectPrefsUser } from "./prefs-hook";
import { sessionView } from "./test-support";
import { DesktopFrame } from "./frame";
import { OsProvider } from "./workspace-state";

afterEach(() => {
  removeFakeIpc();
});

function item(label: string, onSelect = () => {}, disabled = false): MenuEntry {
  return { kind: "item", label, onSelect, disabled };
}

function Row({ items, title }: { items: MenuEntry[]; title?: string }) {
  return (
    <div>
      <p {...contextMenuProps(items, title)}>row</p>
      <input aria-label="note" {...contextMenuProps(items, title)} />
      <div data-native-menu="">
        <span {...contextMenuProps(items, title)}>native</span>
      </div>
    </div>
  );
}

describe("element menus", () => {
  it("open at the element with the tidied items; fields, Shift and native areas keep the system menu", () => {
    const items: MenuEntry[] = [{ kind: "separator" }, { kind: "heading", label: "Nothing" }, item("Edit"), { kind: "separator" }, { kind: "separator" }, item("Delete")];
    render(
      <MenuProvider>
        <Row items={items} title="INV-7" />
      </MenuProvider>,
    );
    expect(fireEvent.contextMenu(screen.getByRole("textbox", { name: "note" }))).toBe(true);
    expect(fireEvent.contextMenu(screen.getByText("native"))).toBe(true);
    expect(fireEvent.contextMenu(screen.getByText("row"), { shiftKey: true })).toBe(true);
    expect(screen.queryByRole("menu")).toBeNull();
    expect(fireEvent.contextMenu(screen.getByText("row"), { clientX: 40, clientY: 50 })).toBe(false);
    const menu = screen.getByRole("menu", { name: "INV-7" });
    expect(within(menu).getAllByRole("menuitem").map((b) => b.textContent)).toEqual(["Edit", "Delete"]);
    expect(within(menu).getAllByRole("separator")).toHaveLength(1);
  });

  it("a menu of only headings and separators does not open", () => {
    render(
      <MenuProvider>
        <Row items={[{ kind: "heading", label: "A" }, { kind: "separator" }, { kind: "heading", label: "B" }]} />
      </MenuProvider>,
    );
    fireEvent.contextMenu(screen.getByText("row"));
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("Up and Down skip disabled items and wrap; Enter closes, then runs; Escape closes", () => {
    const ran = vi.fn();
    let open = true;
    const items = [item("One", () => ran("one")), item("Two", () => ran("two"), true), item("Three", () => ran(open ? "three" : "three, closed"))];
    render(
      <MenuProvider>
        <Row items={items} />
      </MenuProvider>,
    );
    fireEvent.contextMenu(screen.getByText("row"));
    const menu = screen.getByRole("menu");
    const active = () => within(menu).getAllByRole("menuitem").find((b) => b.classList.contains("is-active"))?.textContent;
    expect(active()).toBe("One");
    fireEvent.keyDown(menu, { key: "ArrowDown" });
    expect(active()).toBe("Three");
    fireEvent.keyDown(menu, { key: "ArrowDown" });
    expect(active()).toBe("One");
    fireEvent.keyDown(menu, { key: "ArrowUp" });
    open = false;
    fireEvent.keyDown(menu, { key: "Enter" });
    expect(screen.queryByRole("menu")).toBeNull();
    expect(ran).toHaveBeenCalledWith("three, closed");
    fireEvent.contextMenu(screen.getByText("row"));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("the keys bring the chosen item of a long menu into view", () => {
    const shown: string[] = [];
    // jsdom has no scrollIntoView
    const proto = Element.prototype as { scrollIntoView?: unknown };
    proto.scrollIntoView = function (this: Element) {
      shown.push(this.textContent ?? "");
    };
    try {
      render(
        <MenuProvider>
          <Row items={Array.from({ length: 300 }, (_, i) => item(`Before person ${i + 1}`))} />
        </MenuProvider>,
      );
      fireEvent.contextMenu(screen.getByText("row"));
      fireEvent.keyDown(screen.getByRole("menu"), { key: "ArrowUp" });
      expect(shown.at(-1)).toBe("Before person 300");
    } finally {
      delete proto.scrollIntoView;
    }
  });
});

function PageWithMenu() {
  usePageMenu([item("Print this invoice")], "Invoice");
  return <p>invoice page</p>;
}

describe("page menus in the frame's menu", () => {
  beforeEach(() => {
    window.history.replaceState(null, "", "/light");
    window.localStorage.clear();
    selectPrefsUser("u1");
  });

  it("the most recent page menu comes first, and goes with its page", async () => {
    installFakeIpc({ answers: { session: sessionView() } });
    const frame = (page: boolean) => (
      <SessionProvider>
        <OsProvider>
          <MenuProvider>
            <DesktopFrame path="/light">{page ? <PageWithMenu /> : <p>other page</p>}</DesktopFrame>
          </MenuProvider>
        </OsProvider>
      </SessionProvider>
    );
    const { rerender } = render(frame(true));
    await screen.findByRole("button", { name: "Kofi Stores" });
    fireEvent.contextMenu(screen.getByRole("main"));
    let labels = within(screen.getByRole("menu", { name: "Home" })).getAllByRole("menuitem").map((b) => b.textContent);
    expect(labels[0]).toBe("Print this invoice");
    expect(labels[1]).toBe("HomeG H");
    fireEvent.keyDown(window, { key: "Escape" });
    rerender(frame(false));
    fireEvent.contextMenu(screen.getByRole("main"));
    labels = within(screen.getByRole("menu", { name: "Home" })).getAllByRole("menuitem").map((b) => b.textContent);
    expect(labels[0]).toBe("HomeG H");
  });
});
