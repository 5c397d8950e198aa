// Just enough multipart/form-data reading for the request log: each part's
// name, file name, type, size, and its text when it is not a file.
import type { Part } from "./http.js";

export function parseMultipart(body: Buffer, contentType: string): Part[] {
  const m = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType);
  const boundary = m?.[1] ?? m?.[2];
  if (!boundary) return [];
  const delimiter = Buffer.from(`--${boundary.trim()}`);
  const parts: Part[] = [];
  let at = body.indexOf(delimiter);
  while (at !== -1) {
    let start = at + delimiter.length;
    if (body.subarray(start, start + 2).toString() === "--") break;
    if (body.subarray(start, start + 2).toString() === "\r\n") start += 2;
    const next = body.indexOf(delimiter, start);
    if (next === -1) break;
    // The part ends with the CRLF before the next delimiter.
    const end = body.subarray(next - 2, next).toString() === "\r\n" ? next - 2 : next;
    const headEnd = body.indexOf("\r\n\r\n", start);
    if (headEnd !== -1 && headEnd < end) {
      const head = body.subarray(start, headEnd).toString("utf8");
      const content = body.subarray(headEnd + 4, end);
      const disposition = /content-disposition:([^\r\n]*)/i.exec(head)?.[1] ?? "";
      const name = /\bname="([^"]*)"/i.exec(disposition)?.[1] ?? "";
      const filename = /\bfilename="([^"]*)"/i.exec(disposition)?.[1] ?? null;
      const type = /content-type:\s*([^\r\n]*)/i.exec(head)?.[1]?.trim() ?? null;
      const part: Part = {
        name,
        filename,
        contentType: type,
        size: content.length,
        text: filename === null ? content.toString("utf8") : null,
        ...(filename === null ? {} : { bytes: content }),
      });
      };
      if (filename !== null) Object.defineProperty(part, "bytes", { value: content, enumerable: false });
      parts.push(part);
    }
    at = next;
  }
  return parts;
}
