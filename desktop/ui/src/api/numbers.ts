// Strict readings of numbers in bodies and answers. Texts must be plain
// decimal numbers ("0x10", "1e3", "Infinity" are not numbers), and money
// products are worked out on the decimal digits, never on float products.

const PLAIN_DECIMAL = /^-?\d+(?:\.\d+)?$/;

export function readNumber(v: unknown): number | null {
  if (typeof v === "number") return Number.isFinite(v) ? v : null;
  if (typeof v === "string") {
    const t = v.trim();
    return PLAIN_DECIMAL.test(t) ? parseFloat(t) : null;
  }
  return null;
}

export function numberOr(v: unknown, fallback: number): number {
  return readNumber(v) ?? fallback;
}

// A decimal as integer digits and a power of ten: 1.25 → {n: 125n, scale: 100n}.
function decimalOf(v: unknown): { n: bigint; scale: bigint } | null {
  let text: string;
  if (typeof v === "number") {
    if (!Number.isFinite(v)) return null;
    text = String(v);
    if (!PLAIN_DECIMAL.test(text)) text = v.toFixed(12);
  } else if (typeof v === "string") {
    text = v.trim();
  } else {
    return null;
  }
  if (!PLAIN_DECIMAL.test(text)) return null;
  const neg = text.startsWith("-");
  const body = neg ? text.slice(1) : text;
  const dot = body.indexOf(".");
  const digits = dot < 0 ? body : body.slice(0, dot) + body.slice(dot + 1);
  const places = dot < 0 ? 0 : body.length - dot - 1;
  const n = BigInt(digits) * (neg ? -1n : 1n);
  return { n, scale: 10n ** BigInt(places) };
}

function floorDiv(a: bigint, b: bigint): bigint {
  const q = a / b;
  return (a % b !== 0n && a < 0n !== b < 0n) ? q - 1n : q;
}

// round(qty × price) for an integer price in minor units, halves rounded up.
export function roundedProduct(qty: unknown, priceMinor: unknown, qtyDefault = 1, priceDefault = 0): number {
  const q = decimalOf(qty) ?? decimalOf(qtyDefault)!;
  const p = decimalOf(priceMinor) ?? decimalOf(priceDefault)!;
  const num = q.n * p.n;
  const den = q.scale * p.scale;
  return Number(floorDiv(2n * num + den, 2n * den));
}

// floor((price × qty × 2 + scale) ÷ (2 × scale)): a weighed line's amount.
export function scaledLineAmount(priceMinor: unknown, qty: unknown, unitScale: unknown): number {
  const p = decimalOf(priceMinor) ?? { n: 0n, scale: 1n };
  const q = decimalOf(qty) ?? { n: 0n, scale: 1n };
  const s0 = readNumber(unitScale);
  const s = decimalOf(s0 !== null && s0 > 0 ? s0 : 1)!;
  // price × qty ÷ scale with every part a fraction n/d
  const num = p.n * q.n * s.scale;
  const den = p.scale * q.scale * s.n;
  return Number(floorDiv(2n * num + den, 2n * den));
}
