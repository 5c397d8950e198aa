// The map of the location picker: tiles from the tile service, the site as a
// dot with its radius drawn round it; a click sets the location. Leaflet is
// loaded only when the map is first shown.
import { useEffect, useRef, type MutableRefObject } from "react";
import { useLatest } from "@ui/shared/use-latest";
import type { Circle, CircleMarker, Map as LeafletMap } from "leaflet";
import { round6, type Point, type SearchView } from "./location-logic";
import { MAP_ATTRIBUTION, MAP_MAX_ZOOM, MAP_TILES_URL } from "./map-settings";

export interface MapHandle {
  view(): SearchView | null;
  moveTo(lat: number, lng: number, zoom: number): void;
}

const DOT = { radius: 3.5, color: "#fff", weight: 2, fillColor: "#1f2937", fillOpacity: 1 };
const RING = { color: "#1f2937", weight: 1, fillColor: "#1f2937", fillOpacity: 0.08 };

type Leaflet = typeof import("leaflet");
type Marks = { dot: CircleMarker; ring: Circle } | null;

// The site's dot and radius, drawn afresh.
function drawMarks(L: Leaflet, m: LeafletMap, had: Marks, point: Point | null, radius: number): Marks {
  had?.dot.remove();
  had?.ring.remove();
  if (!point) return null;
  const ring = L.circle([point.lat, point.lng], { ...RING, radius: Number.isFinite(radius) && radius > 0 ? radius : 0 }).addTo(m);
  const dot = L.circleMarker([point.lat, point.lng], DOT).addTo(m);
  return { dot, ring };
}

export function SiteMap({ start, point, radius, onPick, handleRef }: {
  start: { lat: number; lng: number; zoom: number };
  point: Point | null;
  radius: number;
  onPick: (p: Point) => void;
  handleRef: MutableRefObject<MapHandle | null>;
}) {
  const box = useRef<HTMLDivElement>(null);
  const mapRef = useRef<{ L: Leaflet; map: LeafletMap; marks: Marks } | null>(null);
  const latest = useLatest({ onPick, point, radius });

  useEffect(() => {
    let gone = false;
    void (async () => {
      const L = await import("leaflet");
      await import("leaflet/dist/leaflet.css");
      if (gone || !box.current) return;
      const map = L.map(box.current, { zoomControl: true }).setView([start.lat, start.lng], start.zoom);
      L.tileLayer(MAP_TILES_URL, { maxZoom: MAP_MAX_ZOOM, attribution: MAP_ATTRIBUTION }).addTo(map);
      map.on("click", (e) => latest.current.onPick({ lat: round6(e.latlng.lat), lng: round6(e.latlng.lng) }));
      mapRef.current = { L, map, marks: drawMarks(L, map, null, latest.current.point, latest.current.radius) };
    })();
    handleRef.current = {
      view: () => {
        const m = mapRef.current?.map;
        if (!m) return { lat: start.lat, lng: start.lng, zoom: start.zoom, bounds: null };
        const c = m.getCenter();
        const b = m.getBounds();
        return { lat: c.lat, lng: c.lng, zoom: m.getZoom(), bounds: [b.getWest(), b.getSouth(), b.getEast(), b.getNorth()] };
      },
      moveTo: (lat, lng, zoom) => mapRef.current?.map.setView([lat, lng], zoom),
    };
    return () => {
      gone = true;
      handleRef.current = null;
      mapRef.current?.map.remove();
      mapRef.current = null;
    };
    // the map is made once; later moves go through the handle
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const lat = point?.lat ?? null;
  const lng = point?.lng ?? null;
  useEffect(() => {
    const m = mapRef.current;
    if (m) m.marks = drawMarks(m.L, m.map, m.marks, lat !== null && lng !== null ? { lat, lng } : null, radius);
  }, [lat, lng, radius]);

  return <div ref={box} className="vek-site-map" role="application" aria-label="Map" />;
}
