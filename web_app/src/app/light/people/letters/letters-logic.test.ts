import { describe, expect, it } from "vitest";
import { deleteDetail, draftOf, editorHeading, headingDetail, letterBadge, newDraft, readLetters, readTemplates, saveRequest, shownLetters, templateMeta } from "./letters-logic";

const letters = readLetters({
  letters: [
    { id: "w", status: "issued", requires_signature: true, signed_at: null },
    { id: "s", status: "signed", requires_signature: true, signed_at: "2026-03-01T10:00:00Z" },
    { id: "v", status: "void", requires_signature: true, signed_at: null },
    { id: "p", status: "issued", requires_signature: false, signed_at: null },
  ],
});

describe("issued letters", () => {
  it("badges each letter", () => {
    expect(letters.map(letterBadge)).toEqual(["Waiting for signature", "Signed 1 Mar 2026", "Withdrawn", "Issued"]);
  });
  it.each([
    ["all", ["w", "s", "v", "p"]],
    ["waiting", ["w"]],
    ["signed", ["s"]],
  ] as const)("filter %s", (filter, ids) => {
    expect(shownLetters(letters, filter).map((l) => l.id)).toEqual(ids);
  });
  it("counts only issued letters that still need a signature in the heading", () => {
    expect(headingDetail(letters)).toMatch(/sealed with an audit page\. 1 waiting to be signed\.$/);
    expect(headingDetail([])).toMatch(/sealed with an audit page\.$/);
  });
});

describe("templates", () => {
  const { templates } = readTemplates({
    templates: [
      { ref: "builtin:warning", kind: "warning", title: "Warning letter", body: "x", requires_signature: true, builtin_key: null, source: "built_in", fields: [{ name: "first_name", from_record: true }, { name: "warning_reason", from_record: false }] },
      { ref: "tpl-1", kind: "offer", title: "Our offer", body: "y", requires_signature: false, builtin_key: "offer", source: "yours", fields: [] },
      { ref: "tpl-2", kind: "custom", title: "Thank you", body: "z", requires_signature: true, builtin_key: null, source: "yours", fields: [] },
    ],
  });
  const [builtIn, copy, own] = [templates[0]!, templates[1]!, templates[2]!];

  it("describes each template and what deleting it does", () => {
    expect(templates.map(templateMeta)).toEqual(["Built in · signed · 1 to fill in", "Your version · no signature · 0 to fill in", "Your version · signed · 0 to fill in"]);
    expect([deleteDetail(copy), deleteDetail(own)]).toEqual(["The built-in version comes back in its place.", "Letters already issued from it are not touched."]);
  });

  it("saves a built-in as a new copy keyed by its ref, your own in place, and a new one as new", () => {
    const b = draftOf(builtIn);
    expect(editorHeading(b)).toBe("Make it yours");
    expect(saveRequest(b)).toEqual({ method: "POST", path: "/hr/letter-templates", body: { kind: "warning", title: "Warning letter", body: "x", requires_signature: true, builtin_key: "warning" } });
    expect(editorHeading(draftOf(copy))).toBe("Edit your template");
    expect(saveRequest(draftOf(copy))).toMatchObject({ method: "PATCH", path: "/hr/letter-templates/tpl-1", body: { builtin_key: "offer" } });
    const fresh = newDraft();
    expect([editorHeading(fresh), fresh.body, fresh.title, fresh.requiresSignature]).toEqual(["New template", "Dear {{first_name}},\n\n", "", true]);
    expect(saveRequest(fresh)).toMatchObject({ method: "POST", body: { builtin_key: null } });
  });
});
