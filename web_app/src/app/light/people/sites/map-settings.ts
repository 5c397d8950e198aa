// The outside services the location picker uses: map tiles and a place
// search, both build settings so a deployment can point them elsewhere.

function setting(value: unknown, fallback: string): string {
  return typeof value === "string" && value.trim() !== "" ? value.trim() : fallback;
}

export const MAP_TILES_URL = setting(import.meta.env.VITE_VEK_MAP_TILES_URL, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
export const MAP_ATTRIBUTION = setting(import.meta.env.VITE_VEK_MAP_ATTRIBUTION, "© OpenStreetMap contributors");
export const GEOCODER_URL = setting(import.meta.env.VITE_VEK_GEOCODER_URL, "https://photon.komoot.io");
export const MAP_MAX_ZOOM = 19;
