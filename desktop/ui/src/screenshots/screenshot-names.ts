// File names of screenshots: from the route and the local time.

const FIXED_LABELS: Record<string, string> = {
  "": "Home",
  light: "Home",
  till: "Till",
  "till/receipts": "Till-Receipts",
  device: "Desktop-Settings",
};

export function routeLabel(route: string): string {
  const bare = route.replace(/^\/+/, "").replace(/\/+$/, "");
  const fixed = FIXED_LABELS[bare];
  if (fixed !== undefined) return fixed;
  const rest = bare.startsWith("light/") ? bare.slice("light/".length) : bare;
  return rest
    .split("/")
    .filter((p) => p !== "")
    .map((p) => p.charAt(0).toUpperCase() + p.slice(1))
    .join("-");
}

function two(n: number): string {
  return String(n).padStart(2, "0");
}

// "{year}-{month}-{day}-{hours}{minutes}{seconds}" in local time.
export function localStamp(at: Date): string {
  const date = `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())}`;
  return `${date}-${two(at.getHours())}${two(at.getMinutes())}${two(at.getSeconds())}`;
}

export function screenshotName(route: string, at: Date): string {
  return `Screenshot-${routeLabel(route)}-${localStamp(at)}.png`;
}
