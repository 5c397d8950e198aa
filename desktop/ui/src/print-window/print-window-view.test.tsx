// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, removeFakeIpc } from "../platform/fake-ipc";
import { PrintWindow } from "./print-window";
import type { PrintJob } from "./print-job";
import { settleMicrotasks } from "../shared/test-support";

function job(over: Partial<PrintJob> = {}): PrintJob {
  return {
    id: 4,
    title: "Z Report · 5 Jan 2026, 18:00",
    html: "<html><head><style>h1{font-size:20px}</style></head><body><h1>Z report</h1></body></html>",
    preparing: false,
    trigger_print: true,
    saved: null,
    ...over,
  };
}

const advance = async (ms: number) => {
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
  await settleMicrotasks();
};


afterEach(() => {
  removeFakeIpc();
  vi.useRealTimers();
  document.head.replaceChildren();
});

describe("print window", () => {
  it("prints a job once when it comes by event and by asking, and a new job again", async () => {
    vi.useFakeTimers();
    const fake = installFakeIpc({ label: "print", answers: { get_print_job: job(), print_webview: null } });
    render(<PrintWindow />);
    await settleMicrotasks();
    act(() => fake.fire("print:job", job()));
    expect(screen.getByRole("heading", { name: "Z report" })).toBeTruthy();
    expect(document.title).toBe("Z Report · 5 Jan 2026, 18:00");
    await advance(120);
    expect(fake.callsOf("print_webview")).toEqual([{ label: "print" }]);
    act(() => fake.fire("print:job", job()));
    await advance(2000);
    expect(fake.callsOf("print_webview")).toHaveLength(1);

    act(() => fake.fire("print:job", job({ id: 5, title: "Receipt P-0012", html: "<p>Receipt</p>" })));
    await advance(120);
    expect(fake.callsOf("print_webview")).toHaveLength(2);
    expect(screen.getByText("Receipt")).toBeTruthy();
  });

  it("shows a preparing job without printing or saving it", async () => {
    vi.useFakeTimers();
    const fake = installFakeIpc({ label: "print", answers: { get_print_job: job({ preparing: true, trigger_print: true }), print_webview: null } });
    render(<PrintWindow />);
    await settleMicrotasks();
    await advance(3000);
    expect(fake.callsOf("print_webview")).toHaveLength(0);
    expect(screen.getByRole("button", { name: "Print" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "Save copy as…" })).toHaveProperty("disabled", true);
  });

  it("says nothing is queued when there is no job, and when asking fails", async () => {
    installFakeIpc({ label: "print", errors: { get_print_job: "no state" } });
    render(<PrintWindow />);
    await settleMicrotasks();
    expect(screen.getByText("Nothing queued to print.")).toBeTruthy();
    expect(screen.getByText("Print preview")).toBeTruthy();
  });

  it("saves a copy under the suggested name and shows errors in the bar", async () => {
    const fake = installFakeIpc({ label: "print", answers: { get_print_job: job({ trigger_print: false }), "dialog:save": "/home/a/Z.html" } });
    fake.handle("filing_write_explicit", (args) => ({
      path: args.path,
      folder: "/home/a",
      filename: "Z.html",
      activity: "general",
      activity_folder: "General",
      bytes: (args.bytes as number[]).length,
      saved_at: "2026-01-05T15:00:00Z",
    }));
    fake.fail("print_webview", "No printer dialog available");
    render(<PrintWindow />);
    await settleMicrotasks();
    fireEvent.click(screen.getByRole("button", { name: "Save copy as…" }));
    await settleMicrotasks();
    await settleMicrotasks();
    expect(fake.callsOf("dialog:save")[0]).toEqual({
      defaultPath: "Z-Report-5-Jan-2026-18-00.html",
      filters: [{ name: "Printable HTML Document", extensions: ["html"] }],
    });
    const write = fake.callsOf("filing_write_explicit")[0] as { path: string; activity: unknown; bytes: number[] };
    expect(write.path).toBe("/home/a/Z.html");
    expect(write.activity).toBeNull();
    expect(new TextDecoder().decode(new Uint8Array(write.bytes))).toBe(job().html);
    expect(screen.getByText("Z Report · 5 Jan 2026, 18:00 · Saved as Z.html")).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Print" }));
    await settleMicrotasks();
    expect(screen.getByRole("alert").textContent).toBe("No printer dialog available");
  });
});

describe("filed-document notice", () => {
  it("shows each filing with its actions and goes to the device settings", async () => {
    const { FileSavedNotice } = await import("./file-saved-notice");
    const fake = installFakeIpc({ answers: { filing_open_path: null } });
    render(<FileSavedNotice />);
    await settleMicrotasks();
    expect(screen.queryByRole("status")).toBeNull();
    const entry = {
      path: "/home/a/VEK/Duka/Receipts/2026-01/receipt-P-0012.html",
      folder: "/home/a/VEK/Duka/Receipts/2026-01",
      filename: "receipt-P-0012.html",
      activity: "receipts",
      activity_folder: "Receipts",
      bytes: 10,
      saved_at: "2026-01-05T10:00:00Z",
    };
    act(() => fake.fire("vek:file-saved", entry));
    const notice = screen.getByRole("status");
    expect(notice.hasAttribute("data-screenshot-ignore")).toBe(true);
    expect(screen.getByText("Saved in Receipts")).toBeTruthy();
    expect(screen.getByText("receipt-P-0012.html").getAttribute("title")).toBe(entry.path);
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    fireEvent.click(screen.getByRole("button", { name: "Folder" }));
    await settleMicrotasks();
    expect(fake.callsOf("filing_open_path")).toEqual([
      { path: entry.path, reveal: false },
      { path: entry.path, reveal: true },
    ]);
    fireEvent.click(screen.getByRole("button", { name: "Settings" }));
    expect(screen.queryByRole("status")).toBeNull();
    expect(window.location.pathname).toBe("/device");
  });
});
