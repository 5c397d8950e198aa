// Serves the built interface (desktop/dist) on 127.0.0.1 the way the
// application's own scheme does: a path becomes an asset key, and a key with no
// asset falls back to ".html", "/index.html" and finally the start page, so
// client routes such as /light/products load the interface.
import { readdirSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";
import { extname, join, relative, sep } from "node:path";

const TYPES: Record<string, string> = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".woff2": "font/woff2",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".json": "application/json",
};

// Every file under the folder by its key ("/index.html", "/assets/index-Ab12.js").
// Only these keys are ever served, so no request reaches outside the folder.
export function assetTable(dir: string): Map<string, Buffer> {
  const table = new Map<string, Buffer>();
  const walk = (d: string) => {
    for (const entry of readdirSync(d, { withFileTypes: true })) {
      const full = join(d, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (!entry.name.startsWith(".")) table.set(`/${relative(dir, full).split(sep).join("/")}`, readFileSync(full));
    }
  };
  walk(dir);
  return table;
}

function percentDecode(path: string): string {
  const bytes: number[] = [];
  for (let i = 0; i < path.length; i++) {
    const hex = path.slice(i + 1, i + 3);
    if (path[i] === "%" && /^[0-9a-fA-F]{2}$/.test(hex)) {
      bytes.push(parseInt(hex, 16));
      i += 2;
    } else {
      bytes.push(...Buffer.from(path[i]!, "utf8"));
    }
  }
  // Invalid UTF-8 sequences become replacement characters.
  return Buffer.from(bytes).toString("utf8");
}

// The asset key a request path resolves to, following the fallbacks in order.
export function resolveKey(requestPath: string, has: (key: string) => boolean): string {
  let path = requestPath.endsWith("/") ? requestPath.slice(0, -1) : requestPath;
  path = percentDecode(path);
  if (path.startsWith("/")) path = path.slice(1);
  if (path === "") path = "index.html";
  const key = path.startsWith("/") ? path : `/${path}`;
  for (const candidate of [key, `${key}.html`, `${key}/index.html`, "/index.html"]) {
    if (has(candidate)) return candidate;
  }
  return "/index.html";
}

export interface StaticServer {
  url: string;
  close: () => Promise<void>;
}

export async function startStaticServer(dir: string): Promise<StaticServer> {
  const table = assetTable(dir);
  if (!table.has("/index.html")) throw new Error(`${dir} has no index.html: build the interface first`);
  const server = createServer((req, res) => {
    const path = (req.url ?? "/").split("?")[0]!;
    const key = resolveKey(path, (k) => table.has(k));
    const body = table.get(key)!;
    res.writeHead(200, { "Content-Type": TYPES[extname(key)] ?? "application/octet-stream", "Cache-Control": "no-store" });
    res.end(req.method === "HEAD" ? undefined : body);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    close: () =>
      new Promise<void>((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}
