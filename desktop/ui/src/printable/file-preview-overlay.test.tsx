// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setWebToken } from "../api/web-token";
import type { PreviewFetch } from "./file-preview";
import { FilePreviewOverlay } from "./file-preview-overlay";
import { settle } from "../shared/test-support";

function serve(body: string, ok = true): PreviewFetch & { mock: { calls: unknown[][] } } {
  return vi.fn(async () => ({
    ok,
    text: async () => body,
    arrayBuffer: async () => new TextEncoder().encode(body).buffer as ArrayBuffer,
  })) as never;
}


beforeEach(() => {
  window.__VEK_API_BASE__ = "http://127.0.0.1:9/v1";
  setWebToken("tok");
});
afterEach(() => setWebToken(null));

describe("the file preview overlay", () => {
  it("shows a CSV as text cells, markup included, fetched with the token from the API", async () => {
    const get = serve('name,note\n"Okello, P","<img src=x onerror=alert(1)>"\n');
    render(<FilePreviewOverlay target={{ url: "/files/7/raw", fileName: "people.csv", sizeBytes: 2048 }} onClose={() => undefined} fetch={get} />);
    await settle();
    expect(get.mock.calls[0]).toEqual(["http://127.0.0.1:9/v1/files/7/raw", { headers: { Authorization: "Bearer tok" } }]);
    expect(screen.getByText("people.csv · 2 KB")).toBeTruthy();
    expect(screen.getByText("Okello, P")).toBeTruthy();
    expect(screen.getByText("<img src=x onerror=alert(1)>")).toBeTruthy();
    expect(document.querySelector(".fp-body img")).toBeNull();
  });

  it("puts a PDF in a sandboxed frame, typed from its name whatever the server says", async () => {
    const made: Blob[] = [];
    const create = vi.fn((b: Blob) => (made.push(b), "blob:pdf-1"));
    Object.assign(URL, { createObjectURL: create, revokeObjectURL: vi.fn() });
    render(<FilePreviewOverlay target={{ url: "/files/9/raw", fileName: "bill.pdf" }} onClose={() => undefined} fetch={serve("%PDF-1.4")} />);
    await settle();
    const frame = document.querySelector("iframe.fp-pdf");
    expect(frame?.getAttribute("sandbox")).toBe("");
    expect(frame?.getAttribute("src")).toBe("blob:pdf-1");
    expect(made.map((b) => b.type)).toEqual(["application/pdf"]);
  });

  it("says it could not open a file the server refuses", async () => {
    render(<FilePreviewOverlay target={{ url: "/files/8/raw", fileName: "notes.txt" }} onClose={() => undefined} fetch={serve("", false)} />);
    await settle();
    expect(screen.getByText("Could not open that file")).toBeTruthy();
  });

  it("offers a download for a kind it cannot show, and closes on Escape", async () => {
    const get = serve("");
    const onClose = vi.fn();
    render(<FilePreviewOverlay target={{ url: "/files/9/raw", fileName: "plan.docx", sizeBytes: 3_500_000 }} onClose={onClose} fetch={get} />);
    await settle();
    expect(get).not.toHaveBeenCalled();
    expect(screen.getByText("Word documents open in Word, Pages or Google Docs.")).toBeTruthy();
    expect(screen.getByText("plan.docx · 3.3 MB")).toBeTruthy();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalled();
  });
});
