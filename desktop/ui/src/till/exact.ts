// Exact integer helpers for money and quantities: products are taken in BigInt
// so no float product ever decides a minor unit.

const I64_MAX = (1n << 63n) - 1n;
const I64_MIN = -(1n << 63n);

// Floor division for a positive divisor (BigInt `/` truncates toward zero).
export function floorDiv(a: bigint, b: bigint): bigint {
  const q = a / b;
  return a % b !== 0n && a < 0n ? q - 1n : q;
}

// a / b rounded to the nearest integer, halves upward (as Math.round does).
export function divRoundHalfUp(a: bigint, b: bigint): bigint {
  return floorDiv(2n * a + b, 2n * b);
}

// Clamped into the signed 64-bit range, as the native till saturates.
export function saturate(v: bigint): bigint {
  if (v > I64_MAX) return I64_MAX;
  if (v < I64_MIN) return I64_MIN;
  return v;
}


// A plain decimal text ("1.5", ".25", "3.") times `scale`, rounded half up;
// null when the text is not such a number.
export function scaleDecimalText(text: string, scale: number): bigint | null {
  const m = /^(\d*)(?:\.(\d*))?$/.exec(text);
  if (!m) return null;
  const whole = m[1] ?? "";
  const fraction = m[2] ?? "";
  if (whole === "" && fraction === "") return null;
  const digits = BigInt((whole || "0") + fraction);
  return divRoundHalfUp(digits * BigInt(scale), 10n ** BigInt(fraction.length));
}

// value / scale written with at most `places` decimals, rounded half up,
// trailing zeros dropped: (1500, 1000, 3) → "1.5", (333, 1000, 2) → "0.33".
export function scaledText(value: number, scale: number, places: number): string {
  const s = BigInt(Math.max(1, Math.trunc(scale)));
  const v = BigInt(Math.trunc(value));
  const negative = v < 0n;
  const unit = 10n ** BigInt(places);
  const rounded = divRoundHalfUp((negative ? -v : v) * unit, s);
  const whole = rounded / unit;
  const fraction = places > 0 ? (rounded % unit).toString().padStart(places, "0").replace(/0+$/, "") : "";
  const sign = negative && rounded > 0n ? "-" : "";
  return `${sign}${whole}${fraction ? `.${fraction}` : ""}`;
}
