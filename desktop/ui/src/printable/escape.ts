// Every text written into a printable document goes through here, attributes
// included: the print window shares the app's storage, so markup in a name
// must stay text.
const ENTITIES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

export function escapeHtml(value: unknown): string {
  const text = value === null || value === undefined ? "" : String(value);
  return text.replace(/[&<>"']/g, (c) => ENTITIES[c]!);
}
