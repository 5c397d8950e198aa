#!/usr/bin/env node
// Turns a built web interface folder into the embedded asset table: every file
// Brotli-compressed into one blob, a perfect-hash table of keys, the sorted
// 'sha256-…' hashes of every script and the inline-script hashes of every page.
//
//   node embed_assets.mjs --dist <folder> --out <file.cpp> --name <function>
//
// Writes <file.cpp> and <file.cpp>.bin (the blob the source includes).
import { createHash } from "node:crypto";
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { dirname, extname, join, relative, sep } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";

function args(argv) {
  const out = {};
  for (let i = 2; i < argv.length; i += 2) out[argv[i].replace(/^--/, "")] = argv[i + 1];
  for (const k of ["dist", "out", "name"]) {
    if (!out[k]) throw new Error(`missing --${k}`);
  }
  if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(out.name)) throw new Error(`--name must be a C++ identifier: ${out.name}`);
  return out;
}

const MIME = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".css": "text/css",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".json": "application/json",
  ".ico": "image/x-icon",
  ".jpg": "image/jpeg",
  ".jpeg": "image/jpeg",
  ".webp": "image/webp",
  ".wasm": "application/wasm",
  ".txt": "text/plain",
};

// Files below `root`, skipping dot files such as the build stamp.
function walk(root, dir = root, files = []) {
  let names = [];
  try {
    names = readdirSync(dir).sort();
  } catch (e) {
    if (e.code === "ENOENT" && dir === root) return files;
    throw e;
  }
  for (const name of names) {
    if (name.startsWith(".")) continue;
    const full = join(dir, name);
    if (statSync(full).isDirectory()) walk(root, full, files);
    else files.push(full);
  }
  return files;
}

function sha256Source(bytes) {
  return `'sha256-${createHash("sha256").update(bytes).digest("base64")}'`;
}

// Hashes of a page's inline scripts (those without a src attribute).
function inlineScriptHashes(html) {
  const hashes = [];
  const re = /<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi;
  for (let m = re.exec(html); m; m = re.exec(html)) {
    if (/\bsrc\s*=/i.test(m[1])) continue;
    hashes.push(sha256Source(Buffer.from(m[2], "utf8")));
  }
  return hashes.sort(byCodeUnit);
}

