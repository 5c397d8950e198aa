import { describe, expect, it } from "vitest";
import {
  attemptsText,
  fiscalisingText,
  goodsText,
  identityBody,
  identityFrom,
  keyFacts,
  keyStoredText,
  retryText,
  showsFiscalising,
  statusState,
  thumbprintOf,
  validPeriod,
} from "./efris-logic";
import type { EfrisKey } from "./efris-types";

const KEY: EfrisKey = {
  readable: true, problem: null, thumbprint_sha1: "AB:CD", thumbprint_sha1_compact: "ABCD", certificate_type_portal: null,
  valid_from_portal: "17/12/2026", valid_to_portal: "14/12/2036", public_key_b64: "MIIB", key_algorithm: "RSA", key_bits: 2048,
  subject_cn: "VEK till", valid_to: "2036-12-14T00:00:00Z", days_remaining: 3649, expired: false, warnings: [],
};

describe("EFRIS texts", () => {
  it.each([
    [{ enabled: false, ready: false, missing: [] }, "Off", "Nothing is sent to URA. Your invoices work exactly as they do now."],
    [{ enabled: true, ready: false, missing: ["TIN", "device key"] }, "On, not finished", "Nothing is sent yet. Still needed: TIN, device key."],
    [{ enabled: true, ready: true, missing: [] }, "On and enrolled", "Invoices are sent to URA as they are issued."],
  ])("status %#", (s, label, detail) => {
    expect(statusState(s)).toEqual({ label, detail });
  });

  it.each([
    [{ registered: 2, sent: 3, errors: ["Sugar: unknown code.", "Salt: unknown code."] }, "Registered 2 of 3. Sugar: unknown code. Salt: unknown code."],
    [{ registered: 0, sent: 0, errors: [] }, "Every coded product is already in URA's goods list."],
    [{ registered: 1, sent: 1, errors: [] }, "Registered 1 product with URA."],
    [{ registered: 14, sent: 14, errors: [] }, "Registered 14 products with URA."],
  ])("goods registration %#", (answer, text) => expect(goodsText(answer)).toBe(text));

  it.each([
    [{ tried: 0, submitted: 0 }, "Nothing outstanding to retry."],
    [{ tried: 3, submitted: 2 }, "Tried 3, 2 accepted by URA."],
  ])("retry %#", (answer, text) => expect(retryText(answer)).toBe(text));

  it("the queue's summary, and when the section shows at all", () => {
    expect(fiscalisingText({ outstanding: 0, submitted: 9, blocked: 0 })).toBe("All 9 filed with URA.");
    expect(fiscalisingText({ outstanding: 2, submitted: 5, blocked: 1 })).toBe("2 not yet filed, 5 filed.");
    expect(showsFiscalising({ outstanding: 0, submitted: 0, blocked: 0 })).toBe(false);
    expect(showsFiscalising({ outstanding: 1, submitted: 0, blocked: 0 })).toBe(true);
    expect(showsFiscalising({ outstanding: 0, submitted: 1, blocked: 0 })).toBe(true);
    expect([attemptsText(1), attemptsText(3)]).toEqual(["1 attempt", "3 attempts"]);
  });

  it("the identity is sent whole and trimmed; an emptied box goes as an empty text", () => {
    const stored = identityFrom({ tin: "1000023516", device_no: "1000023516_02", longitude: "32.5", latitude: null });
    expect(stored).toEqual({ tin: "1000023516", device_no: "1000023516_02", taxpayer_id: "", longitude: "32.5", latitude: "", api_url: "" });
    expect(identityBody({ ...stored, tin: " 1000023516 ", longitude: "" })).toEqual({ ...stored, longitude: "" });
  });

  it("the key's details", () => {
    expect(thumbprintOf(KEY)).toBe("ABCD");
    expect(thumbprintOf({ ...KEY, thumbprint_sha1_compact: null })).toBe("AB:CD");
    expect(validPeriod(KEY)).toBe("17/12/2026 → 14/12/2036");
    expect(keyFacts(KEY)).toBe("RSA 2048-bit · common name VEK till · expires in 3649 days");
    expect(keyFacts({ ...KEY, key_algorithm: null, key_bits: null, subject_cn: null, expired: true, days_remaining: -3 })).toBe("RSA ?-bit");
    expect(keyStoredText([], "Stored.")).toBe("Stored.");
    expect(keyStoredText(["Expires soon.", "Short key."], "Stored.")).toBe("Expires soon. Short key.");
  });
});
