import { describe, expect, it } from "vitest";
import { emptyRecordForm, expiryText, licenceBody, recordBody, recordProblem, renewBody } from "./staff-records";

const date = (iso: string | null | undefined) => `date(${iso})`;

describe("licence expiry", () => {
  it.each([
    [{ state: "no_expiry", days_left: null }, "Does not expire", "quiet"],
    [{ state: "valid", days_left: null }, "—", "quiet"],
    [{ days_left: -1 }, "Expired 1 day ago", "danger"],
    [{ days_left: -12 }, "Expired 12 days ago", "danger"],
    [{ days_left: 0 }, "Expires today", "danger"],
    [{ days_left: 1 }, "Expires in 1 day", "danger"],
    [{ days_left: 7 }, "Expires in 7 days", "danger"],
    [{ days_left: 8 }, "Expires in 8 days", "warning"],
    [{ days_left: 60 }, "Expires in 60 days", "warning"],
    [{ days_left: 61, expires_on: "2026-05-18T00:00:00Z" }, "Valid to date(2026-05-18T00:00:00Z)", "good"],
  ])("%j reads %s (%s)", (licence, text, tone) => {
    expect(expiryText(licence, date)).toEqual({ text, tone });
  });
});

describe("licence and record bodies", () => {
  it("sends an expiry as a UTC midnight, a title only for the kinds that take one", () => {
    const base = { employeeId: "e1", type: "guard_licence", number: " GL-1 ", title: "ignored", issuer: " Uganda Police Force ", issuedOn: "2026-01-02", expiresOn: "" };
    expect(licenceBody(base)).toEqual({ employee_id: "e1", credential_type: "guard_licence", number: "GL-1", issuer: "Uganda Police Force", title: null, issued_on: "2026-01-02", expires_on: null });
    expect(licenceBody({ ...base, type: "training_certificate", title: "Basic security training", expiresOn: "2027-01-02" })).toMatchObject({
      title: "Basic security training",
      expires_on: "2027-01-02T00:00:00Z",
    });
    expect(renewBody("2027-03-01", " ", "2026-03-18")).toEqual({ expires_on: "2027-03-01T00:00:00Z", issued_on: "2026-03-18T00:00:00Z", number: null });
  });

  it("an incident can be recorded without a person; a warning cannot", () => {
    const f = { ...emptyRecordForm("2026-03-18"), title: "Gate left open" };
    expect(recordProblem({ ...f, kind: "incident" })).toBeNull();
    expect(recordProblem(f)).toBe("Say who it is about.");
    expect(recordProblem({ ...f, employeeId: "e1", title: "x" })).toBe("Say briefly what happened.");
    expect(recordBody({ ...f, kind: "incident", details: "  " })).toEqual({
      kind: "incident",
      title: "Gate left open",
      employee_id: null,
      site_id: null,
      occurred_on: "2026-03-18T12:00:00Z",
      details: null,
    });
  });
});
