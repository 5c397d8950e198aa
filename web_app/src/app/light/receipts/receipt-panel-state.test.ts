import { describe, expect, it } from "vitest";
import { initialPanel, panelReducer, type PanelEvent, type PanelState } from "./receipt-panel-state";

const html = (template_id: string | null, share_url: string | null = null) => ({ html: "<p>r</p>", share_url, template_id });

describe("initialPanel", () => {
  it.each([
    ["edit", "edit"],
    ["money", "money"],
    ["void", "void"],
    ["pdf", null],
    ["print", null],
    [null, null],
  ] as const)("opened for %s shows dialog %s", (first, dialog) => {
    const s = initialPanel(first);
    expect(s.dialog).toBe(dialog);
    expect(s.html).toBeUndefined();
  });
});

describe("panelReducer", () => {
  const base: PanelState = initialPanel(null);
  const cases: Array<[string, PanelState, PanelEvent, Partial<PanelState>]> = [
    ["the first preview names the kept look", base, { type: "html", html: html("t1"), asked: null }, { look: "t1", kept: "t1" }],
    ["a preview of a chosen look keeps the kept one", { ...base, look: "t2", kept: "t1" }, { type: "html", html: html("t2"), asked: "t2" }, { look: "t2", kept: "t1" }],
    ["a preview without a template leaves the look unset", base, { type: "html", html: html(null), asked: null }, { look: null, kept: null }],
    ["a preview's share link is taken", base, { type: "html", html: html("t1", "https://x/r/1"), asked: null }, { share: "https://x/r/1" }],
    ["a preview without a link keeps the one made", { ...base, share: "https://x/r/1" }, { type: "html", html: html("t1"), asked: "t1" }, { share: "https://x/r/1" }],
    ["a failed preview falls back", base, { type: "htmlFailed" }, { html: null }],
    ["a withdrawn link goes", { ...base, share: "https://x/r/1" }, { type: "share", url: null }, { share: null }],
    ["keeping a look", { ...base, look: "t2", kept: "t1" }, { type: "kept", look: "t2" }, { kept: "t2" }],
    ["the email form opens with an address", base, { type: "email", to: "a@b.c" }, { emailTo: "a@b.c" }],
    ["the email form shuts", { ...base, emailTo: "a@b.c" }, { type: "email", to: null }, { emailTo: null }],
    ["a dialog closes", { ...base, dialog: "void" }, { type: "dialog", dialog: null }, { dialog: null }],
  ];
  it.each(cases)("%s", (_, s, e, want) => {
    expect(panelReducer(s, e)).toMatchObject(want);
  });
});
