// Bearer tokens signed with the server's secret, so a token stays good across
// restarts of a demo that keeps its secret (a till restores its session) and
// nothing but this server can make one.
import { createHmac, randomBytes, timingSafeEqual } from "node:crypto";

const PREFIX = "vek-demo";

function sign(secret: Buffer, payload: string): string {
  return createHmac("sha256", secret).update(payload).digest("base64url");
}

export function issueToken(secret: Buffer, userId: string): string {
  const payload = `${Buffer.from(userId).toString("base64url")}.${randomBytes(12).toString("base64url")}`;
  return `${PREFIX}.${payload}.${sign(secret, payload)}`;
}

// The user id a token was issued to, or null for anything this server did not sign.
export function tokenUser(secret: Buffer, token: string): string | null {
  const parts = token.split(".");
  if (parts.length !== 4 || parts[0] !== PREFIX) return null;
  const payload = `${parts[1]}.${parts[2]}`;
  const want = Buffer.from(sign(secret, payload));
  const got = Buffer.from(parts[3] ?? "");
  if (want.length !== got.length || !timingSafeEqual(want, got)) return null;
  return Buffer.from(parts[1] ?? "", "base64url").toString();
}
