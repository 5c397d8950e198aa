// Reads a device keystore: the certificate and its private key out of a PEM
// file, opened with the password when the key is encrypted. Nothing is kept
// unless both halves open and belong together; the password is never kept.
import { createPrivateKey, createPublicKey, X509Certificate } from "node:crypto";
import { ApiFail } from "../http.js";
import type { EfrisKey } from "../seed-efris.js";

const DAY = 86_400_000;
const PEM_CERT = /-----BEGIN CERTIFICATE-----[\s\S]+?-----END CERTIFICATE-----/;
const PEM_KEY = /-----BEGIN (?:ENCRYPTED |RSA |EC )?PRIVATE KEY-----[\s\S]+?-----END (?:ENCRYPTED |RSA |EC )?PRIVATE KEY-----/;

// "dd/mm/yyyy", as URA's portal shows dates.
function portalDate(d: Date): string {
  const p = (n: number) => String(n).padStart(2, "0");
  return `${p(d.getUTCDate())}/${p(d.getUTCMonth() + 1)}/${d.getUTCFullYear()}`;
}

function commonName(subject: string): string | null {
  const m = /(?:^|\n)CN=([^\n]+)/.exec(subject);
  return m?.[1]?.trim() || null;
}

export function readKeystore(bytes: Buffer, password: string, now: Date): EfrisKey {
  const text = bytes.toString("latin1");
  const certPem = PEM_CERT.exec(text)?.[0];
  const keyPem = PEM_KEY.exec(text)?.[0];
  if (!certPem && !keyPem) throw new ApiFail(422, "This is not a keystore the demo can read. Export it as PEM with the certificate and the key.");
  if (!certPem) throw new ApiFail(422, "The file holds no certificate.");
  if (!keyPem) throw new ApiFail(422, "The file holds no private key.");
  let cert: X509Certificate;
  try {
    cert = new X509Certificate(certPem);
  } catch {
    throw new ApiFail(422, "The certificate in the file cannot be read.");
  }
  let key;
  try {
    key = createPrivateKey(password ? { key: keyPem, passphrase: password } : { key: keyPem });
  } catch {
    throw new ApiFail(422, password ? "The password does not open this keystore." : "This keystore needs its password.");
  }
  const fromKey = createPublicKey(key).export({ type: "spki", format: "der" });
  const fromCert = cert.publicKey.export({ type: "spki", format: "der" });
  if (!fromKey.equals(fromCert)) throw new ApiFail(422, "The key does not belong to the certificate in the file.");

  const bits = key.asymmetricKeyDetails?.modulusLength ?? null;
  const validTo = new Date(cert.validTo);
  const left = Math.floor((validTo.getTime() - now.getTime()) / DAY);
  const warnings: string[] = [];
  if (left < 0) warnings.push("The certificate has expired.");
  else if (left < 60) warnings.push(`The certificate expires in ${left} days.`);
  if (bits !== null && bits < 2048) warnings.push(`URA expects a 2048-bit key; this one is ${bits}-bit.`);
  return {
    readable: true,
    problem: null,
    thumbprint_sha1: cert.fingerprint,
    thumbprint_sha1_compact: cert.fingerprint.replace(/:/g, ""),
    certificate_type_portal: cert.issuer === cert.subject ? "Self Signed" : "CA Signed",
    valid_from_portal: portalDate(new Date(cert.validFrom)),
    valid_to_portal: portalDate(validTo),
    public_key_b64: fromCert.toString("base64"),
    key_algorithm: key.asymmetricKeyType === "rsa" ? "RSA" : (key.asymmetricKeyType?.toUpperCase() ?? null),
    key_bits: bits,
    subject_cn: commonName(cert.subject),
    valid_to: validTo.toISOString(),
    warnings,
  };
}
