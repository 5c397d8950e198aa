import { expect, it } from "vitest";
import { NEEDS_CONNECTION } from "@web/lib/page-kit/write";
import { documentLine, tooBig, uploadFailure, uploadFields, uploadReady } from "./documents-logic";

it("a filed document's line: its type, its day and, when it must be signed, whether it is", () => {
  const d = { id: "d1", title: "Contract", document_type: "id_copy", created_at: "2026-03-18T09:00:00Z" };
  expect(documentLine(d)).toBe("ID copy · 18 Mar 2026");
  expect(documentLine({ ...d, requires_acknowledgement: true, acknowledgement_status: "pending" })).toBe("ID copy · 18 Mar 2026 · Not signed");
  expect(documentLine({ ...d, requires_acknowledgement: true, acknowledgement_status: "acknowledged" })).toBe("ID copy · 18 Mar 2026 · Signed");
});

it("an upload needs a file and a title of two characters; over 20 MB it never goes", () => {
  const file = { name: "scan.pdf", size: 1_000 };
  expect([uploadReady(null, "Contract"), uploadReady(file, " C "), uploadReady(file, "ID")]).toEqual([false, false, true]);
  expect(uploadFields(" Employment contract 2026 ", "contract", true)).toEqual({ title: "Employment contract 2026", document_type: "contract", requires_acknowledgement: "true" });
  expect(uploadFields("ID", "id_copy", false).requires_acknowledgement).toBe("false");
  expect(tooBig({ name: "scan.pdf", size: 20 * 1024 * 1024 })).toBeNull();
  expect(tooBig({ name: "scan.pdf", size: 20 * 1024 * 1024 + 1 })).toBe("scan.pdf: over the 20 MB limit");
  expect(uploadFailure({ ok: false, detail: null, offline: true })).toBe(NEEDS_CONNECTION);
  expect(uploadFailure({ ok: false, detail: "The file is empty.", offline: false })).toBe("The file is empty.");
  expect(uploadFailure({ ok: false, detail: null, offline: false })).toBe("That did not save.");
});
