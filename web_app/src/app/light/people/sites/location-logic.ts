// The location picker's rules: where the map opens, pasted coordinates and map
// links, the place search's request and results, and the lines it shows.

// Where a site with no location opens: Kampala.
export const HOME_VIEW = { lat: 0.3476, lng: 32.5825, zoom: 12 } as const;
export const SAVED_ZOOM = 17;
export const FOUND_ZOOM = 18;

export interface Point {
  lat: number;
  lng: number;
}

export const round6 = (n: number) => Math.round(n * 1e6) / 1e6;

export function openingView(lat: number | null, lng: number | null): { lat: number; lng: number; zoom: number } {
  return lat !== null && lng !== null ? { lat, lng, zoom: SAVED_ZOOM } : { ...HOME_VIEW };
}

export const LOC = {
  here: "Use where I am now",
  finding: "Finding you…",
  noService: "This browser cannot give a location. Tap the map instead.",
  blocked: "Location is blocked for this site. Allow it in the browser, or tap the map.",
  notFound: "Could not find you. Try outside, or tap the map.",
  search: "Search a place — suggestions appear as you type",
  onlyArea: "Only this map area (zoom or drag the map to choose it)",
  nothingInArea: "Nothing in this map area. Zoom out, or untick “Only this map area”.",
  nothingFound: "Nothing found. Try a nearby landmark, or tap the map.",
  searchDown: "Search is not reachable right now. Tap the map instead.",
  tapMap: "Tap the map where the site is.",
  within: "Counts as at the site within",
  metres: "m",
  clockIns: "Clock-ins here",
  paste: "Or paste coordinates or a Google Maps link",
  useIt: "Use it",
  noCoordinates: "No coordinates found in that.",
  clear: "Clear the location",
  requireNote:
    "Indoors and in basements a phone's GPS can be 50–100 m out; the phone's own accuracy is allowed for, up to 100 m. A clock-in saved on a phone with no signal is never refused — it is recorded and flagged.",
} as const;

export const MODE_CHOICES = [
  { value: "record", label: "Record the location; flag anybody away from the site" },
  { value: "require", label: "Must be at the site — refuse a clock-in away from it" },
  { value: "off", label: "Do not ask for the location" },
] as const;

export const foundText = (accuracy: number) => `Set to where you are, accurate to about ${Math.round(accuracy)} m.`;

// The status line under the map.
export function statusLine(message: string | null, point: Point | null): string {
  if (message) return message;
  if (point) return `${point.lat}, ${point.lng} · tap the map to move it`;
  return LOC.tapMap;
}

// The device's position error in words: code 1 is a refusal.
export const positionError = (code: number) => (code === 1 ? LOC.blocked : LOC.notFound);

const NUM = String.raw`(-?\d+(?:\.\d+)?)`;
const DEC = String.raw`(-?\d+\.\d+)`;
const PATTERNS = [
  new RegExp(String.raw`@${NUM},\s*${NUM}`),
  new RegExp(String.raw`[?&]q=${NUM}(?:,|%2C)(?:\s|\+|%20)*${NUM}`, "i"),
  new RegExp(String.raw`${DEC}\s*(?:,\s*|\s+)${DEC}`),
];

// Coordinates out of pasted text: "@lat,lng" in a map link, then a `q`
// parameter holding "lat,lng", then two decimal numbers; null when none is
// found inside the earth's ranges.
export function pastedPoint(text: string): Point | null {
  for (const re of PATTERNS) {
    const m = re.exec(text);
    if (!m) continue;
    const lat = Number(m[1]);
    const lng = Number(m[2]);
    if (Math.abs(lat) <= 90 && Math.abs(lng) <= 180) return { lat, lng };
  }
  return null;
}

// ----- place search -----

export const SEARCH_MIN = 3;
export const SEARCH_WAIT_MS = 300;

export interface SearchView {
  lat: number;
  lng: number;
  zoom: number;
  // west, south, east, north
  bounds: readonly [number, number, number, number] | null;
}

export function searchUrl(base: string, q: string, view: SearchView, onlyArea: boolean): string {
  const p = new URLSearchParams({
    q,
    limit: "7",
    lang: "en",
    lat: String(round6(view.lat)),
    lon: String(round6(view.lng)),
    zoom: String(Math.max(10, Math.round(view.zoom))),
  });
  if (onlyArea && view.bounds) p.set("bbox", view.bounds.map((n) => n.toFixed(5)).join(","));
  return `${base.replace(/\/$/, "")}/api/?${p.toString()}`;
}

export interface Place {
  key: string;
  name: string;
  area: string;
  kind: string;
  lat: number;
  lng: number;
}

const obj = (v: unknown): Record<string, unknown> => (v && typeof v === "object" ? (v as Record<string, unknown>) : {});
const text = (v: unknown): string | null => (typeof v === "string" && v.trim() !== "" ? v.trim() : null);

// The geocoder's GeoJSON features as places, each key once.
export function readPlaces(answer: unknown): Place[] {
  const features = obj(answer).features;
  const out: Place[] = [];
  const seen = new Set<string>();
  for (const f of Array.isArray(features) ? features : []) {
    const p = obj(obj(f).properties);
    const c = obj(obj(f).geometry).coordinates;
    if (!Array.isArray(c) || typeof c[0] !== "number" || typeof c[1] !== "number") continue;
    const [lng, lat] = c as [number, number];
    const street = [text(p.housenumber), text(p.street)].filter(Boolean).join(" ");
    const name = text(p.name) ?? (street || "Unnamed place");
    const areaParts = [text(p.name) ? text(p.street) : null, text(p.district) ?? text(p.locality), text(p.city) ?? text(p.county), text(p.country)];
    const area = [...new Set(areaParts.filter((x): x is string => x !== null))].join(", ");
    const type = text(p.osm_type);
    const id = p.osm_id === undefined || p.osm_id === null ? null : String(p.osm_id);
    const key = type && id ? `${type}${id}` : `${lat},${lng}`;
    if (seen.has(key)) continue;
    seen.add(key);
    out.push({ key, name, area, kind: (text(p.osm_key) ?? "").replace(/_/g, " "), lat, lng });
  }
  return out;
}

export const placeTitle = (p: Place) => (p.area ? `${p.name}, ${p.area}` : p.name);
export const pickedText = (p: Place) => `${placeTitle(p)} — tap the map to fine-tune the exact gate.`;
export const nothingText = (onlyArea: boolean) => (onlyArea ? LOC.nothingInArea : LOC.nothingFound);
