// Puts a print job's HTML into the print window. The page may call every
// native command, so nothing of the job may run: scripts, frames, plugins,
// inline handlers and script addresses are taken out before the nodes join
// the window, and the nodes are moved, never re-parsed from text.

export const SHELL_STYLE_ID = "vek-print-shell-style";
const DOC_STYLE_ATTR = "data-vek-doc-style";

const SHELL_CSS = `
.vek-print-bar { position: sticky; top: 0; z-index: 10; display: flex; align-items: center; gap: 8px;
  padding: 8px 12px; background: #172b28; color: #fbf6ea;
  font: 12.5px system-ui, -apple-system, "Segoe UI", sans-serif; }
.vek-print-title { flex: 1; min-width: 0; overflow: hidden; text-overflow: ellipsis; white-space: nowrap; font-weight: 600; }
.vek-print-chip { padding: 2px 8px; border-radius: 999px; background: rgba(251, 246, 234, 0.14); white-space: nowrap; }
.vek-print-error { color: #ffb4a8; }
.vek-print-bar button { font: inherit; color: #fbf6ea; background: transparent; border: 1px solid rgba(251, 246, 234, 0.35);
  border-radius: 6px; padding: 4px 10px; cursor: pointer; }
.vek-print-bar button.vek-print-primary { background: #fbf6ea; color: #172b28; border-color: #fbf6ea; }
.vek-print-bar button:disabled { opacity: 0.45; cursor: default; }
.vek-print-stage { padding: 16px; }
@media print { .vek-print-bar { display: none !important; } .vek-print-stage { padding: 0 !important; } }
`;

// The bar's style, added to the head once.
export function ensureShellStyle(doc: Document): void {
  if (doc.getElementById(SHELL_STYLE_ID)) return;
  const style = doc.createElement("style");
  style.id = SHELL_STYLE_ID;
  style.textContent = SHELL_CSS;
  doc.head.appendChild(style);
}

const DROPPED = "script, iframe, frame, frameset, object, embed, applet, base, meta, portal, noscript";
const URL_SCHEMES = /(?:java|vb)script:/;

// Removes everything of a job's nodes that could run code or navigate to code.
export function neutralise(root: Element | DocumentFragment): void {
  for (const el of Array.from(root.querySelectorAll(DROPPED))) el.remove();
  for (const link of Array.from(root.querySelectorAll("link"))) {
    if (!isStylesheet(link)) link.remove();
  }
  const all = root instanceof Element ? [root, ...Array.from(root.querySelectorAll("*"))] : Array.from(root.querySelectorAll("*"));
  for (const el of all) {
    for (const attr of Array.from(el.attributes)) {
      const name = attr.name.toLowerCase();
      // Blanks and control characters inside "java\tscript:" are ignored by URL parsing.
      const value = attr.value.replace(/[\s\u0000-\u001f]/g, "").toLowerCase();
      if (name.startsWith("on") || name === "srcdoc" || URL_SCHEMES.test(value)) el.removeAttribute(attr.name);
    }
  }
}

function isStylesheet(el: Element): boolean {
  return el.localName === "link" && (el.getAttribute("rel") ?? "").toLowerCase().split(/\s+/).includes("stylesheet");
}

// Shows a job in `stage`: the styles of its head join this window's head
// (marked, so the next job replaces them), its body's content fills the
// stage. Answers the stage's images, for the automatic print to wait on.
export function showJobDocument(doc: Document, stage: HTMLElement, job: { title: string; html: string } | null): HTMLImageElement[] {
  for (const el of Array.from(doc.head.querySelectorAll(`[${DOC_STYLE_ATTR}]`))) el.remove();
  stage.replaceChildren();
  if (!job) return [];
  doc.title = job.title;
  // The parsed document has no window: nothing in it loads or runs while it
  // is cleaned, and only cleaned nodes are copied over.
  const parsed = new DOMParser().parseFromString(job.html, "text/html");
  for (const el of Array.from(parsed.head.children)) {
    if (el.localName !== "style" && !isStylesheet(el)) continue;
    neutralise(el);
    const copy = doc.importNode(el, true) as Element;
    copy.setAttribute(DOC_STYLE_ATTR, "1");
    doc.head.appendChild(copy);
  }
  neutralise(parsed.body);
  const body = doc.createDocumentFragment();
  for (const node of Array.from(parsed.body.childNodes)) body.appendChild(doc.importNode(node, true));
  stage.appendChild(body);
  return Array.from(stage.querySelectorAll("img"));
}
