// A text's sort key for plain comparison: case and accents folded, each run of
// digits padded so numbers order by value ("Shop 9" before "shop 10"). Worked
// out once per row, so sorting thousands of rows compares plain strings. Plain
// ASCII (most names and phone numbers) skips the Unicode folding, which it
// would pass through unchanged; the digit runs are found in one scan.
const NOT_ASCII = /[^\x00-\x7f]/;
const WIDTH = 20;
const ZEROS = "0".repeat(WIDTH);

const isDigit = (c: number) => c >= 48 && c <= 57;

// Each run of digits without its leading zeros (one kept), padded to 20.
function padDigits(s: string): string {
  let out = "";
  let done = 0;
  for (let i = 0; i < s.length; i++) {
    if (!isDigit(s.charCodeAt(i))) continue;
    let end = i + 1;
    while (end < s.length && isDigit(s.charCodeAt(end))) end++;
    let from = i;
    while (from < end - 1 && s.charCodeAt(from) === 48) from++;
    const digits = s.slice(from, end);
    out += s.slice(done, i) + (digits.length < WIDTH ? ZEROS.slice(digits.length) + digits : digits);
    done = end;
    i = end - 1;
  }
  return done === 0 ? s : out + s.slice(done);
}

export function textSortKey(text: string): string {
  return padDigits((NOT_ASCII.test(text) ? text.normalize("NFKD").replace(/[\u0300-\u036f]/g, "") : text).toLowerCase());
}
