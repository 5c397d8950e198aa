import { describe, expect, it } from "vitest";
import { readPrinterSetting } from "./native-read";

describe("stored printer setting", () => {
  const target = { kind: "network", host: "10.0.0.5", port: 9100 };

  it.each([
    ["nothing stored", null, null],
    ["a text", "printer", null],
    ["a list", [target], null],
    ["an empty object", {}, { target: null, paper: null, auto_print: false, kick_drawer: false }],
    [
      "a full setting",
      { target, paper: "mm80", auto_print: true, kick_drawer: true, header: "Acme" },
      { target, paper: "mm80", auto_print: true, kick_drawer: true },
    ],
    [
      "fields of the wrong kind",
      { target: "10.0.0.5", paper: "a4", auto_print: "yes", kick_drawer: 1 },
      { target: null, paper: null, auto_print: false, kick_drawer: false },
    ],
  ])("%s", (_name, stored, read) => {
    expect(readPrinterSetting(stored)).toEqual(read);
  });
});
