// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { ConfirmDialog, ReasonDialog, type ConfirmRequest, type ReasonRequest } from "./dialogs";
import { acquireScrollLock } from "./scroll-lock";
import { EmptyState, LoadError, SourceLoadError } from "./widgets";
import { settleMicrotasks } from "./test-support";

afterEach(() => {
  vi.useRealTimers();
});


describe("load error", () => {
  it("shows nothing without an error", () => {
    const { container } = render(<LoadError error={null} />);
    expect(container.innerHTML).toBe("");
  });

  it("asks for a new sign-in on an authentication error", () => {
    render(<LoadError error="401" isAuthError onRetry={() => {}} />);
    expect(screen.getByRole("alert").textContent).toContain("Your session has ended. Sign in again to carry on.");
    expect(screen.getByRole("link", { name: "Sign in" }).getAttribute("href")).toBe("/login");
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("shows the text, the stale note and a retry named after what failed", () => {
    const retry = vi.fn();
    render(<LoadError error="No connection right now." stale onRetry={retry} what="invoices" />);
    expect(screen.getByRole("alert").textContent).toContain("No connection right now. Showing the figures from before.");
    fireEvent.click(screen.getByRole("button", { name: "Try loading invoices again" }));
    expect(retry).toHaveBeenCalledTimes(1);
  });

  it("reads a data source: its data makes the view stale", () => {
    render(<SourceLoadError source={{ error: "Server busy", data: [], reload: () => {} }} />);
    expect(screen.getByRole("alert").textContent).toContain("Server busy Showing the figures from before.");
    expect(screen.getByRole("button", { name: "Try loading this page again" }).textContent).toBe("Try again");
  });

  it("draws an empty state", () => {
    render(<EmptyState title="No bills yet" detail="Bills you record show here." action={<button>New bill</button>} />);
    expect(screen.getByRole("heading", { name: "No bills yet" })).toBeTruthy();
    expect(screen.getByText("Bills you record show here.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "New bill" })).toBeTruthy();
  });
});

describe("confirmation dialog", () => {
  function open(request: Partial<ConfirmRequest>, onClose = vi.fn()) {
    const full: ConfirmRequest = { title: "Delete bill?", message: "It goes to the recycle bin.", onConfirm: () => {}, ...request };
    render(<ConfirmDialog request={full} onClose={onClose} />);
    return onClose;
  }

  it("marks destructive actions and focuses the confirm button", () => {
    open({});
    expect(screen.getByRole("dialog", { name: "Delete bill?" }).textContent).toContain("🗑");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Confirm" }));
    cleanup();
    open({ tone: "default", confirmLabel: "Send" });
    expect(screen.getByRole("dialog").textContent).toContain("?");
    expect(screen.getByRole("dialog").textContent).not.toContain("🗑");
    expect(screen.getByRole("button", { name: "Send" })).toBeTruthy();
  });

  it("shows work in progress, closes when done and stays open on failure", async () => {
    let finish: () => void = () => {};
    const onClose = open({ onConfirm: () => new Promise<void>((r) => (finish = r)) });
    fireEvent.click(screen.getByRole("button", { name: "Confirm" }));
    expect(screen.getByRole("button", { name: "Working…" })).toBeTruthy();
    expect(onClose).not.toHaveBeenCalled();
    finish();
    await settleMicrotasks(1);
    expect(onClose).toHaveBeenCalledTimes(1);
    cleanup();
    const stays = open({ onConfirm: () => Promise.reject(new Error("refused")) });
    fireEvent.click(screen.getByRole("button", { name: "Confirm" }));
    await settleMicrotasks(1);
    expect(stays).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "Confirm" })).toBeTruthy();
  });

  it("closes on Escape and on a click outside", () => {
    const onClose = open({});
    fireEvent.keyDown(document, { key: "Escape" });
    fireEvent.mouseDown(screen.getByRole("dialog").parentElement!);
    fireEvent.mouseDown(screen.getByRole("dialog"));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});

describe("reason dialog", () => {
  function ask(request: Partial<ReasonRequest>, onClose = vi.fn()) {
    const full: ReasonRequest = {
      title: "Void invoice?",
      reason: { label: "Reason", placeholder: "Why?" },
      onConfirm: () => {},
      ...request,
    };
    render(<ReasonDialog ask={full} onClose={onClose} />);
    return onClose;
  }

  it("needs three characters unless the reason is optional", () => {
    ask({});
    const field = screen.getByLabelText("Reason");
    fireEvent.change(field, { target: { value: " ab " } });
    expect((screen.getByRole("button", { name: "Confirm" }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("A few words, at least.")).toBeTruthy();
    fireEvent.change(field, { target: { value: "abc" } });
    expect((screen.getByRole("button", { name: "Confirm" }) as HTMLButtonElement).disabled).toBe(false);
    expect(screen.getByText("This is kept on the record.")).toBeTruthy();
    cleanup();
    ask({ reason: { label: "Note", optional: true } });
    fireEvent.change(screen.getByLabelText("Note"), { target: { value: "ab" } });
    expect((screen.getByRole("button", { name: "Confirm" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("sends the trimmed reason on Enter and closes when done", async () => {
    const onConfirm = vi.fn();
    const onClose = ask({ onConfirm, reason: { label: "Reason", initial: "  duplicate entry " } });
    fireEvent.keyDown(screen.getByLabelText("Reason"), { key: "Enter" });
    await settleMicrotasks(1);
    expect(onConfirm).toHaveBeenCalledWith("duplicate entry");
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("focuses the field after a moment, or the confirm button when there is none", () => {
    vi.useFakeTimers();
    ask({});
    expect(document.activeElement).not.toBe(screen.getByLabelText("Reason"));
    act(() => {
      vi.advanceTimersByTime(10);
    });
    expect(document.activeElement).toBe(screen.getByLabelText("Reason"));
    cleanup();
    ask({ reason: null, danger: true, confirmLabel: "Delete" });
    const confirm = screen.getByRole("button", { name: "Delete" });
    expect(document.activeElement).toBe(confirm);
    expect(confirm.style.background).toBe("rgb(180, 35, 24)");
  });

  it("cancels with the button and stays open when the action fails", async () => {
    const onClose = ask({ reason: null, onConfirm: () => Promise.reject("Could not void it.") });
    fireEvent.click(screen.getByRole("button", { name: "Confirm" }));
    await settleMicrotasks(1);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("scroll lock", () => {
  it("holds while any lock is active and restores the page's own settings after the last", () => {
    const style = document.documentElement.style;
    style.overflow = "auto";
    const first = acquireScrollLock();
    const second = acquireScrollLock();
    expect(style.overflow).toBe("hidden");
    first();
    first();
    expect(style.overflow).toBe("hidden");
    second();
    expect(style.overflow).toBe("auto");
  });
});
