// Every route family of the demo. A feature adds its own module here.
import type { Route } from "../http.js";
import { assistantRoutes } from "./assistant.js";
import { authRoutes } from "./auth.js";
import { businessRoutes } from "./businesses.js";
import { catalogRoutes } from "./catalog.js";
import { posSaleRoutes } from "./pos-sales.js";
import { posShiftRoutes } from "./pos-shifts.js";

export function allRoutes(secret: Buffer): Route[] {
  return [
    ...authRoutes(secret),
    ...businessRoutes,
    ...catalogRoutes,
    ...posSaleRoutes,
    ...posShiftRoutes,
    ...assistantRoutes,
  ];
}
