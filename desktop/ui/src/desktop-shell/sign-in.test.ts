import { describe, expect, it } from "vitest";
import { connectingLabel, initialServer, needsReload, serverUrlArgument } from "./sign-in";

describe("sign-in rules", () => {
  it.each([
    ["https://api.example.com/v1", "Connecting to api.example.com/v1"],
    ["HTTP://127.0.0.1:8080/v1", "Connecting to 127.0.0.1:8080/v1"],
    ["api.example.com/v1", "Connecting to api.example.com/v1"],
  ])("%s → %s", (server, label) => {
    expect(connectingLabel(server)).toBe(label);
  });

  it("starts from the session's server, else the built-in one", () => {
    expect(initialServer("https://eu.example.com/v1", "https://api.example.com/v1")).toBe("https://eu.example.com/v1");
    expect(initialServer("", "https://api.example.com/v1")).toBe("https://api.example.com/v1");
    expect(initialServer(null, "https://api.example.com/v1")).toBe("https://api.example.com/v1");
  });

  it("sends no server address for an empty field", () => {
    expect(serverUrlArgument("")).toBeNull();
    expect(serverUrlArgument("   ")).toBeNull();
    expect(serverUrlArgument(" https://eu.example.com/v1/ ")).toBe(" https://eu.example.com/v1/ ");
  });

  it.each([
    [null, "https://eu.example.com/v1", false],
    ["", "https://eu.example.com/v1", false],
    ["https://api.example.com/v1", "https://api.example.com/v1", false],
    ["https://api.example.com/v1", "https://api.example.com/v1/", false],
    ["https://api.example.com/v1", "https://eu.example.com/v1", true],
    ["https://api.example.com/v1", "https://api.example.com/v1//", true],
  ])("base %s, answered %s: reload %s", (base, answered, reload) => {
    expect(needsReload(base, answered)).toBe(reload);
  });
});
