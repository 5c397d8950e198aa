import { describe, expect, it } from "vitest";
import { copyBody, formOf, listLine, lookBody, mayName, pickerColour, previewTitle, saveBody, type Template } from "./templates-logic";

const CLASSIC: Template = {
  id: "tpl-classic", name: "Classic", paper: "80mm", logo: "business", accent_color: "#17211f", header_text: "Plot 12", phone: null, email: "", website: null,
  footer_text: "Thank you.", show_phone: null, show_email: false, show_website: undefined, show_qr: true, show_customer: true, show_served_by: false,
  show_tax_line: false, show_brand: true, is_till_default: true, is_default: true,
};

describe("receipt templates", () => {
  it.each([
    [{ ...CLASSIC }, "80 mm till roll · till default · default for the rest"],
    [{ id: "a", paper: "58mm" }, "58 mm till roll"],
    [{ id: "b", paper: "a4", is_default: true }, "A4 page · default for the rest"],
    [{ id: "c", paper: "a5", is_till_default: true }, "A5 page · till default"],
  ])("lists %j as %j", (t, text) => {
    expect(listLine(t)).toBe(text);
  });

  it("shows the phone, email and website lines until they are turned off", () => {
    expect(formOf(CLASSIC)).toMatchObject({ show_phone: true, show_email: false, show_website: true, show_qr: true, show_served_by: false });
  });

  it.each([
    ["#aa0000", "#aa0000"],
    ["#AbCdEf", "#AbCdEf"],
    ["", "#17211f"],
    ["red", "#17211f"],
    ["#abc", "#17211f"],
    ["#aa00001", "#17211f"],
  ])("the picker shows %j as %j", (stored, shown) => {
    expect(pickerColour(stored)).toBe(shown);
  });

  it("copies the shown template as \"{name} copy\" with both defaults off, and previews without the id or defaults", () => {
    const f = formOf(CLASSIC);
    expect(copyBody(f)).toMatchObject({ name: "Classic copy", footer_text: "Thank you.", is_till_default: false, is_default: false });
    const look = lookBody({ ...f, phone: "  ", header_text: " Plot 12 " });
    expect(Object.keys(look)).not.toContain("id");
    expect(Object.keys(look)).not.toContain("is_default");
    expect(look).toMatchObject({ phone: null, email: null, header_text: "Plot 12" });
    expect(saveBody(f)).toMatchObject({ name: "Classic", is_till_default: true, is_default: true });
  });

  it("needs a name of at least 2 characters, and titles a sample preview", () => {
    expect([mayName(" A "), mayName("AB")]).toEqual([false, true]);
    expect([previewTitle(false), previewTitle(true)]).toEqual(["Preview", "Preview — a sample, until your first receipt"]);
  });
});
