// A product's initials and tile tint, for tiles without an image.
import type { Product } from "./records";

const TINTS = ["#1b6d64", "#c0913f", "#2f5d4c", "#b4664f", "#5b6b67", "#0e7368", "#8f6427", "#6b4f7a"] as const;

export function productInitials(name: string): string {
  const words = name
    .replace(/[^\p{L}\p{N}]/gu, " ")
    .split(" ")
    .filter((w) => w !== "");
  const first = words[0];
  if (!first) return "";
  const a = Array.from(first);
  const second = words[1] !== undefined ? Array.from(words[1])[0] : a[1];
  return (a[0]! + (second ?? "")).toUpperCase();
}

// h = h × 31 + code as an unsigned 32-bit value, over the category (else the
// name); the tint is TINTS[h mod 8].
export function productTint(product: Pick<Product, "name" | "category">): string {
  const source = product.category || product.name;
  let h = 0;
  for (let i = 0; i < source.length; i++) h = (Math.imul(h, 31) + source.charCodeAt(i)) >>> 0;
  return TINTS[h % 8]!;
}

// The initials' colour on a tint: white where it reads as large text (3:1),
// else a near-black (the gold tint is too light for white).
const DARK_INK = "#1f1a14";
function luminance(hex: string): number {
  const c = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255).map((x) => (x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4));
  return 0.2126 * c[0]! + 0.7152 * c[1]! + 0.0722 * c[2]!;
}
export function faceInk(tint: string): string {
  return 1.05 / (luminance(tint) + 0.05) >= 3 ? "#fff" : DARK_INK;
}

// Tile image address: data, blob and absolute web addresses as they are,
// anything else below the session's server.
export function imageAddress(url: string | null, serverUrl: string): string | null {
  if (!url) return null;
  if (/^(data:|blob:|https?:\/\/)/i.test(url)) return url;
  return serverUrl.replace(/\/+$/, "") + (url.startsWith("/") ? url : `/${url}`);
}