function byCodeUnit(a, b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

// Must match perfect_hash() in the C++ lookup: FNV-1a seeded, then a final mix.
function hash(seed, key) {
  let h = (0x811c9dc5 ^ seed) >>> 0;
  for (const b of Buffer.from(key, "utf8")) {
    h = (h ^ b) >>> 0;
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  h = (h ^ (h >>> 16)) >>> 0;
  h = Math.imul(h, 0x85ebca6b) >>> 0;
  h = (h ^ (h >>> 13)) >>> 0;
  return h;
}

// Hash and displace: keys go to buckets by hash(0); each bucket, largest first,
// gets the first seed that puts all its keys in free slots.
function perfectHash(keys) {
  const bucketCount = Math.max(1, Math.ceil(keys.length / 2));
  const slotCount = Math.max(1, Math.ceil(keys.length * 1.25));
  const buckets = Array.from({ length: bucketCount }, () => []);
  keys.forEach((k, i) => buckets[hash(0, k) % bucketCount].push(i));
  const order = buckets.map((b, i) => i).sort((a, b) => buckets[b].length - buckets[a].length || a - b);
  const slots = new Array(slotCount).fill(-1);
  const seeds = new Array(bucketCount).fill(0);
  for (const b of order) {
    if (buckets[b].length === 0) continue;
    for (let seed = 1; ; seed++) {
      if (seed > 10_000_000) throw new Error("no perfect hash found");
      const taken = buckets[b].map((i) => hash(seed, keys[i]) % slotCount);
      if (new Set(taken).size !== taken.length || taken.some((s) => slots[s] !== -1)) continue;
      taken.forEach((s, j) => (slots[s] = buckets[b][j]));
      seeds[b] = seed;
      break;
    }
  }
  return { slots, seeds };
}

// A C++ string literal; bytes outside printable ASCII as octal escapes.
function cString(text) {
  let out = '"';
  for (const b of Buffer.from(text, "utf8")) {
    const c = String.fromCharCode(b);
    if (c === '"' || c === "\\") out += "\\" + c;
    else if (b >= 0x20 && b < 0x7f && c !== "?") out += c;
    else out += "\\" + b.toString(8).padStart(3, "0");
  }
  return out + '"';
}

function main() {
  const { dist, out, name } = args(process.argv);
  const files = walk(dist);
  const assets = files.map((file) => {
    const bytes = readFileSync(file);
    const key = "/" + relative(dist, file).split(sep).join("/");
    const ext = extname(file).toLowerCase();
    return { key, bytes, ext, mime: MIME[ext] ?? "application/octet-stream" };
  });

  const chunks = [];
  let offset = 0;
  for (const a of assets) {
    a.compressed = brotliCompressSync(a.bytes, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: 11,
        [constants.BROTLI_PARAM_SIZE_HINT]: a.bytes.length,
      },
    });
    a.offset = offset;
    offset += a.compressed.length;
    chunks.push(a.compressed);
  }
  const blob = Buffer.concat(chunks);

  const scriptHashes = assets
    .filter((a) => a.ext === ".js" || a.ext === ".mjs")
    .map((a) => sha256Source(a.bytes))
    .sort(byCodeUnit);
  const inline = [];
  for (const a of assets.filter((x) => x.ext === ".html")) {
    for (const h of inlineScriptHashes(a.bytes.toString("utf8"))) inline.push([a.key, h]);
  }

  const { slots, seeds } = perfectHash(assets.map((a) => a.key));
  const sym = `vek_asset_blob_${name}`;
  const binPath = out + ".bin";
  const lines = [];
  lines.push("// Generated by tools/embed-assets/embed_assets.mjs from the built web interface. Do not edit.");
  lines.push('#include "vek_context/assets.h"');
  lines.push("");
  lines.push(`__asm__(".section .rodata\\n.balign 16\\n${sym}:\\n.incbin ${JSON.stringify(binPath).replace(/"/g, '\\"')}\\n.byte 0\\n.previous");`);
  lines.push(`extern "C" const unsigned char ${sym}[];`);
  lines.push("");
  lines.push("namespace vek_context {");
  lines.push("namespace {");
  lines.push("");
  lines.push(`// ${assets.length} assets, ${blob.length} compressed bytes, ${assets.reduce((n, a) => n + a.bytes.length, 0)} uncompressed.`);
  lines.push("const AssetEntry kSlots[] = {");
  for (const i of slots) {
    if (i === -1) lines.push('    {"", "", 0, 0, 0},');
    else {
      const a = assets[i];
      lines.push(`    {${cString(a.key)}, ${cString(a.mime)}, ${a.offset}u, ${a.compressed.length}u, ${a.bytes.length}u},`);
    }
  }
  lines.push("};");
  lines.push(`const uint32_t kSeeds[] = {${seeds.map((s) => `${s}u`).join(", ")}};`);
  lines.push(`const char* const kScriptHashes[] = {${scriptHashes.map(cString).join(",\n    ") || "nullptr"}};`);
  lines.push(`const InlineHash kInlineHashes[] = {${inline.map(([k, h]) => `{${cString(k)}, ${cString(h)}}`).join(",\n    ") || '{"", ""}'}};`);
  lines.push("");
  lines.push("}  // namespace");
  lines.push("");
  lines.push(`const AssetTable& ${name}() {`);
  lines.push("  static const AssetTable table{");
  lines.push("      .slots = kSlots,");
  lines.push("      .seeds = kSeeds,");
  lines.push(`      .blob = ${sym},`);
  lines.push(`      .script_hashes = std::span<const char* const>(kScriptHashes, ${scriptHashes.length}),`);
  lines.push(`      .inline_hashes = std::span<const InlineHash>(kInlineHashes, ${inline.length}),`);
  lines.push("  };");
  lines.push("  return table;");
  lines.push("}");
  lines.push("");
  lines.push("}  // namespace vek_context");
  lines.push("");

  mkdirSync(dirname(out), { recursive: true });
  writeFileSync(binPath, blob);
  writeFileSync(out, lines.join("\n"));
}

main();
